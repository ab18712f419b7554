/*
 * Follows the preview's clock on two threads, one showing frames and one sending sound ahead of
 * time. Each loop holds the lock while it reads the state, sleeps until something is due or a
 * control wakes it, and lets go of the lock to produce, mix or call back. The state may change in
 * that gap, so show and sendSound compare counts from before and after it and drop what a move has
 * made stale. The video thread starts the clock once a frame has been dealt with; the sound thread
 * ends the playback.
 */
#include <cmath>

#include "engine/audio/mixer.h"
#include "engine/control/preview.h"
#include "engine/frames/frame_producer.h"

namespace tervyn::engine {
namespace {

constexpr int64_t kSoundChunk = 20 * kMillisecond;
// What the sound device holds before a sample is heard.
constexpr int64_t kSoundLead = 80 * kMillisecond;
// Sound that a blocked callback has held up for longer is skipped.
constexpr int64_t kSoundLagAllowed = 500 * kMillisecond;

// Runs a step without the lock. A preview has nobody to throw to, so a failure becomes the last error.
template <class Step>
void runUnlocked(std::unique_lock<std::mutex>& lock, const std::stop_token& stop, Step&& step) {
    lock.unlock();
    try {
        step();
    } catch (...) {
        if (!stop.stop_requested()) setLastError(currentFailure());
    }
    lock.lock();
}

std::vector<int16_t> toShorts(std::span<const float> samples) {
    std::vector<int16_t> shorts(samples.size());
    std::ranges::transform(samples, shorts.begin(), [](float sample) {
        return static_cast<int16_t>(std::min<long>(std::lrint(sample * -INT16_MIN), INT16_MAX));
    });
    return shorts;
}

}  // namespace

void Preview::runVideo(const std::stop_token& stop) {
    FrameProducer producer(*slide_, FrameProducer::Purpose::Preview);
    Lock lock(mutex_);
    while (const std::optional<FrameRequest> request = nextFrame(lock, stop)) {
        // Taken before the frame is made, so that a seek arriving meanwhile gets a notice of its
        // own.
        const bool notify = std::exchange(notifySeek_, false);
        show(lock, producer, *request);
        // If another seek came in while this frame was made, the clock waits for that seek's
        // frame.
        if (status_ == kSlidePlaying && !clockStart_ && !(pendingFlags_ & kFrameSeek)) {
            clockStart_ = Clock::now();
            wake();
        }
        if (notify && !stop.stop_requested()) runUnlocked(lock, stop, [&] { slide_->post(QZ_MESSAGE_SEEK_DONE); });
    }
}

// Frames whose time has passed are never made, which is how a slow machine keeps up.
std::optional<FrameRequest> Preview::nextFrame(Lock& lock, const std::stop_token& stop) {
    while (!stop.stop_requested()) {
        const int64_t lastTime = std::max<int64_t>(duration() - 1, 0);
        // At 25 frames a second, with the frame at 40 ms shown and the clock at 130 ms, the index
        // is 3: the frame at 120 ms is due and the one at 80 ms is skipped.
        const int64_t index = grid_.indexAt(std::min(now(), lastTime));
        const bool due = clockStart_ && grid_.timeOf(index) > shownTime_;
        if (due || pendingFlags_) {
            return FrameRequest{.time = due ? grid_.timeOf(index) : std::min(shownTime_, lastTime),
                                .ahead = status_ == kSlidePlaying ? std::optional(grid_) : std::nullopt,
                                .flags = std::exchange(pendingFlags_, 0),
                                .stop = stop};
        }
        sleep(lock, stop,
              clockStart_ ? std::optional(deadlineOf(grid_.timeOf(grid_.indexAt(now()) + 1))) : std::nullopt);
    }
    return std::nullopt;
}

void Preview::show(Lock& lock, FrameProducer& producer, const FrameRequest& request) {
    const Clock::time_point begunAt = Clock::now();
    const uint64_t stopCount = stopCount_;
    const uint64_t moveCount = moveCount_;
    const auto isWanted = [&] { return !frozen_ && !locked_ && stopCount == stopCount_; };
    std::unique_ptr<FrameList> list;
    if (isWanted() && slide_->callbacks.copy().previewVideo) {
        runUnlocked(lock, request.stop, [&] { list = producer.produce(request); });
    }
    const bool moved = moveCount != moveCount_;
    if (!(request.flags & kFrameMustDraw) && (moved || status_ != kSlidePlaying)) return;
    // A move has already set shownTime_ to its target, which must stay. Without a move the time
    // counts as shown even if a hold kept the frame back, or nextFrame would find it due again at
    // once.
    if (!moved) shownTime_ = request.time;
    if (!list || !isWanted()) return;

    list->info().begunAt = begunAt.time_since_epoch().count();
    // Set without letting go of the lock since the check above, so stop either prevents this
    // callback or waits for it.
    inVideoCallback_ = true;
    runUnlocked(lock, request.stop, [&] {
        if (const auto callback = slide_->callbacks.copy().previewVideo) callback(&list->info());
    });
    inVideoCallback_ = false;
    ++videoCallbackCount_;
    changed_.notify_all();
}

void Preview::runAudio(const std::stop_token& stop) {
    std::optional<Mixer> mixer;
    Lock lock(mutex_);
    while (!stop.stop_requested()) {
        if (!clockStart_) {
            sleep(lock, stop);
            continue;
        }
        const int64_t end = duration();
        const int64_t time = now();
        // Sound 400 ms late is still sent in full; at 600 ms it jumps to the clock.
        if (soundTime_ < time - kSoundLagAllowed) soundTime_ = time;
        if (soundTime_ < end && soundTime_ <= time + kSoundLead) {
            sendSound(lock, mixer, end, stop);
        } else if (time >= end) {
            finish(lock, stop);
        } else {
            // Never for long, since an edit may move the end.
            sleep(lock, stop,
                  deadlineOf(std::min({soundTime_ < end ? soundTime_ - kSoundLead : end, time + kSoundChunk})));
        }
    }
}

void Preview::sendSound(Lock& lock, std::optional<Mixer>& mixer, int64_t end, const std::stop_token& stop) {
    const AudioFormat format = soundFormat_;
    const int64_t first = format.sampleAt(soundTime_);
    // Advanced before the lock is let go, so that it can't overwrite the target of a seek made
    // during the mixing.
    soundTime_ = std::min(soundTime_ + kSoundChunk, end);
    // Both ends are converted from times, so chunks join exactly: at 11025, the first 20 ms make
    // 221 samples and the next 220.
    const int64_t count = format.sampleAt(soundTime_) - first;
    if (count <= 0 || !slide_->callbacks.copy().previewAudio) return;

    const uint64_t moveCount = moveCount_;
    std::vector<int16_t> samples;
    runUnlocked(lock, stop, [&] {
        if (!mixer || mixer->format() != format) mixer.emplace(*slide_, format, Mixer::OnFailure::ReportAndMute, stop);
        samples = toShorts(mixer->mix(first, count));
    });
    if (samples.empty() || moveCount != moveCount_) return;
    runUnlocked(lock, stop, [&] {
        if (const auto callback = slide_->callbacks.copy().previewAudio) {
            callback(static_cast<int32_t>(std::span(samples).size_bytes()), reinterpret_cast<uint8_t*>(samples.data()));
        }
    });
}

void Preview::finish(Lock& lock, const std::stop_token& stop) {
    // All state is settled before the callback runs, so one that starts playback again finds the
    // preview stopped and begins at 0.
    status_ = kSlideStopped;
    reachedEnd_ = true;
    clockStart_.reset();
    position_ = duration();
    wake();
    runUnlocked(lock, stop, [&] {
        if (const auto callback = slide_->callbacks.copy().previewAudio) callback(0, nullptr);
    });
}

}  // namespace tervyn::engine
