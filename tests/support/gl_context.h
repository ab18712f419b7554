#pragma once

#include <gtest/gtest.h>

#include "platform/egl_display.h"

namespace tervyn::test {

// An OpenGL ES 3 context on a small pbuffer, current on the calling thread while the object lives.
// A GL error that is left over at the end fails the test.
class GlContext {
public:
    GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;
    ~GlContext();

private:
    std::shared_ptr<EglDisplay> display_;
    EGLContext context_;
    EGLSurface surface_;
};

class GlTest : public testing::Test {
private:
    GlContext context_;
};

}  // namespace tervyn::test
