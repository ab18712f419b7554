#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tervyn {

// An auto-reset event: each signal releases one wait, and signals do not add up. Any thread may use it.
class Event {
public:
    void signal();
    void reset();
    void wait();
    // False when the time ran out first.
    bool waitFor(std::chrono::milliseconds timeout);

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool signalled_ = false;
};

}  // namespace tervyn
