#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace tervyn {

// Threads that call the host when they are woken, so that a slow host holds up nothing of ours. There is one,
// and a further one for each that got stuck. Any thread may use this.
class CallbackThread {
public:
    // A thread that never returned from the host is left to itself.
    ~CallbackThread();

    // The body loops on waitForWork() and must keep this object alive. Nothing starts after finish().
    void start(std::function<void()> body);
    bool isStarted();

    // Wake-ups that arrive while the thread is busy count as one.
    void wake();
    // False when the thread is to end.
    bool waitForWork();

    // Asks the threads to end and joins them. False when one is still busy after the time-out.
    bool finish(std::optional<std::chrono::milliseconds> timeout);

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::thread> threads_;
    int running_ = 0;
    bool woken_ = false;
    bool ending_ = false;
};

}  // namespace tervyn
