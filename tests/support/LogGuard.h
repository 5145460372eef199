// Fails a test on any logged error, unless an ExpectLogErrors scope is open; keeps the lines for asserts.
#pragma once

#include <string>
#include <vector>

#include "platform/io/Log.h"

namespace testsupport {

void InstallLogGuard();

/// Lines written since the current test began (every level that passed the filter).
const std::vector<std::string>& LoggedLines();
/// True when some line logged in this test contains the text.
bool Logged(const std::string& text);

/// While alive, logged errors are allowed and counted instead of failing the test.
class ExpectLogErrors {
  public:
    ExpectLogErrors();
    ~ExpectLogErrors();
    ExpectLogErrors(const ExpectLogErrors&) = delete;
    ExpectLogErrors& operator=(const ExpectLogErrors&) = delete;
    int Count() const;

  private:
    int mStart;
};

}  // namespace testsupport
