// The controls and the clock. The threads are in preview_threads.cpp.
#include "engine/control/preview.h"

#include "engine/base/failure.h"
#include "platform/text.h"

namespace tervyn::engine {

void Preview::startThreads() {
    const Lock lock(mutex_);
    require(!ended_);
    if (!videoThread_.joinable()) {
        // The thread's reference keeps the preview alive until the thread has ended.
        videoThread_ = std::jthread([self = shared_from_this()](const std::stop_token& stop) {
            const NeutralLocale locale;  // FFmpeg reads the numbers of filter chains with the thread's locale
            self->runVideo(stop);
        });
        videoThreadId_ = videoThread_.get_id();
    }
    if (!audioThread_.joinable()) {
        audioThread_ = std::jthread([self = shared_from_this()](const std::stop_token& stop) {
            const NeutralLocale locale;
            self->runAudio(stop);
        });
    }
}

void Preview::endThreads() {
    Lock lock(mutex_);
    ended_ = true;
    // Taken out under the lock but waited for without it, since both threads need the lock to
    // finish. The sound thread is told to stop before the wait for the video thread, so that both
    // wind down together.
    std::jthread video = std::move(videoThread_);
    std::jthread audio = std::move(audioThread_);
    lock.unlock();
    audio.request_stop();
    endThread(video);
    endThread(audio);
}

void Preview::play() {
    startThreads();
    const Lock lock(mutex_);
    if (status_ == kSlidePlaying) return;
    status_ = kSlidePlaying;
    soundFormat_ = slide_->audioFormat.copy();
    moveTo(reachedEnd_ ? 0 : position_);
}

void Preview::pause() {
    const Lock lock(mutex_);
    if (status_ != kSlidePlaying) return;
    // now() counts from clockStart_, so the position must be read before the clock is reset.
    position_ = now();
    clockStart_.reset();
    status_ = kSlidePaused;
    wake();
}

bool Preview::resume() {
    const Lock lock(mutex_);
    if (status_ != kSlidePaused) return status_ == kSlidePlaying;
    status_ = kSlidePlaying;
    // While a seek's frame is still to come, the clock is left for runVideo to start.
    if (!(pendingFlags_ & kFrameSeek)) clockStart_ = Clock::now();
    wake();
    return true;
}

void Preview::stop() {
    Lock lock(mutex_);
    status_ = kSlideStopped;
    if (!reachedEnd_) moveTo(0);
    // Must follow moveTo, which asks for a frame that a stopped preview is not to show.
    pendingFlags_ = 0;
    notifySeek_ = false;
    ++stopCount_;
    waitForVideoCallback(lock);
}

void Preview::seek(int64_t time, bool notify) {
    startThreads();
    const Lock lock(mutex_);
    moveTo(std::clamp<int64_t>(time, 0, duration()));
    notifySeek_ |= notify;
}

void Preview::refresh() {
    startThreads();
    const Lock lock(mutex_);
    pendingFlags_ |= kFrameRefresh;
    wake();
}

void Preview::setHold(Hold hold, bool on) {
    const Lock lock(mutex_);
    const bool wasHeld = frozen_ || locked_;
    (hold == Hold::Frozen ? frozen_ : locked_) = on;
    // Frames were kept back during the hold, so the current one is asked for when the last hold is
    // lifted.
    if (wasHeld && !frozen_ && !locked_) pendingFlags_ |= kFrameRefresh;
    wake();
}

void Preview::setFrameRate(double framesPerSecond) {
    require(FrameGrid::isValidRate(framesPerSecond));
    const Lock lock(mutex_);
    grid_ = FrameGrid(framesPerSecond);
    wake();
}

void Preview::waitForVideoCallback() {
    Lock lock(mutex_);
    waitForVideoCallback(lock);
}

void Preview::waitForVideoCallback(Lock& lock) {
    // A callback that calls stop would otherwise wait for itself.
    if (std::this_thread::get_id() == videoThreadId_) return;
    // The count ends the wait once the callback running now has returned, even if the next has
    // already begun.
    changed_.wait(lock,
                  [&, running = videoCallbackCount_] { return !inVideoCallback_ || videoCallbackCount_ != running; });
}

int32_t Preview::status() {
    const Lock lock(mutex_);
    return status_;
}

int64_t Preview::currentTime() {
    const Lock lock(mutex_);
    return std::min(now(), duration());
}

int64_t Preview::now() const {
    if (!clockStart_) return position_;
    return position_ + std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - *clockStart_).count();
}

Preview::Clock::time_point Preview::deadlineOf(int64_t time) const {
    // The reverse of now(), for a running clock only: with a position of 2 s, the time 2.04 s
    // falls due 40 ms after clockStart_.
    return *clockStart_ + std::chrono::microseconds(time - position_);
}

void Preview::moveTo(int64_t time) {
    clockStart_.reset();
    position_ = shownTime_ = soundTime_ = time;
    reachedEnd_ = false;
    pendingFlags_ |= kFrameSeek;
    // Tells show and sendSound that a move was made while they worked without the lock.
    ++moveCount_;
    wake();
}

void Preview::wake() {
    ++changeCount_;
    changed_.notify_all();
}

void Preview::sleep(Lock& lock, const std::stop_token& stop, std::optional<Clock::time_point> until) {
    // The count tells a real change from a spurious wake and from the notice show gives after a
    // callback. It is read with the lock held, so no later change is missed.
    const auto hasChanged = [this, seen = changeCount_] { return changeCount_ != seen; };
    if (until) {
        changed_.wait_until(lock, stop, *until, hasChanged);
    } else {
        changed_.wait(lock, stop, hasChanged);
    }
}

}  // namespace tervyn::engine
