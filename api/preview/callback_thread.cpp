/*
 * Runs the threads that call the host. One mutex guards all state: wake() sets a flag that
 * waitForWork() clears, and finish() waits until the count of running threads is 0.
 */
#include "api/preview/callback_thread.h"

#include <utility>

#include "api/guard.h"
#include "platform/system.h"

namespace tervyn {

CallbackThread::~CallbackThread() {
    // finish() has emptied the list if it succeeded; destroying a thread that is still joinable
    // would end the process.
    for (std::thread& thread : threads_) thread.detach();
}

void CallbackThread::start(std::function<void()> body) {
    const std::scoped_lock lock(mutex_);
    if (ending_) return;
    // Started under the lock, so a body that ends at once cannot lower running_ before it is
    // raised below.
    threads_.emplace_back([this, body = std::move(body)] {
        setThreadName("tervyn-callback");
        guarded(body);
        const std::scoped_lock endLock(mutex_);
        --running_;
        changed_.notify_all();
    });
    ++running_;
}

bool CallbackThread::isStarted() {
    const std::scoped_lock lock(mutex_);
    return !threads_.empty();
}

void CallbackThread::wake() {
    const std::scoped_lock lock(mutex_);
    woken_ = true;
    changed_.notify_all();
}

bool CallbackThread::waitForWork() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return woken_ || ending_; });
    woken_ = false;
    return !ending_;
}

bool CallbackThread::finish(std::optional<std::chrono::milliseconds> timeout) {
    std::unique_lock lock(mutex_);
    ending_ = true;
    changed_.notify_all();
    const auto ended = [this] { return running_ == 0; };
    // After a time-out the threads stay listed for another finish() or the destructor.
    if (timeout && !changed_.wait_for(lock, *timeout, ended)) return false;
    changed_.wait(lock, ended);
    std::vector<std::thread> threads = std::exchange(threads_, {});
    lock.unlock();
    for (std::thread& thread : threads) thread.join();
    return true;
}

}  // namespace tervyn
