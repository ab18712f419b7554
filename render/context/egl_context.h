#pragma once

#include <memory>

#include "platform/window.h"

namespace tervyn {

class EglDisplay;

// An OpenGL ES context with its surface. It is made, used and destroyed on one thread.
class EglContext {
public:
    // A context that is current on the calling thread, drawing into `window` or, without one, only into frame
    // buffers. Null when a step fails; the log says which.
    static std::unique_ptr<EglContext> create(WindowHandle window);

    // An off-screen context for the calling thread that shares textures, buffers and programs with this one, but not
    // vertex arrays and frame buffers. It must be destroyed first.
    std::unique_ptr<EglContext> createShared() const;

    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;
    ~EglContext();

    bool swapBuffers() const;

private:
    EglContext(std::shared_ptr<EglDisplay> display, void* config) : display_(std::move(display)), config_(config) {}

    bool open(WindowHandle window, void* shareContext);

    std::shared_ptr<EglDisplay> display_;
    void* config_;
    void* context_ = nullptr;
    void* surface_ = nullptr;
};

}  // namespace tervyn
