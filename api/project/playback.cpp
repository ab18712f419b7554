/*
 * Makes a project's playback state on first use, connects render objects to it, and stops playback
 * in steps. The steps follow the path of a frame: the engine stops sending, the render threads
 * end, and then the threads that call the host are finished. Stopping in that order keeps a later
 * stage from being fed while it closes.
 */
#include "api/project/playback.h"

#include "api/preview/host_callbacks.h"
#include "api/project/playback_state.h"
#include "captions/caption_list.h"
#include "core/log.h"
#include "pipeline/threads/render_object.h"
#include "render/context/opengl_ctx.h"
#include "tervyn_base/export.h"
#include "tervyn_base/preview.h"
#include "tervyn_base/slide.h"

namespace tervyn {
namespace {

constexpr std::chrono::milliseconds kCallbackGrace(200);

// The threads are finished one after the other, the second even when the first timed out. A
// timeout of 200 ms can thus take 400 ms in all.
bool finishCallbackThreads(VirtualVideoObj& project, std::optional<std::chrono::milliseconds> timeout,
                           const char* caller) {
    PreviewState& preview = previewOf(project);
    const bool drawVideoOver = preview.drawVideoThread.finish(timeout);
    QZLogPrint(SdkLogLevel::Debug, "%s(%p) nCBVideoFrameThreadOver:%d nCBDrawVideoTimeOut:%d\n", caller, &project,
               drawVideoOver, !drawVideoOver);
    const bool messageOver = preview.messageThread.finish(timeout);
    QZLogPrint(SdkLogLevel::Debug, "%s(%p) nCBMessageThreadOver:%d nCBMessageTimeOut:%d \n", caller, &project,
               messageOver, !messageOver);
    return drawVideoOver && messageOver;
}

void stopPreviewRenderThread(VirtualVideoObj& project) {
    constexpr const char* kLine = "%s(%p) apiOpenGLlDestroyWindows hOpenglPreview:%p %s \n";
    RenderThread& thread = previewOf(project).renderThread;
    // Kept as a mere address for the log; the object may be gone after stop().
    const void* object = thread.object().get();
    if (!object) return;
    QZLogPrint(SdkLogLevel::Debug, kLine, "QZVirtualVideoDestoryInner", &project, object, "start");
    thread.stop();
    QZLogPrint(SdkLogLevel::Debug, kLine, "QZVirtualVideoDestoryInner", &project, object, "end");
}

}  // namespace

PlaybackState& playbackOf(VirtualVideoObj& project) {
    // Threads may race to be first, and one of them makes the state while the others wait. The
    // constructor of CaptionList must not call playbackOf for this project, since a nested call on
    // the same flag would deadlock.
    std::call_once(project.playbackMade, [&] {
        project.playback = std::make_shared<PlaybackState>();
        project.playback->captions = std::make_shared<CaptionList>(project);
    });
    return *project.playback;
}

// The new flag is set before the old one is cleared, so for a moment both are true.
void setPlaying(VirtualVideoObj& project, bool playing) {
    (playing ? project.playing : project.paused) = true;
    (playing ? project.paused : project.playing) = false;
}

void attachRenderObject(VirtualVideoObj& project, OpenglCtx& object) {
    object.captions = playbackOf(project).captions;
    object.doodles = playbackOf(project).doodles;
    // The lookup refers to the project's levels and does not copy them, so the project must
    // outlive its use.
    apiOpenGLSetLevelLookup(object, [&levels = project.levels](int32_t level) { return levels.nextUsedLevel(level); });
}

void publishLayerLimits(const VirtualVideoObj& project, OpenglCtx& object) {
    apiOpenGLSetLayerLimits(object, project.highestLevel, project.layerOrderCounter);
}

std::shared_ptr<OpenglCtx> previewRenderObject(VirtualVideoObj& project) {
    return previewOf(project).renderThread.object();
}

// Gives none, one or two objects. The returned references keep them alive while the caller works
// with them, even if a render thread ends meanwhile.
std::vector<std::shared_ptr<OpenglCtx>> renderObjects(VirtualVideoObj& project) {
    std::vector objects{previewRenderObject(project), exportOf(project).renderThread.object()};
    std::erase(objects, nullptr);
    return objects;
}

bool hasExportRenderThread(VirtualVideoObj& project) {
    return exportOf(project).renderThread.isStarted();
}

bool QZCheckEventTimeOut(VirtualVideoObj& project) {
    PreviewState& preview = previewOf(project);
    // On one of these threads a wait would be for the caller itself, so the answer is given
    // without stopping anything.
    if (isInsideAudioCallback() || preview.renderThread.isCurrentThread() ||
        exportOf(project).renderThread.isCurrentThread()) {
        return true;
    }
    if (!preview.drawVideoThread.isStarted() && !preview.messageThread.isStarted()) return false;
    // The view is stopped before the wait, so that it does not feed the callbacks that are to run
    // out.
    apiStopView(project.slide);
    return !finishCallbackThreads(project, kCallbackGrace, __func__);
}

void stopFrames(VirtualVideoObj& project) {
    // The watcher goes first, because its thread refreshes the slide that the next calls stop.
    // stop() joins that thread, so this must not run on it.
    previewOf(project).windowWatcher.stop();
    apiStopView(project.slide);
    apiStopEdit(project.slide);
    apiStopSnapshot(project.slide);
    apiSetPreviewCallback(project.slide, nullptr, nullptr, nullptr);
}

// The lock at the end is free again on return. That is enough, because a SlideUse made later finds
// `exiting` set and reports false.
void stopRendering(VirtualVideoObj& project) {
    PlaybackState& state = playbackOf(project);
    stopFrames(project);
    stopPreviewRenderThread(project);
    state.exporting.renderThread.stop();
    // Waits for the snapshots of other threads, which fail now that nothing draws.
    const std::scoped_lock lastUser(state.slideUsers);
}

void stopDrawing(VirtualVideoObj& project) {
    for (const std::shared_ptr<OpenglCtx>& object : renderObjects(project)) apiOpenGLStopDrawing(*object);
}

bool stopHostCallbacks(VirtualVideoObj& project, std::optional<std::chrono::milliseconds> timeout) {
    constexpr const char* kCaller = "QZVirtualVideoDestoryInner";
    // The old device is dropped at the end of this statement, so the project lets go of it before
    // waiting for the callback threads.
    previewOf(project).audioDevice.exchange(nullptr);
    QZLogPrint(SdkLogLevel::Debug, "%s(%p) hAudioDecive over \n", kCaller, &project);
    return finishCallbackThreads(project, timeout, kCaller);
}

}  // namespace tervyn
