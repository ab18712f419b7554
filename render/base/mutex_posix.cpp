/*
 * Wraps a POSIX mutex and turns the error codes of its calls into log lines.
 */
#include "render/base/mutex_posix.h"

#include "core/log.h"

namespace tervyn {
namespace {

void report(const char* failure) {
    QZLogPrint(SdkLogLevel::Error, "mutex_posix error:%s\n", failure);
}

}  // namespace

mutex_posix::mutex_posix() : created_(pthread_mutex_init(&mutex_, nullptr) == 0) {
    if (!created_) report("Can`t create mutex");
}

mutex_posix::~mutex_posix() {
    // Destroying a mutex that was not initialised is undefined, hence the flag kept from the
    // constructor.
    if (created_) pthread_mutex_destroy(&mutex_);
}

void mutex_posix::lock() {
    if (pthread_mutex_lock(&mutex_) != 0) report("cannot lock mutex");
}

void mutex_posix::unlock() {
    if (pthread_mutex_unlock(&mutex_) != 0) report("cannot unlock mutex");
}

}  // namespace tervyn
