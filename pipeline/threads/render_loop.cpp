/*
 * Hands frames from the threads that bring them to one render thread and carries results back,
 * under one mutex and one condition variable. waitForJob moves a frame out of `pending_` and sets
 * `drawing_`; finishJob clears it and counts the frame. A caller that wants pixels leaves a
 * request, which deliver answers before finishJob is called. `exit_` is never cleared, so a loop
 * once asked to end takes no more frames. `requestTurn_` is locked before `mutex_`, and the GL
 * turn is taken with `mutex_` free.
 */
#include "pipeline/threads/render_loop.h"

#include <algorithm>
#include <utility>

#include "core/log.h"
#include "render/context/gl_turn.h"
#include "tervyn_base/error_code.h"

namespace tervyn {
namespace {

constexpr std::chrono::seconds kMustDrawPatience{1};
constexpr std::chrono::seconds kSnapshotPatience{2};

// A frame that was under way before a request may lack the seek or the edit that its caller has just made.
bool predates(const FrameInfo& frame, int64_t moment) {
    // A `begunAt` of 0 never predates a request. Any other value must come from the steady_clock,
    // like `madeAt`: a frame begun at 500 does not answer a request made at 600, which stays open
    // for the next frame.
    return frame.begunAt != 0 && frame.begunAt < moment;
}

}  // namespace

RenderLoop::RenderLoop(WindowHandle window, std::unique_ptr<EglContext> context, RenderSettings settings)
    : window(window), context(std::move(context)), settings_(std::move(settings)) {}

void RenderLoop::setFrozen(bool frozen) {
    std::scoped_lock lock(mutex_);
    frozen_ = frozen;
    changed_.notify_all();
}

bool RenderLoop::isFrozen() const {
    std::scoped_lock lock(mutex_);
    return frozen_;
}

bool RenderLoop::isIdle() const {
    std::scoped_lock lock(mutex_);
    return idle() && !exit_;
}

bool RenderLoop::isEnding() const {
    std::scoped_lock lock(mutex_);
    return exit_;
}

// The host's callback may itself be waiting for the engine, so a frame never waits for it. It is kept for afterwards
// instead: dropping the answer to a seek would leave the wrong picture on screen.
bool RenderLoop::admitMustDrawFrame(std::unique_lock<std::mutex>& lock) {
    // The wait lets go of `mutex_`, so the state is read afresh below. An admitted frame replaces
    // the waiting one when the time ran out or the host is being called. While frozen with a busy
    // renderer, the answer is false and the frame is dropped.
    changed_.wait_for(lock, kMustDrawPatience, [&] { return idle() || callingHost_ || frozen_ || exit_; });
    return !exit_ && (idle() || !frozen_);
}

int32_t RenderLoop::offerPreviewFrame(const FrameInfo& frame) {
    std::unique_lock lock(mutex_);
    const long long time = frame.time;
    QZLogPrint(SdkLogLevel::Debug,
               "%s(%p) pts:%lld previewDrawEnd:%d nCallbackCalling:%d nFreezeFrame:%d nExit:%d flags:%d\n",
               "apiOpenGLPreviewRenderFrame", this, time, idle(), callingHost_, frozen_, exit_, frame.flags);
    if (exit_) return kOk;
    if (frame.flags & kFrameMustDraw) {
        if (!admitMustDrawFrame(lock)) return kOk;
    } else if (!idle()) {
        QZLogPrint(SdkLogLevel::Debug, "%s(%p) pts:%lld discard!\n", "apiOpenGLPreviewRenderFrame", this, time);
        return kOk;
    }

    auto copy = std::make_shared<FrameList>();
    // Copied with `mutex_` held, so the render thread cannot take a job meanwhile. On failure
    // `pending_` and `lastCopy_` are untouched.
    if (const int32_t result = QZGLCopyFrameList(*copy, frame, lastCopy_.get()); result < 0) {
        QZLogPrint(SdkLogLevel::Error, "%s QZGLCopyFrameList failed:ret:%d", "apiOpenGLPreviewRenderFrame", result);
        return result;
    }
    pending_ = lastCopy_ = std::move(copy);
    pendingNumber_ = ++previewFramesTaken_;
    changed_.notify_all();
    return kOk;
}

// Once the render thread has taken a request it writes to the caller's memory, so then only the result ends the wait.
int32_t RenderLoop::awaitPixels(std::unique_lock<std::mutex>& lock) {
    changed_.wait(lock, [&] { return !request_->taken || request_->result; });
    // An untaken request has no result and yields invalidError. The reset under the same lock
    // keeps the render thread from taking it later, when the caller's memory may be gone.
    const int32_t result = request_->result.value_or(invalidError());
    request_.reset();
    return result;
}

int32_t RenderLoop::renderAndWait(const FrameInfo& frame, const PixelDestination& destination) {
    // The engine's list outlives the wait, so it is drawn where it is.
    auto list = std::make_shared<FrameList>(FrameList{frame});
    if (needsRepacking(frame)) {
        if (const int32_t result = QZGLCopyFrameList(*list, frame, nullptr); result < 0) return result;
    }

    std::scoped_lock turn(requestTurn_);
    std::unique_lock lock(mutex_);
    pending_ = std::move(list);
    pendingNumber_ = 0;
    request_ = {destination};
    changed_.notify_all();
    changed_.wait(lock, [&] { return request_->taken || exit_; });
    // If the loop ended before taking the job, this drops the list that points at the engine's
    // data. Otherwise the move in waitForJob has emptied it already.
    pending_.reset();
    return awaitPixels(lock);
}

int32_t RenderLoop::snapshot(const PixelDestination& destination, const std::function<void()>& refresh) {
    std::scoped_lock turn(requestTurn_);
    std::unique_lock lock(mutex_);
    // The request must stand before `refresh` runs, or the frame it brings could be taken without
    // a destination. The lock is released because offerPreviewFrame needs it.
    request_ = {destination};
    lock.unlock();
    try {
        if (refresh) refresh();
    } catch (...) {
        lock.lock();
        awaitPixels(lock);
        throw;
    }
    // If a frame ahead takes 5 seconds, the wait is renewed at 2 and at 4. At 6, with nothing
    // being drawn and the request still untaken, it is given up.
    lock.lock();
    // The patience is for a frame that does not come, not for a slow one that is ahead of ours.
    const auto isAnswered = [&] { return request_->taken || exit_; };
    while (!changed_.wait_for(lock, kSnapshotPatience, isAnswered) && drawing_ && !callingHost_) continue;
    return awaitPixels(lock);
}

int32_t RenderLoop::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    // After an exit the waiting frame will not be drawn, so only the one in progress counts.
    changed_.wait(lock, [&] { return !drawing_ && (!pending_ || exit_); });
    return exit_ ? invalidError() : lastResult_;
}

