#pragma once

#include <EGL/egl.h>

#include <memory>

#include "platform/window.h"

namespace tervyn {

// An initialised EGL display. All render objects share it, and it is terminated when its last user lets go.
class EglDisplay {
public:
    // The X11 display for a window; for none a GPU device if there is one, else the surfaceless platform.
    // Null when none initialises.
    static std::shared_ptr<EglDisplay> acquire(WindowHandle window);

    EglDisplay(const EglDisplay&) = delete;
    EglDisplay& operator=(const EglDisplay&) = delete;
    ~EglDisplay();

    EGLDisplay handle() const { return handle_; }

private:
    explicit EglDisplay(EGLDisplay handle) : handle_(handle) {}

    EGLDisplay handle_;
};

}  // namespace tervyn
