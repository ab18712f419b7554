#pragma once

#include <mutex>
#include <utility>

namespace tervyn {

// A value that is only reached under its lock.
template <typename Value>
class Synchronized {
public:
    Value get() const {
        const std::scoped_lock lock(mutex_);
        return value_;
    }

    // The old value is handed back, so that it is not destroyed under the lock.
    Value exchange(Value value) {
        const std::scoped_lock lock(mutex_);
        return std::exchange(value_, std::move(value));
    }

    template <typename Use>
    auto with(Use&& use) {
        const std::scoped_lock lock(mutex_);
        return use(value_);
    }

private:
    mutable std::mutex mutex_;
    Value value_{};
};

}  // namespace tervyn
