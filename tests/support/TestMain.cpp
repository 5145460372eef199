// Test entry point: a logged error fails the running test unless the test expects it.
#include <gtest/gtest.h>

#include "support/LogGuard.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testsupport::InstallLogGuard();
    return RUN_ALL_TESTS();
}
