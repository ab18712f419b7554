#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <optional>
#include <thread>

#include "engine/model/slide_state.h"
#include "tervyn_base/preview.h"

namespace tervyn::engine {

class FrameProducer;
class Mixer;
struct FrameRequest;

// Plays a slide. The controls only change the state below and wake the two threads, one for
// frames and one for sound, which follow the same clock. Any thread may use the controls.
class Preview : public std::enable_shared_from_this<Preview> {
public:
    enum class Hold { Frozen, Locked };

    explicit Preview(std::shared_ptr<SlideState> slide) : slide_(std::move(slide)) {}

    void startThreads();
    // The threads own the preview, so this may be called from one of them.
    void endThreads();

    void play();
    void pause();
    // False when stopped.
    bool resume();
    void stop();
    void seek(int64_t time, bool notify);
    void refresh();
    void setHold(Hold hold, bool on);
    void setFrameRate(double framesPerSecond);
    void waitForVideoCallback();

    int32_t status();
    int64_t currentTime();

private:
    using Clock = std::chrono::steady_clock;
    using Lock = std::unique_lock<std::mutex>;

    // These want the lock held.
    int64_t now() const;
    Clock::time_point deadlineOf(int64_t time) const;
    void moveTo(int64_t time);
    void wake();
    void sleep(Lock& lock, const std::stop_token& stop, std::optional<Clock::time_point> until = {});
    void waitForVideoCallback(Lock& lock);
    int64_t duration() { return slide_->timeline.lock()->duration(); }

    void runVideo(const std::stop_token& stop);
    std::optional<FrameRequest> nextFrame(Lock& lock, const std::stop_token& stop);
    void show(Lock& lock, FrameProducer& producer, const FrameRequest& request);

    void runAudio(const std::stop_token& stop);
    void sendSound(Lock& lock, std::optional<Mixer>& mixer, int64_t end, const std::stop_token& stop);
    void finish(Lock& lock, const std::stop_token& stop);

    std::shared_ptr<SlideState> slide_;
    std::mutex mutex_;
    std::condition_variable_any changed_;
    uint64_t changeCount_ = 0;

    int32_t status_ = kSlideStopped;
    int64_t position_ = 0;  // the time when the clock started, or now while it stands
    // The clock starts only once the frame of a start or seek is out, so opening files drops no frames.
    std::optional<Clock::time_point> clockStart_;
    bool reachedEnd_ = false;
    uint64_t stopCount_ = 0;
    uint64_t moveCount_ = 0;

    FrameGrid grid_{FrameGrid::kDefaultRate};
    int64_t shownTime_ = 0;
    int32_t pendingFlags_ = 0;
    bool notifySeek_ = false;
    bool frozen_ = false;
    bool locked_ = false;
    bool inVideoCallback_ = false;
    uint64_t videoCallbackCount_ = 0;

    AudioFormat soundFormat_;  // fixed for a playback, because the sound device's is
    int64_t soundTime_ = 0;    // how far the sound has been sent

    bool ended_ = false;
    std::jthread videoThread_;
    std::jthread audioThread_;
    std::thread::id videoThreadId_;
};

}  // namespace tervyn::engine
