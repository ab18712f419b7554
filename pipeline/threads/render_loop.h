#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "pipeline/cpu/read_back.h"
#include "pipeline/draw/frame_renderer.h"
#include "pipeline/threads/frame_list_copy.h"
#include "pipeline/threads/render_object.h"
#include "render/context/egl_context.h"

namespace tervyn {

// What other threads set on a render object; the render thread takes a copy with each frame.
struct RenderSettings {
    PixelSize requestedSize;
    PixelSize outputSize;
    float displayRatio = 1;
    FrameOptions frame;
    ReadBackFormat sinkFormat = ReadBackFormat::Bgra;
    FrameSink sink;
};

// One turn of the render thread.
struct RenderJob {
    std::shared_ptr<const FrameList> frame;
    RenderSettings settings;
    // Set when a caller waits for the pixels: an export frame, or a snapshot of the preview.
    std::optional<PixelDestination> destination;
};

// Where the render thread meets the media engine's thread, which brings the frames, and the controlling threads.
// There is no queue: one frame is being drawn, and at most one waits.
class RenderLoop {
public:
    RenderLoop(WindowHandle window, std::unique_ptr<EglContext> context, RenderSettings settings);

    const WindowHandle window;
    // Belongs to the render thread; null once the render object has been released.
    std::unique_ptr<EglContext> context;

    // Any thread.

    template <typename Change>
    void changeSettings(Change change) {
        std::scoped_lock lock(mutex_);
        change(settings_);
    }
    void setFrozen(bool frozen);
    bool isFrozen() const;
    bool isIdle() const;
    // The loop has been asked to end: a frame whose host callback destroyed the project draws nothing more.
    bool isEnding() const;

    int32_t offerPreviewFrame(const FrameInfo& frame);
    int32_t renderAndWait(const FrameInfo& frame, const PixelDestination& destination);
    int32_t snapshot(const PixelDestination& destination, const std::function<void()>& refresh);
    int32_t waitUntilIdle();
    // Waits until the render thread is idle after more than `framesSeen` frames and updates that count. False once
    // the loop is asked to end.
    bool waitForIdleAfter(uint64_t& framesSeen);
    // How many preview frames have been taken for drawing so far.
    uint64_t previewFramesTaken() const;
    // Waits until the first `count` preview frames have been drawn and handed over, or dropped for a later one that
    // has; false when that has not happened within the patience or the loop is asked to end.
    bool waitForPreviewFrames(uint64_t count, std::chrono::milliseconds patience);
    // Asks the loop to end and, when it runs on another thread, waits for that.
    void stop();
    // The same, but it waits only until the loop draws no more: a frame that is in a host's callback draws nothing
    // after the callback has returned.
    void stopDrawing();

    // The render thread, which holds the GL turn (render/context/gl_turn.h) but while it waits for a job or calls the
    // host.

    void start();
    // Waits for work without the turn, and takes the turn again with a job; nothing once the loop is asked to end.
    std::optional<RenderJob> takeJob();
    // The job's destination has been written, or will not be.
    void deliver(int32_t result);
    // Lets go of the turn while the host is called.
    void setCallingHost(bool calling);
    void finishJob(int32_t result);
    void end();

private:
    enum class Status { NotStarted, Running, Ended };

    struct PixelRequest {
        PixelDestination destination;
        int64_t madeAt = std::chrono::steady_clock::now().time_since_epoch().count();
        bool taken = false;
        std::optional<int32_t> result;
    };

    bool idle() const { return !drawing_ && !pending_; }
    std::optional<RenderJob> waitForJob();
    bool admitMustDrawFrame(std::unique_lock<std::mutex>& lock);
    int32_t awaitPixels(std::unique_lock<std::mutex>& lock);

    std::mutex requestTurn_;  // Held by the one caller that owns `request_`.

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    RenderSettings settings_;
    Status status_ = Status::NotStarted;
    std::thread::id renderThread_;
    std::shared_ptr<const FrameList> pending_;
    std::shared_ptr<const FrameList> lastCopy_;
    std::optional<PixelRequest> request_;
    uint64_t framesDrawn_ = 0;
    // Preview frames are numbered from 1 as they are taken; an export frame or a snapshot has the number 0.
    uint64_t previewFramesTaken_ = 0;
    uint64_t pendingNumber_ = 0;
    uint64_t drawingNumber_ = 0;
    uint64_t previewFramesDone_ = 0;
    int32_t lastResult_ = 1;
    bool drawing_ = false;
    bool callingHost_ = false;
    bool frozen_ = false;
    bool exit_ = false;
};

}  // namespace tervyn
