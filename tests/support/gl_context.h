#pragma once

#include <gtest/gtest.h>

#include "platform/egl_display.h"
#include "render/context/gl_turn.h"

namespace tervyn::test {

// An OpenGL ES 3 context on a small pbuffer, current on the calling thread while the object lives, which holds the GL
// turn as a render thread does, since a render thread that an earlier test left may still be ending. A GL error that
// is left over at the end fails the test.
class GlContext {
public:
    GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;
    ~GlContext();

private:
    GlTurnScope turn_;  // first in, last out
    std::shared_ptr<EglDisplay> display_;
    EGLContext context_;
    EGLSurface surface_;
};

class GlTest : public testing::Test {
private:
    GlContext context_;
};

}  // namespace tervyn::test
