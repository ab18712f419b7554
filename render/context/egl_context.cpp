/*
 * Opens an OpenGL ES context in steps: a display, a configuration, the context, its surface, and
 * making both current. Contexts with and without a parent go through open, which leaves what it
 * made in the members when a later step fails; the destructor then releases just that. A shared
 * context reuses its parent's display and configuration. The renderer's name is noted on the way,
 * which helps decide whether threads take turns at GL.
 */
#include "render/context/egl_context.h"

#include <GLES3/gl3.h>

#include <vector>

#include "core/log.h"
#include "platform/egl_display.h"
#include "render/context/gl_turn.h"

namespace tervyn {
namespace {

void logStep(const char* text) {
    QZLogWrite(SdkLogLevel::Debug, text);
}

// EGL is asked twice, first for the number of matches and then for the matches themselves. The
// colour sizes are minimums, so deeper configurations may match too. If the first query fails, the
// list is empty.
std::vector<EGLConfig> matchingConfigs(EGLDisplay display, WindowHandle window) {
    const EGLint surfaces = window ? EGL_PBUFFER_BIT | EGL_WINDOW_BIT : EGL_PBUFFER_BIT;
    const EGLint attributes[] = {EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_SURFACE_TYPE,
                                 surfaces,
                                 EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_ES3_BIT,
                                 EGL_NONE};
    EGLint count = 0;
    if (!eglChooseConfig(display, attributes, nullptr, 0, &count)) return {};
    std::vector<EGLConfig> configs(count);
    eglChooseConfig(display, attributes, configs.data(), count, &count);
    return configs;
}

// A window's configuration must have the window's visual. Null when the display has no configuration at all.
EGLConfig chooseConfig(EGLDisplay display, WindowHandle window) {
    const unsigned visual = window ? windowVisualId(window) : 0;
    for (EGLConfig config : matchingConfigs(display, window)) {
        EGLint id = 0;
        eglGetConfigAttrib(display, config, EGL_NATIVE_VISUAL_ID, &id);
        if (!window || static_cast<unsigned>(id) == visual) return config;
    }
    logStep("eglChooseConfig failed\n");
    // If there are matches at this point, none had the window's visual, and the first is taken
    // anyway. If there are none, the display's first configuration of any kind is tried.
    const std::vector<EGLConfig> anyVisual = matchingConfigs(display, window);
    EGLConfig first = anyVisual.empty() ? nullptr : anyVisual.front();
    EGLint count = 0;
    if (!first && (!eglGetConfigs(display, &first, 1, &count) || count < 1)) {
        logStep("configs_list null\n");
        return nullptr;
    }
    logStep("eglChooseConfig use index 0\n");
    return first;
}

// Version 3 is tried first and version 2 only if that fails. `share` may be EGL_NO_CONTEXT, which
// shares with nothing.
EGLContext createContext(EGLDisplay display, EGLConfig config, EGLContext share) {
    const auto create = [&](EGLint version) {
        const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, version, EGL_NONE};
        return eglCreateContext(display, config, share, attributes);
    };
    if (EGLContext context = create(3)) return context;
    logStep("eglCreateContext(EGL_CONTEXT_CLIENT_VERSION 3) failed\n");
    if (EGLContext context = create(2)) return context;
    logStep("eglCreateContext failed again\n");
    return EGL_NO_CONTEXT;
}

EGLSurface createSurface(EGLDisplay display, EGLConfig config, WindowHandle window) {
    if (window) {
        // Mesa crashes on a window that does not exist.
        if (!isWindow(window)) return EGL_NO_SURFACE;
        return eglCreateWindowSurface(display, config, static_cast<EGLNativeWindowType>(window), nullptr);
    }
    // Off-screen frames are drawn into targets, so the surface only has to exist.
    const EGLint attributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    return eglCreatePbufferSurface(display, config, attributes);
}

void logGlString(const char* name, GLenum which) {
    if (const GLubyte* text = glGetString(which)) QZLogPrint(SdkLogLevel::Debug, "%s: %s\n", name, text);
}

}  // namespace

std::unique_ptr<EglContext> EglContext::create(WindowHandle window) {
    std::shared_ptr<EglDisplay> display = EglDisplay::acquire(window);
    if (!display) {
        logStep("eglGetDisplay failed");
        return nullptr;
    }
    EGLConfig config = chooseConfig(display->handle(), window);
    if (!config) return nullptr;
    std::unique_ptr<EglContext> context(new EglContext(std::move(display), config));
    if (!context->open(window, EGL_NO_CONTEXT)) return nullptr;
    logGlString("GL_RENDERER", GL_RENDERER);
    // The name can only be read once open has made the context current.
    if (const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) gl_turn::noteRenderer(renderer);
    logGlString("GL_VERSION", GL_VERSION);
    logGlString("GL_SHADING_LANGUAGE_VERSION", GL_SHADING_LANGUAGE_VERSION);
    return context;
}

// Window 0 makes open create the one-pixel off-screen surface. On success the new context is
// current on the calling thread, in place of any it had.
std::unique_ptr<EglContext> EglContext::createShared() const {
    std::unique_ptr<EglContext> shared(new EglContext(display_, config_));
    return shared->open(0, context_) ? std::move(shared) : nullptr;
}

bool EglContext::open(WindowHandle window, void* shareContext) {
    EGLDisplay display = display_->handle();
    context_ = createContext(display, config_, shareContext);
    if (!context_) return false;
    surface_ = createSurface(display, config_, window);
    if (!surface_) {
        logStep("eglCreatePbufferSurface failed\n");
        return false;
    }
    if (!eglMakeCurrent(display, surface_, surface_, context_)) {
        logStep("eglMakeCurrent failed\n");
        return false;
    }
    return true;
}

EglContext::~EglContext() {
    EGLDisplay display = display_->handle();
    // A current context would only be marked for deletion by eglDestroyContext, so it is unbound
    // first; another context that is current on this thread stays so. The null check matters after
    // a failed open, when "no context" would equal a null member. The display is released after
    // this body, so its handle is still valid here.
    if (context_ && eglGetCurrentContext() == context_) {
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglReleaseThread();
    }
    if (surface_) eglDestroySurface(display, surface_);
    if (context_) eglDestroyContext(display, context_);
}

// Has no effect on an off-screen context, whose surface is a pbuffer.
bool EglContext::swapBuffers() const {
    return eglSwapBuffers(display_->handle(), surface_);
}

}  // namespace tervyn
