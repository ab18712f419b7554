#pragma once

#include <pthread.h>

namespace tervyn {

// A non-recursive mutex that reports a failure on standard output instead of throwing, so destructors may take it.
// Works with std::lock_guard.
class mutex_posix {
public:
    mutex_posix();
    ~mutex_posix();
    mutex_posix(const mutex_posix&) = delete;
    mutex_posix& operator=(const mutex_posix&) = delete;

    void lock();
    void unlock();

private:
    pthread_mutex_t mutex_{};
    bool created_;
};

}  // namespace tervyn
