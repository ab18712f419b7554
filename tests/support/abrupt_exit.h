#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

namespace tervyn::test {

// Runs `body` in a new process, which it must end with exit(0) although it has cleaned nothing up. What that leaves
// behind is the point of the test, so the leak checker is kept out of it.
inline void expectCleanAbruptExit(void (*body)()) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
    EXPECT_EXIT(body(), testing::ExitedWithCode(0), "");
    unsetenv("LSAN_OPTIONS");
}

}  // namespace tervyn::test
