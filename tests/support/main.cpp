#include <gmock/gmock.h>

#include "tests/support/render_log.h"

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    tervyn::test::failOnRenderErrors();
    return RUN_ALL_TESTS();
}

// Mesa's software driver is not instrumented, so the atomics that order its worker threads are invisible.
extern "C" const char* __tsan_default_suppressions() {
    return "race:swrast_dri.so\n";
}

// x265 loses one block for each encoder that it opens.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libx265.so\n";
}
