#include "platform/event.h"

#include <utility>

namespace tervyn {

void Event::signal() {
    // Notifying under the lock lets the waiter destroy the event as soon as it wakes.
    std::lock_guard lock(mutex_);
    signalled_ = true;
    changed_.notify_one();
}

void Event::reset() {
    std::lock_guard lock(mutex_);
    signalled_ = false;
}

void Event::wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return signalled_; });
    signalled_ = false;
}

bool Event::waitFor(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, timeout, [this] { return signalled_; });
    return std::exchange(signalled_, false);
}

}  // namespace tervyn
