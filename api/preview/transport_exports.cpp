// Playing, pausing and seeking.
#include <algorithm>
#include <cinttypes>

#include "api/build/build.h"
#include "api/preview/live_project.h"
#include "api/project/playback.h"
#include "api/project/playback_state.h"
#include "core/log.h"
#include "platform/clock.h"
#include "tervyn_base/preview.h"
#include "tervyn_base/slide.h"

using namespace tervyn;

namespace {

// The state is set first, because the first frame may arrive before the engine's call has returned.
int32_t play(VirtualVideoObj& project, int32_t (*startEngine)(Slide*)) {
    // Keeps the noting of a playback end from falling between setting the flags and the engine's
    // start.
    const std::scoped_lock lock(previewOf(project).startLock);
    // Done before the flags change, so a failure here needs no rollback.
    if (const int32_t placed = placeReplacedStills(project); placed < 0) return placed;
    const bool wasPaused = project.paused;
    const bool wasPlaying = project.playing;
    setPlaying(project, true);
    const int32_t result = startEngine(project.slide);
    // Only a negative result undoes the flags; zero counts as started.
    if (result < 0) {
        project.paused = wasPaused;
        project.playing = wasPlaying;
    }
    return result;
}

int32_t buildAndPlay(VirtualVideoObj& project) {
    // Playing comes last because it needs the results of the build steps. The first negative
    // result ends the run, and what earlier steps built stays in place. The names serve the log.
    constexpr std::pair<const char*, int32_t (*)(VirtualVideoObj&)> kSteps[] = {
        {"QZBuildTransition", QZBuildTransition},
        {"QZBuildScene", QZBuildScene},
        {"QZBuildAudio", QZBuildAudio},
        {"QZBuildCaptionGroup", buildImageCaptions},
        {"apiPreview", [](VirtualVideoObj& built) { return play(built, apiPreview); }},
    };
    for (const auto& [name, step] : kSteps) {
        if (const int32_t result = step(project); result < 0) {
            QZLogPrint(SdkLogLevel::Debug, "%s obj:%p, %s:%d\n", "QZPreview", &project, name, result);
            return result;
        }
    }
    // Reached only after playback has started, and skipped for an off-screen preview or a window
    // handle that is no longer valid.
    if (isWindow(project.previewWindow)) previewOf(project).windowWatcher.start(project, project.previewWindow);
    QZLogPrint(SdkLogLevel::Debug, "%s obj:%p OUT\n", "QZPreview", &project);
    return kOk;
}

int32_t seek(VirtualVideoObj& project, int64_t time, bool notify) {
    if (const int32_t placed = placeReplacedStills(project); placed < 0) return placed;
    const int32_t result = apiPreviewSeek2(project.slide, time, notify);
    // Requested whatever the seek returned; the caller still gets the engine's result.
    previewOf(project).windowWatcher.requestRefresh();
    return result;
}

// Where a project ends that has not been built yet.
}  // namespace

int32_t QZPreview(QZProject* hVirtualVideo) {
    return withLiveProject(hVirtualVideo, __func__, [](VirtualVideoObj& project) {
        const int32_t status = apiGetSlidePlayStatus(project.slide);
        QZLogPrint(SdkLogLevel::Debug, "%s obj:%p IN nPlaying:%d nSlideStatus:%d\n", "QZPreview", &project,
                   project.playing.load(), status);
        // Both the project's flag and the engine's status must say playing. If the flag is still
        // set but the engine has stopped, the call falls through to a full build instead of
        // returning early.
        if (project.playing && status == kSlidePlaying) return kOk;
        // A paused preview resumes where it stood, without building again.
        if (project.isPreviewing() && status == kSlidePaused) {
            QZLogPrint(SdkLogLevel::Debug, "%s obj:%p apiPrewConintue\n", "QZPreview", &project);
            return play(project, apiPrewConintue);
        }
        return buildAndPlay(project);
    });
}

int32_t QZPreviewPause(QZProject* hVirtualVideo) {
    return withLiveProject(hVirtualVideo, __func__, [](VirtualVideoObj& project) {
        QZLogPrint(SdkLogLevel::Debug, "%s obj:%p nPlaying:%d nPause:%d\n", "QZPreviewPause", &project,
                   project.playing.load(), project.paused.load());
        const int32_t result = apiPrewPause(project.slide);
        // The project counts as not playing even if the engine refused to pause; the result only
        // informs the host.
        setPlaying(project, false);
        QZLogPrint(SdkLogLevel::Debug, "%s out obj:%p\n", "QZPreviewPause", &project);
        return result;
    });
}

