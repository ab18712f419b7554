#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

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
    // Starts the thread and returns at once, so that the caller's own start runs beside the context's. Whoever
    // asks for the object meanwhile waits for it; a failed start leaves none. 1, or kind 1 when no thread could be
    // made.
    int32_t startBeside(const Options& options);
    // Ends the loop and joins the thread, after a start that is under way has ended.
    void stop();

    // A start is under way, or has made the object; this waits for neither.
    bool isStarted() const;
    // Null unless it has been started; waits for a start that is under way, except on this thread itself.
    std::shared_ptr<OpenglCtx> object() const;
    // True inside the host's callbacks that this thread makes, where waiting for it would never end.
    bool isCurrentThread() const;
    // The render thread that the caller runs on; null on any other thread.
    static const RenderThread* current();

private:
    void finishStart(int32_t result, std::shared_ptr<OpenglCtx> object);
    // The result of the last start, once it has ended.
    int32_t awaitStart() const;

    std::thread thread_;
    mutable std::mutex mutex_;
    mutable std::condition_variable started_;
    bool starting_ = false;
    int32_t startResult_ = 0;
    std::shared_ptr<OpenglCtx> object_;
};

}  // namespace tervyn
