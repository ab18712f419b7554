/*
 * Runs the GoogleTest suite with render-log errors turned into test failures.
 */
#include <gmock/gmock.h>

#include "tests/support/render_log.h"

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    tervyn::test::failOnRenderErrors();
    return RUN_ALL_TESTS();
}
