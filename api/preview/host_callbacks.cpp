/*
 * Carries frames, messages, sound and the end of playback from the engine to the host. A frame
 * goes to drawVideo2 directly on the calling thread, or else is stored in the preview state for a
 * second thread that calls drawVideo. Messages are left in the shared notices for a third thread,
 * which first waits for the frames that came before them. startCallbackThreads looks at the
 * callbacks that are set at that moment, so it has to run after they are registered.
 */
#include "api/preview/host_callbacks.h"

#include <cinttypes>

#include "api/guard.h"
#include "api/project/playback.h"
#include "api/project/playback_state.h"
#include "core/log.h"
#include "pipeline/threads/render_loop.h"
#include "platform/clock.h"
#include "platform/system.h"
#include "render/context/opengl_ctx.h"
#include "tervyn_base/preview.h"

namespace tervyn {
namespace {

using Clock = std::chrono::steady_clock;

// A drawVideo call that lasts this long has its thread replaced when the next frame arrives.
constexpr std::chrono::seconds kStuckAfter(2);
// A message does not wait longer for the frames before it, so that a host that holds up its frames still hears it.
constexpr std::chrono::milliseconds kFramesBeforeMessagePatience(2000);

// Kept per thread, so other threads see false while the audio callback runs.
thread_local bool insideAudioCallback = false;

void ThreadCBDrawVideoFrame(VirtualVideoObj& project, int32_t index) {
    PreviewState& preview = previewOf(project);
    const int id = static_cast<int>(currentThreadId());
    QZLogPrint(SdkLogLevel::Info, "%s(%p) IN nIndex:%d id:%d\n", __func__, &project, index, id);
    while (preview.drawVideoThread.waitForWork() && findLiveProject(&project, __func__)) {
        // Read anew for each frame, so a callback that the host changes or removes counts from the
        // next frame on.
        const QZDrawVideoCallback drawVideo = preview.callbacks.get().drawVideo;
        if (!drawVideo) continue;
        // The start time also marks whose call it is. If this call began at 10 s and a successor's
        // at 13 s, the exchange after the call finds 13 and leaves it; only a thread that finds
        // its own time clears it.
        Clock::time_point callStart = Clock::now();
        preview.drawVideoCallStart = callStart;
        QZLogPrint(SdkLogLevel::Info, "%s(%p) nIndex:%d id:%d cbDrawVideoFrame start\n", __func__, &project, index, id);
        drawVideo();
        QZLogPrint(SdkLogLevel::Info, "%s(%p) nIndex:%d id:%d cbDrawVideoFrame end\n", __func__, &project, index, id);
        // A thread that was replaced must not hide that its successor is stuck too.
        preview.drawVideoCallStart.compare_exchange_strong(callStart, {});
    }
    QZLogPrint(SdkLogLevel::Info, "%s(%p) id:%d OUT\n", __func__, &project, id);
}

// The engine tells of a seek once it has offered the frame, which the render thread then still has to draw.
void awaitFramesBefore(VirtualVideoObj& project, uint64_t count) {
    // The shared pointer keeps the loop alive during the wait, even if the preview lets go of it
    // meanwhile.
    const std::shared_ptr<OpenglCtx> object = previewRenderObject(project);
    if (!object || count == 0) return;
    QZLogPrint(SdkLogLevel::Debug, "%s obj:%p awaits preview frame %" PRIu64 "\n", "ThreadCBMessageFrame", &project,
               count);
    object->loop->waitForPreviewFrames(count, kFramesBeforeMessagePatience);
}

void ThreadCBMessageFrame(VirtualVideoObj& project) {
    PreviewState& preview = previewOf(project);
    QZLogPrint(SdkLogLevel::Info, "%s obj:%p IN\n", __func__, &project);
    while (preview.messageThread.waitForWork() && findLiveProject(&project, __func__)) {
        // Takes everything that is pending and leaves it empty in one step. Messages that came
        // while the host was busy have overwritten each other, so it hears only the last type.
        const PendingNotices notices = preview.notices.exchange({});
        const HostCallbacks host = preview.callbacks.get();
        const bool tells = notices.messageType && host.message;
        if (tells) awaitFramesBefore(project, notices.previewFramesBefore);
        // A host that began to destroy the project while the message waited hears no more of it.
        if (tells && !project.exiting) {
            QZLogPrint(SdkLogLevel::Info,
                       "%s obj:%p pCBMsgNotify start type:%d seektime:%" PRId64 " time:%" PRId64 "\n", __func__,
                       &project, *notices.messageType, preview.lastSeekTime.load(),
                       QZGetSystemTimeMs() - preview.lastSeekClockMs);
            host.message.function(*notices.messageType, 0, host.message.user);
            QZLogPrint(SdkLogLevel::Info, "%s obj:%p pCBMsgNotify end\n", __func__, &project);
        }
        // Comes after the message, so the host hears of both in that order when they are pending
        // together. The exit flag is read again because the message call may have taken long.
        if (notices.playFinished && host.playFinish && !project.exiting) {
            QZLogPrint(SdkLogLevel::Info, "%s obj:%p cb_preview_play_finish start\n", __func__, &project);
            host.playFinish.function(host.playFinish.user);
            QZLogPrint(SdkLogLevel::Info, "%s obj:%p cb_preview_play_finish end\n", __func__, &project);
        }
    }
    QZLogPrint(SdkLogLevel::Info, "%s obj:%p OUT\n", __func__, &project);
}

// Each thread holds the project, because one that is stuck in the host may outlive its teardown.
int32_t startDrawVideoThread(VirtualVideoObj& project) {
    PreviewState& preview = previewOf(project);
    const int32_t index = ++preview.drawVideoStartCount;
    preview.drawVideoThread.start([held = project.shared_from_this(), index] { ThreadCBDrawVideoFrame(*held, index); });
    return index;
}

void replaceStuckDrawVideoThread(VirtualVideoObj& project) {
    PreviewState& preview = previewOf(project);
    const Clock::time_point callStart = preview.drawVideoCallStart;
    // The default time means that no call is under way.
    if (callStart == Clock::time_point() || Clock::now() - callStart < kStuckAfter) return;
    // Reset before the new thread starts, so the start time of that thread's first call cannot be
    // wiped out. It also keeps the next frame from starting yet another thread for the same stuck
    // call.
    preview.drawVideoCallStart = Clock::time_point();
    const int32_t count = startDrawVideoThread(project);
    QZLogPrint(SdkLogLevel::Info, "%s(%p) nDrawVideoFrameThreadCount%d\n", "CB_QZ_PLAYBACK_DATA_IMP", &project, count);
}

// The pixels are good for the host only during the call. In the NV12 case they lie in a buffer
// that is used again for each frame, which saves allocating one every time.
void handFrameOver(const PreviewFrame& frame, const HostCallbacks& host, std::vector<uint8_t>& nv12Frame) {
    const auto& [callback, user] = host.drawVideo2;
    if (host.frameFormat != QZ_FRAME_NV12) {
        callback(hostFormatOf(frame.format), frame.width, frame.height, frame.pixels, user);
        return;
    }
    const PixelSize size{frame.width, frame.height};
    nv12Frame.resize(nv12ByteCount(size));
    convertToNv12(frame.format, size, frame.pixels, nv12Frame.data());
    callback(QZ_FRAME_NV12, frame.width, frame.height, nv12Frame.data(), user);
}

void playChunk(VirtualVideoObj& project, const uint8_t* samples, int32_t byteCount) {
    PreviewState& preview = previewOf(project);
    if (const auto device = preview.audioDevice.get()) {
        // The device counts samples of 16 bits and the host bytes: 4096 bytes are 2048 samples,
        // over all channels together.
        device->write({reinterpret_cast<const int16_t*>(samples), byteCount / sizeof(int16_t)});
    }
    if (const auto host = preview.callbacks.get().audioFrame) {
        host.function(project.audioChannels, project.sampleRate, samples, byteCount, host.user);
    }
}

// The engine has stopped by itself. Stopping it again would undo a seek or a start that the host has made since.
void noteEndOfPlayback(VirtualVideoObj& project) {
    // The lock keeps a start from slipping in between the check and the change, which would mark a
    // playback that has just begun as stopped.
    const std::scoped_lock lock(previewOf(project).startLock);
    if (apiGetSlidePlayStatus(project.slide) != kSlidePlaying) setPlaying(project, false);
}

void finishPlayback(VirtualVideoObj& project) {
    constexpr const char* kName = "callback_preview_audio";
    PreviewState& preview = previewOf(project);
    QZLogPrint(SdkLogLevel::Debug, "%s(%p) IN\n", kName, &project);
    // The state is settled and the device flushed before the host is told, so a host that starts
    // again from its callback is not undone afterwards.
    noteEndOfPlayback(project);
    if (const auto device = preview.audioDevice.get()) device->flush();
    if (const auto host = preview.callbacks.get().playFinish) {
        QZLogPrint(SdkLogLevel::Debug, "%s(%p) cb_preview_play_finish start\n", kName, &project);
        // Without a message thread the host is called right here, inside the audio callback, where
        // isInsideAudioCallback() is true.
        if (preview.messageThread.isStarted()) {
            preview.notices.with([](PendingNotices& notices) { notices.playFinished = true; });
            preview.messageThread.wake();
        } else {
            host.function(host.user);
        }
        QZLogPrint(SdkLogLevel::Debug, "%s(%p) cb_preview_play_finish end\n", kName, &project);
    }
    QZLogPrint(SdkLogLevel::Debug, "%s(%p) OUT\n", kName, &project);
}

}  // namespace

void CB_QZ_PLAYBACK_DATA_IMP(const PreviewFrame& frame, VirtualVideoObj& project) {
    if (!findLiveProject(&project, __func__)) return;
    PreviewState& preview = previewOf(project);
    // drawVideo2 takes precedence: if it is set, the pixels are not stored and the drawVideo
    // thread is not woken. Only the draw elements are kept, for QZGetDrawElements.
    if (const HostCallbacks host = preview.callbacks.get(); host.drawVideo2) {
        preview.image.storeDrawElements(frame.drawElements);
        handFrameOver(frame, host, preview.nv12Frame);
        return;
    }
    QZLogPrint(SdkLogLevel::Info, "%s(%p) nPause:%d nPlaying:%d nExit:%d nLockPreview:%d\n", __func__, &project,
               project.paused.load(), project.playing.load(), project.exiting.load(), preview.lockState.load());
    if (preview.lockState || project.exiting || !project.isPreviewing()) return;

    if (const size_t count = frame.drawElements.size()) {
        QZLogPrint(SdkLogLevel::Debug, "%s(%p) nDrawElementCount:%zu\n", __func__, &project, count);
    }
    for (int index = 0; const DrawElement& element : frame.drawElements) {
        QZLogPrint(SdkLogLevel::Debug, "%s(%p) index:%d tag:%s\n", __func__, &project, index++, element.tag);
    }
    // The order matters: the frame must be stored before a thread is told to fetch it, and a
    // replacement must exist to answer the wake-up if the old thread is stuck.
    preview.image.store(frame);
    replaceStuckDrawVideoThread(project);
    preview.drawVideoThread.wake();
}

int32_t CB_TERVYN_MESSAGE_IMP(int32_t type, int32_t /*value*/, void* user) {
    const auto project = findLiveProject(user, __func__);
    if (!project) return kOk;
    PreviewState& preview = previewOf(*project);
    if (!preview.callbacks.get().message || preview.lockState) return kOk;
    if (!project->isPreviewing() || project->exiting) {
        QZLogPrint(SdkLogLevel::Debug, "%s obj:%p exit nPause:%d nPlaying:%d nExit:%d\n", __func__, user,
                   project->paused.load(), project->playing.load(), project->exiting.load());
        return kOk;
    }
    const std::shared_ptr<OpenglCtx> object = previewRenderObject(*project);
    // Counted now, when the message arrives, so that frames taken later do not delay it. Without a
    // preview object the count is 0 and the message does not wait.
    const uint64_t framesBefore = object ? object->loop->previewFramesTaken() : 0;
    preview.notices.with([&](PendingNotices& notices) {
        notices.messageType = type;
        notices.previewFramesBefore = framesBefore;
    });
    preview.messageThread.wake();
    return kOk;
}

int32_t callback_preview_audio(int32_t byteCount, const uint8_t* samples, void* user) {
    const auto project = findProject(user);
    if (!project) return kOk;
    insideAudioCallback = true;
    guarded([&] {
        // Samples with a positive size are a chunk to play, and null with size 0 marks the end of
        // playback. Other combinations are ignored.
        if (samples && byteCount > 0) playChunk(*project, samples, byteCount);
        if (!samples && byteCount == 0) finishPlayback(*project);
    });
    insideAudioCallback = false;
    return kOk;
}

// May be called again whenever callbacks change, as a thread that is already started is left
// alone. drawVideo2 needs no draw thread. The message thread needs a frame callback besides the
// message callback, so a host with only playFinish set is called from the audio callback.
void startCallbackThreads(VirtualVideoObj& project) {
    PreviewState& preview = previewOf(project);
    const HostCallbacks host = preview.callbacks.get();
    if (host.drawVideo && !preview.drawVideoThread.isStarted()) startDrawVideoThread(project);
    if ((host.drawVideo || host.drawVideo2) && host.message && !preview.messageThread.isStarted()) {
        preview.messageThread.start([held = project.shared_from_this()] { ThreadCBMessageFrame(*held); });
    }
}

bool isInsideAudioCallback() {
    return insideAudioCallback;
}

}  // namespace tervyn
