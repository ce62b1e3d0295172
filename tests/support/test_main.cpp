#include "support/test_util.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Death tests re-run their test in a fresh process, so a child builds its own GL context
    // instead of inheriting a forked copy of the parent's driver threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Nothing a person saved in their own settings may change what a test sees.
    putEnvironment("XDG_CONFIG_HOME", "/nonexistent/kelvarn-tests");
    putEnvironment("APPDATA", "C:\\nonexistent\\kelvarn-tests");
    return RUN_ALL_TESTS();
}
