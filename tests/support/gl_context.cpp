/*
 * Sets up an OpenGL ES 3 context on construction and takes it down in the reverse direction on
 * destruction. The turn is a member declared first, so it is held before the first EGL call and
 * released after the last one.
 */
#include "tests/support/gl_context.h"

#include <GLES3/gl3.h>

namespace tervyn::test {

GlContext::GlContext() : display_(EglDisplay::acquire(0)) {
    if (!display_) throw std::runtime_error("no EGL display");
    // clang-format off
    constexpr EGLint kConfiguration[] = {
        EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
        EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
    // clang-format on
    constexpr EGLint kContext[] = {EGL_CONTEXT_CLIENT_VERSION, 3, EGL_NONE};
    // Only makes the context current; larger drawings need a framebuffer of their own.
    constexpr EGLint kSurface[] = {EGL_WIDTH, 64, EGL_HEIGHT, 64, EGL_NONE};
    const EGLDisplay display = display_->handle();
    EGLConfig configuration = nullptr;
    EGLint count = 0;
    eglChooseConfig(display, kConfiguration, &configuration, 1, &count);
    context_ = eglCreateContext(display, configuration, EGL_NO_CONTEXT, kContext);
    surface_ = eglCreatePbufferSurface(display, configuration, kSurface);
    if (!eglMakeCurrent(display, surface_, surface_, context_)) throw std::runtime_error("no GL context");
}

GlContext::~GlContext() {
    // Has to come first, since glGetError needs the context to be current.
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR}) << "a GL error was left over";
    const EGLDisplay display = display_->handle();
    // A context or surface that is still current would not be destroyed until it is released.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroySurface(display, surface_);
    eglDestroyContext(display, context_);
    eglReleaseThread();
}

}  // namespace tervyn::test
