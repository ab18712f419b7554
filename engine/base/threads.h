#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace tervyn::engine {

// A value that can be reached only under its lock: `value.lock()->member`.
template <class T>
class Guarded {
public:
    class Access {
    public:
        explicit Access(Guarded& owner) : lock_(owner.mutex_), value_(owner.value_) {}
        T* operator->() const { return &value_; }
        T& operator*() const { return value_; }

    private:
        std::lock_guard<std::mutex> lock_;
        T& value_;
    };

    Access lock() { return Access(*this); }
    T copy() { return *lock(); }

private:
    std::mutex mutex_;
    T value_{};
};

// Hands values from one thread to another, holding back a producer that runs ahead.
template <class T>
class BoundedQueue {
public:
    explicit BoundedQueue(size_t capacity) : capacity_(capacity) {}

    // False once the queue is closed.
    bool push(T value) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return closed_ || values_.size() < capacity_; });
        if (closed_) return false;
        values_.push_back(std::move(value));
        changed_.notify_all();
        return true;
    }

    // Nothing once the queue is closed and empty.
    std::optional<T> pop() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return closed_ || !values_.empty(); });
        if (values_.empty()) return std::nullopt;
        std::optional<T> value = std::move(values_.front());
        values_.pop_front();
        changed_.notify_all();
        return value;
    }

    void close() {
        const std::lock_guard lock(mutex_);
        closed_ = true;
        changed_.notify_all();
    }

private:
    const size_t capacity_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<T> values_;
    bool closed_ = false;
};

// Closes a queue at the end of a scope: whichever of its sides ends first, for whatever reason,
// must release the other.
template <class T>
class Closing {
public:
    explicit Closing(BoundedQueue<T>& queue) : queue_(queue) {}
    Closing(const Closing&) = delete;
    Closing& operator=(const Closing&) = delete;
    ~Closing() { queue_.close(); }

private:
    BoundedQueue<T>& queue_;
};

// Stops a thread and waits for it. A thread that ends itself from inside a callback is let go, so
// its body must own what it uses.
inline void endThread(std::jthread& thread) {
    if (!thread.joinable()) return;
    thread.request_stop();
    if (thread.get_id() == std::this_thread::get_id()) {
        thread.detach();
    } else {
        thread.join();
    }
}

}  // namespace tervyn::engine