int32_t QZPreviewConintue(QZProject* hVirtualVideo) {
    QZLogPrint(SdkLogLevel::Debug, "%s obj:%p\n", __func__, hVirtualVideo);
    return withLiveProject(hVirtualVideo, __func__, [&](VirtualVideoObj& project) {
        int32_t result = play(project, apiPrewConintue);
        // play() has put the flags back and released startLock by now. Both matter: QZPreview
        // decides by those flags, and it may take the same non-recursive mutex again. The nested
        // call also enters withLiveProject() a second time on this thread.
        if (result < 0) result = QZPreview(hVirtualVideo);
        QZLogPrint(SdkLogLevel::Debug, "%s out obj:%p\n", "QZPreviewConintue", &project);
        return result;
    });
}

int32_t QZPreviewStop(QZProject* hVirtualVideo) {
    return withLiveProject(hVirtualVideo, "QZPreviewStopInner", [](VirtualVideoObj& project) {
        // Stopping an idle preview succeeds without calling the engine, so repeated stops do no
        // harm.
        if (!project.isPreviewing()) return kOk;
        const int32_t result = apiStopView(project.slide);
        setPlaying(project, false);
        return result;
    });
}

int32_t QZPreviewSeek(QZProject* hVirtualVideo, int64_t nSeekTime) {
    QZLogPrint(SdkLogLevel::Debug, "%s IN seek_time:%" PRId64 " obj:%p\n", __func__, nSeekTime, hVirtualVideo);
    // Seeks without asking the engine to notify, and leaves the logged seek time and clock as they
    // were.
    return withLiveProject(hVirtualVideo, __func__,
                           [&](VirtualVideoObj& project) { return seek(project, nSeekTime, false); });
}

int32_t QZPreviewSeek2(QZProject* hVirtualVideo, int64_t nSeekTime, int32_t bNotify) {
    QZLogPrint(SdkLogLevel::Info, "%s(%p) IN nSeekTime:%" PRId64 "\n", __func__, hVirtualVideo, nSeekTime);
    return withLiveProject(hVirtualVideo, __func__, [&](VirtualVideoObj& project) {
        // Recorded before the seek, so that anything logged while the engine is still seeking sees
        // the new target and its starting time.
        previewOf(project).lastSeekTime = nSeekTime;
        previewOf(project).lastSeekClockMs = QZGetSystemTimeMs();
        const int32_t result = seek(project, nSeekTime, bNotify != 0);
        if (result <= 0) QZLogPrint(SdkLogLevel::Debug, "%s ERROR! ret:%d\n", "QZPreviewSeek2", result);
        return result;
    });
}

int32_t QZPreviewLock(QZProject* hVirtualVideo, int32_t nLock) {
    QZLogPrint(SdkLogLevel::Debug, "%s obj:%p nLock:%d\n", __func__, hVirtualVideo, nLock);
    return withLiveProject(hVirtualVideo, __func__, [&](VirtualVideoObj& project) {
        // Kept even when there is a render object, because prepareRenderObject reads it for one
        // that is created later. Without that, a lock set before QZPreviewInit would be lost on
        // the render side.
        previewOf(project).lockState = nLock;
        if (const auto object = previewRenderObject(project)) apiOpenGLFreezeFrame(*object, nLock != 0);
        apiPrewFreezeFrame(project.slide, nLock);
        // Only a preview with a window takes this extra lock; off screen, the two freezes above
        // are all that applies.
        if (project.previewWindow) apiPreviewLock(project.slide, nLock);
    });
}

int32_t QZPreviewRefresh(QZProject* hVirtualVideo) {
    QZLogPrint(SdkLogLevel::Debug, "%s obj:0x:%p\n", __func__, hVirtualVideo);
    return withLiveProject(hVirtualVideo, __func__, [](VirtualVideoObj& project) {
        // Stills replaced since the last draw must be in place first, or the refresh would show
        // the old ones.
        if (const int32_t placed = placeReplacedStills(project); placed < 0) return placed;
        apiPrewRefresh(project.slide);
        previewOf(project).windowWatcher.requestRefresh();
        return kOk;
    });
}

int64_t QZGetTotalPlaybackTime(QZProject* hVirtualVideo) {
    return withProject(hVirtualVideo, [](VirtualVideoObj& project) {
        // Text captions reach the engine before anything else is built.
        return std::max(apiGetTotalPlaybackTime(project.slide), recordedEnd(project));
    });
}

int64_t QZGetCurrentPlaybackTime(QZProject* hVirtualVideo) {
    // Hosts ask for every frame, so this does not wait for an edit.
    const auto project = findLiveProject(hVirtualVideo, __func__);
    if (!project) return 0;
    // The slide may be touched only while this use is held and tests true. Otherwise the answer is
    // 0, the same as for a destroyed project, so a host cannot tell that from the start of
    // playback.
    const SlideUse use(*project);
    return use ? apiGetCurrentPlaybackTime(project->slide) : 0;
}