bool RenderLoop::waitForIdleAfter(uint64_t& framesSeen) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return exit_ || (idle() && framesDrawn_ > framesSeen); });
    framesSeen = framesDrawn_;
    return !exit_;
}

uint64_t RenderLoop::previewFramesTaken() const {
    std::scoped_lock lock(mutex_);
    return previewFramesTaken_;
}

bool RenderLoop::waitForPreviewFrames(uint64_t count, std::chrono::milliseconds patience) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, patience, [&] { return exit_ || previewFramesDone_ >= count; }) && !exit_;
}

void RenderLoop::stop() {
    std::unique_lock lock(mutex_);
    exit_ = true;
    changed_.notify_all();
    // The render thread would be waiting for itself. A loop that has not started is not waited for
    // either: start leaves `exit_` set, so its first takeJob returns nothing.
    if (renderThread_ == std::this_thread::get_id()) return;
    changed_.wait(lock, [&] { return status_ != Status::Running; });
}

void RenderLoop::stopDrawing() {
    std::unique_lock lock(mutex_);
    exit_ = true;
    changed_.notify_all();
    if (renderThread_ == std::this_thread::get_id()) return;
    changed_.wait(lock, [&] { return status_ != Status::Running || callingHost_; });
}

void RenderLoop::start() {
    std::scoped_lock lock(mutex_);
    status_ = Status::Running;
    renderThread_ = std::this_thread::get_id();
}

std::optional<RenderJob> RenderLoop::takeJob() {
    // The turn is let go before blocking, so that others can use GL meanwhile. Without a job the
    // caller gets back without the turn.
    gl_turn::letGo();
    std::optional<RenderJob> job = waitForJob();
    if (job) gl_turn::take();
    return job;
}

std::optional<RenderJob> RenderLoop::waitForJob() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return pending_ || exit_; });
    if (exit_) return std::nullopt;

    RenderJob job{std::move(pending_), settings_};
    drawingNumber_ = std::exchange(pendingNumber_, 0);
    if (request_ && !request_->taken && !predates(job.frame->info, request_->madeAt)) {
        request_->taken = true;
        job.destination = request_->destination;
    }
    drawing_ = true;
    return job;
}

void RenderLoop::deliver(int32_t result) {
    std::scoped_lock lock(mutex_);
    // `request_` still exists here, because awaitPixels does not reset a taken request before it
    // has a result.
    request_->result = result;
    changed_.notify_all();
}

void RenderLoop::setCallingHost(bool calling) {
    if (calling) gl_turn::letGo();
    {
        std::scoped_lock lock(mutex_);
        callingHost_ = calling;
        changed_.notify_all();
    }
    if (!calling) gl_turn::take();
}

void RenderLoop::finishJob(int32_t result) {
    std::scoped_lock lock(mutex_);
    drawing_ = callingHost_ = false;
    lastResult_ = result;
    ++framesDrawn_;
    // If frame 2 replaced a waiting frame 1, finishing 2 raises this from 0 to 2 and ends the
    // waits for both. Number 0 leaves it alone.
    previewFramesDone_ = std::max(previewFramesDone_, drawingNumber_);
    changed_.notify_all();
}

void RenderLoop::end() {
    std::scoped_lock lock(mutex_);
    status_ = Status::Ended;
    // Needed when initialization fails and nobody called stop: callers that wait for a frame then
    // return.
    exit_ = true;
    pending_.reset();
    lastCopy_.reset();
    changed_.notify_all();
}

}  // namespace tervyn
