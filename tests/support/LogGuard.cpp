// Fails a test on any logged error unless the test expects it.
#include "support/LogGuard.h"

#include <gtest/gtest.h>

namespace testsupport {
namespace {

// Keeps one process-wide record of the current test's log lines and errors. The sink set by
// InstallLogGuard fills it, a listener empties it as each test starts, and LoggedLines, Logged and
// ExpectLogErrors read it. InstallLogGuard has to run before the tests do.
struct GuardState {
    std::vector<std::string> lines;
    int errors = 0;
    int allowDepth = 0;
};

GuardState& State() {
    static GuardState state;
    return state;
}

class ResetPerTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        State().lines.clear();
        State().errors = 0;
        State().allowDepth = 0;
        platform::log::SetEnabled(true);
        platform::log::SetLevel(platform::log::Level::Info);
    }
};

}  // namespace

void InstallLogGuard() {
    // Lines still reach the sink at Info, but the console only shows warnings and errors.
    platform::log::SetSink([](platform::log::Level level, std::string_view line) {
        GuardState& state = State();
        state.lines.emplace_back(line);
        if (level == platform::log::Level::Error) {
            ++state.errors;
            if (state.allowDepth == 0) ADD_FAILURE() << "unexpected logged error: " << line;
        }
    });
    // Append hands the listener over to googletest, which deletes it.
    testing::UnitTest::GetInstance()->listeners().Append(new ResetPerTest);
}

const std::vector<std::string>& LoggedLines() {
    return State().lines;
}

bool Logged(const std::string& text) {
    for (const auto& line : State().lines) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

// The running total is the baseline: with 2 errors already logged and 3 more inside the scope,
// Count gives 5 - 2 = 3.
ExpectLogErrors::ExpectLogErrors() : mStart(State().errors) {
    // A depth and not a flag, so scopes can nest.
    ++State().allowDepth;
}
ExpectLogErrors::~ExpectLogErrors() {
    --State().allowDepth;
}
int ExpectLogErrors::Count() const {
    return State().errors - mStart;
}

}  // namespace testsupport
