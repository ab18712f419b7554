#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "platform/synchronized.h"
#include "platform/window.h"

namespace tervyn {

struct OpenglCtx;

// A render object together with the thread that holds its context. One thread at a time starts or stops it;
// any thread may ask for the object.
class RenderThread {
public:
    struct Options {
        WindowHandle window = 0;
        int width = 0;
        int height = 0;
        bool preview = false;
        double displayRatio = 0;
        // Runs on the new thread, before the object is published and draws its first frame.
        std::function<void(OpenglCtx&)> prepare;
    };

    ~RenderThread() { stop(); }

    // Waits until the render object is ready. 1, or the code of this thread's own failure.
    int32_t start(const Options& options);
    // Ends the loop and joins the thread.
    void stop();

    // Null unless it has been started.
    std::shared_ptr<OpenglCtx> object() const { return object_.get(); }
    // True inside the host's callbacks that this thread makes, where waiting for it would never end.
    bool isCurrentThread() const;

private:
    std::thread thread_;
    Synchronized<std::shared_ptr<OpenglCtx>> object_;
};

}  // namespace tervyn
