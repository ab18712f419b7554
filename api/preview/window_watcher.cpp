/*
 * Polls a window's screen rectangle on one background thread and asks the engine to redraw a
 * paused preview. A changed rectangle brings a redraw at once, while a requested refresh waits for
 * a look at which the rectangle held still. The stop event doubles as the timer between looks, so
 * stop() cuts a wait short and then joins.
 */
#include "api/preview/window_watcher.h"

#include <utility>

#include "api/guard.h"
#include "core/log.h"
#include "platform/system.h"
#include "tervyn_base/preview.h"

namespace tervyn {
namespace {

using namespace std::chrono_literals;

constexpr auto kIdleWait = 20ms;
constexpr auto kSettleWait = 100ms;
constexpr int kMostWaitsForFocus = 6;

}  // namespace

void WindowWatcher::start(VirtualVideoObj& project, WindowHandle window) {
    if (thread_.joinable()) return;
    thread_ = std::thread([this, &project, window] { guarded([&] { ThreadFreshPlayer(project, window); }); });
}

void WindowWatcher::stop() {
    if (!thread_.joinable()) return;
    stopRequested_.signal();
    thread_.join();
}

void WindowWatcher::ThreadFreshPlayer(VirtualVideoObj& project, WindowHandle window) {
    setThreadName("tervyn-window");
    QZLogPrint(SdkLogLevel::Debug, "%s obj:%p IN hParentWnd:%#lx \n", __func__, &project, window);
    auto lastRect = windowScreenRect(window);
    for (auto wait = kIdleWait; !stopRequested_.waitFor(wait);) {
        const auto rect = windowScreenRect(window);
        // The new rectangle is stored as it is compared, so a window being dragged is redrawn
        // about every 100 ms.
        if (std::exchange(lastRect, rect) != rect) {
            if (project.paused) apiPrewRefresh(project.slide);
            wait = kSettleWait;
        } else {
            wait = project.paused && refreshPending_ ? servePendingRefresh(project, window) : kIdleWait;
        }
    }
    QZLogPrint(SdkLogLevel::Debug, "%s obj:%p OUT hParentWnd:%#lx \n", __func__, &project, window);
}

std::chrono::milliseconds WindowWatcher::servePendingRefresh(VirtualVideoObj& project, WindowHandle window) {
    // Waits at most six times 100 ms for the window to come to the front, then refreshes anyway. A
    // refresh that fails stays pending and is tried again after 20 ms.
    if (waitsForFocus_ < kMostWaitsForFocus && foregroundWindow() != window) {
        ++waitsForFocus_;
        return kSettleWait;
    }
    if (apiPrewRefresh(project.slide) > 0) {
        refreshPending_ = false;
        waitsForFocus_ = 0;
        QZLogPrint(SdkLogLevel::Debug, "ThreadFreshPlayer apiPrewRefresh");
    }
    return kIdleWait;
}

}  // namespace tervyn
