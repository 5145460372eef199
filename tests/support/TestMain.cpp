// Test entry point: a logged error fails the running test unless the test expects it, and every global is
// put back after each test, so no test leans on another's leftovers.
#include <gtest/gtest.h>

#include "platform/render/Media.h"
#include "shell/ResetForTests.h"
#include "support/LogGuard.h"

namespace {

class GlobalReset : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override {
        ResetForTests();
        platform::render::RestoreMediaCaches();
    }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testsupport::InstallLogGuard();
    testing::UnitTest::GetInstance()->listeners().Append(new GlobalReset);
    return RUN_ALL_TESTS();
}
