#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/event.h"
#include "platform/window.h"

namespace tervyn {

struct VirtualVideoObj;

// Redraws a paused preview when its window has moved or changed size, and once more after a seek or a refresh,
// by when the host's own painting is over.
class WindowWatcher {
public:
    ~WindowWatcher() { stop(); }

    // Does nothing when it runs already. The project's slide must outlive stop().
    void start(VirtualVideoObj& project, WindowHandle window);
    void stop();

    // Any thread may call this.
    void requestRefresh() { refreshPending_ = true; }

private:
    void ThreadFreshPlayer(VirtualVideoObj& project, WindowHandle window);
    // Gives the time to wait before the next look.
    std::chrono::milliseconds servePendingRefresh(VirtualVideoObj& project, WindowHandle window);

    std::thread thread_;
    Event stopRequested_;
    std::atomic<bool> refreshPending_ = false;
    int waitsForFocus_ = 0;
};

}  // namespace tervyn
