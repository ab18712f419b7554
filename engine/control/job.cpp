#include "engine/control/job.h"

#include "engine/base/failure.h"
#include "engine/base/threads.h"
#include "platform/text.h"
#include "tervyn/playback_types.h"
#include "tervyn_base/export.h"

namespace tervyn::engine {
namespace {

// The progress of work that was stopped.
constexpr int32_t kStopped = errorCode(ErrorKind::StepFailed);

}  // namespace

void JobControl::report(int64_t done, int64_t total) {
    const double share = static_cast<double>(done) / static_cast<double>(std::max<int64_t>(total, 1));
    const std::lock_guard lock(mutex_);
    progress_ = std::min(static_cast<int32_t>(share * kProgressComplete), kProgressComplete - 1);
}

void JobControl::checkpoint() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, stop(), [&] { return !paused_; });
    throwIfStopped(stop());
}

void JobControl::sleepUntil(std::chrono::steady_clock::time_point time) {
    std::unique_lock lock(mutex_);
    changed_.wait_until(lock, stop(), time, [] { return false; });
    throwIfStopped(stop());
}

void Job::start(const std::function<std::unique_ptr<Work>()>& prepare, Listener listener) {
    {
        // A start made meanwhile is refused, as one made while the work runs, rather than ending the new work's
        // thread. A flag marks the start, not a lock held over the wait below, which may run the listener.
        const std::lock_guard lock(mutex_);
        const std::lock_guard running(control_->mutex_);
        require(!starting_ && !control_->running_);
        starting_ = true;
    }
    endCurrentThread();

    const std::lock_guard lock(mutex_);
    starting_ = false;
    const auto control = control_ = std::make_shared<JobControl>();
    try {
        std::unique_ptr<Work> work = prepare();
        clearLastError();
        control->running_ = true;
        thread_ = std::jthread([control, work = std::move(work), listener = std::move(listener)]() mutable {
            const NeutralLocale locale;  // FFmpeg reads the numbers of filter chains with the thread's locale
            run(*control, std::move(work), listener);
        });
    } catch (...) {
        control->running_ = false;
        control->progress_ = currentFailure();
        throw;
    }
}

void Job::run(JobControl& control, std::unique_ptr<Work> work, const Listener& listener) {
    int32_t message = QZ_MESSAGE_EXPORT_FINISHED;
    int32_t error = 0;
    int32_t progress = kProgressComplete;
    try {
        work->run(control);
    } catch (...) {
        // A stop is told as no failure, but the progress must show that the work has ended.
        const bool stopped = control.stop().stop_requested();
        message = stopped ? QZ_MESSAGE_EXPORT_STOPPED : QZ_MESSAGE_EXPORT_FAILED;
        progress = stopped ? kStopped : currentFailure();
        if (!stopped) setLastError(error = progress);
    }
    work.reset();
    {
        const std::lock_guard lock(control.mutex_);
        control.running_ = false;
        control.progress_ = progress;
        control.changed_.notify_all();
    }
    if (listener) listener(message, error);
}

void Job::setPaused(bool paused) {
    const auto current = control();
    const std::lock_guard lock(current->mutex_);
    current->paused_ = paused;
    current->changed_.notify_all();
}

void Job::stop() {
    std::shared_ptr<JobControl> current;
    std::jthread thread;
    {
        // The work told to stop and the thread waited for are taken together: a start meanwhile is either stopped
        // or left alone, never waited for without being told.
        const std::lock_guard lock(mutex_);
        current = control_;
        current->stop_.request_stop();
        thread = std::move(thread_);
    }
    if (thread.joinable()) {
        endThread(thread);
        return;
    }
    // Another caller is already waiting for the thread; the promise holds for this one too.
    std::unique_lock lock(current->mutex_);
    current->changed_.wait(lock, [&] { return !current->running_; });
}

int32_t Job::progress() {
    const auto current = control();
    const std::lock_guard lock(current->mutex_);
    return current->progress_;
}

bool Job::isRunning() {
    const auto current = control();
    const std::lock_guard lock(current->mutex_);
    return current->running_;
}

std::shared_ptr<JobControl> Job::control() {
    const std::lock_guard lock(mutex_);
    return control_;
}

// The wait is outside the lock, because the listener may ask for the progress.
void Job::endCurrentThread() {
    std::unique_lock lock(mutex_);
    std::jthread thread = std::move(thread_);
    lock.unlock();
    endThread(thread);
}

}  // namespace tervyn::engine
