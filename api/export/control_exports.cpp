#include <algorithm>
#include <cinttypes>
#include <iterator>
#include <span>

#include "api/build/build.h"
#include "api/captions/caption_edit.h"
#include "api/export/audio_format_scope.h"
#include "api/export/error_notice.h"
#include "api/export/export_renderer.h"
#include "api/guard.h"
#include "captions/pictures/frame_set.h"
#include "core/log.h"
#include "pipeline/threads/render_waits.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "tervyn/export.h"
#include "tervyn_base/export.h"
#include "tervyn_base/image.h"

using namespace tervyn;

namespace {

constexpr int32_t kStepsPerPercent = kProgressComplete / 100;

struct BuildStep {
    const char* name;
    int32_t (*run)(VirtualVideoObj&);
    bool picturesOnly;
};

int32_t buildScenes(VirtualVideoObj& project) {
    return project.audioOnlyOutput ? buildSceneSounds(project) : QZBuildScene(project);
}

// The error callback is not told when one of these fails.
constexpr BuildStep kFirstSteps[] = {
    {"ThreadOpenglEditRender", startExportRenderer, true},
    {"QZBuildTransition", QZBuildTransition, true},
};

constexpr BuildStep kBuildSteps[] = {
    {"QZBuildScene", buildScenes, false},
    {"pCaptionList", buildImageCaptions, true},
    {"QZBuildAudio", buildAllAudio, false},
};

int32_t runSteps(VirtualVideoObj& project, std::span<const BuildStep> steps) {
    for (const BuildStep& step : steps) {
        if (step.picturesOnly && project.audioOnlyOutput) continue;
        QZLogPrint(SdkLogLevel::Debug, "QZEditMedia %s 1\n", step.name);
        const int32_t result = step.run(project);
        QZLogPrint(SdkLogLevel::Debug, "QZEditMedia %s 2\n", step.name);
        if (result < 0) return result;
    }
    return kOk;
}

// The files that the library reads itself as it draws, which the engine does not know of: the pictures of captions
// and the textures of masks. Both are read again when they change.
std::vector<std::string> drawnPictures(VirtualVideoObj& project) {
    std::vector<std::string> files;
    captionsOf(project).forEach([&](const std::shared_ptr<Caption>& caption) {
        std::ranges::copy(captionPictureFiles(*caption), std::back_inserter(files));
    });
    for (const auto* scenes : {&project.scenes, &project.imageCaptions}) {
        for (const auto& scene : *scenes) {
            for (const auto& media : scene->media) {
                if (media->effects.mask) files.push_back(media->effects.mask->texturePath);
            }
        }
    }
    return files;
}

// The engine refuses an output that is one of the files that it reads; this does the same for the others, which would
// show the project's own output from then on.
int32_t refuseToReplaceDrawnPictures(VirtualVideoObj& project) {
    const auto isOutput = [&](const std::string& file) { return isSameFile(project.outputPath, file); };
    if (!std::ranges::any_of(drawnPictures(project), isOutput)) return kOk;
    QZLogPrint(SdkLogLevel::Error, "QZEditMedia %s is a picture that the project draws\n", project.outputPath.c_str());
    return errorCode(ErrorKind::CannotCreateOutput);
}

// Failures that fewer threads, no profile and no image cache may cure. The others would fail again the same way, and
// the retry would only have changed the settings of later exports.
bool mayPassWithFewerResources(int32_t failure) {
    const ErrorKind kind = errorKind(failure);
    return kind == ErrorKind::OutOfMemory || kind == ErrorKind::StepFailed || kind == ErrorKind::VideoEncoderRefused;
}

int32_t retryWithFewerResources(VirtualVideoObj& project) {
    QZImageCacheClear();
    project.imageCacheOff = true;
    apiSetTasksThreads(project.slide, 1);
    apiSetVideoProfile(project.slide, "");
    return apiEditMedia(project.slide);
}

int32_t startExport(VirtualVideoObj& project) {
    const int64_t startMs = QZGetSystemTimeMs();
    if (const int32_t result = runSteps(project, kBuildSteps); result < 0) return result;
    const AudioFormatScope format(project, exportOf(project).audioFormat);
    apiSetOptimizeForNet(project.slide);
    const int32_t result = apiEditMedia(project.slide);
    QZLogPrint(SdkLogLevel::Debug, "QZEditMedia OUT! ret:%d time:%" PRId64 "\n", result, QZGetSystemTimeMs() - startMs);
    return mayPassWithFewerResources(result) ? retryWithFewerResources(project) : result;
}

// These wait for the frame being drawn, or are polled all the time, so they do without the edit lock.
int32_t askSlide(QZProject* handle, int32_t (*call)(Slide*)) {
    return guarded([&] {
        const auto project = findProject(handle);
        if (!project) return invalidError();
        const SlideUse use(*project);
        return use ? call(project->slide) : invalidError();
    });
}

int32_t controlExport(QZProject* handle, const char* name, int32_t (*call)(Slide*)) {
    QZLogPrint(SdkLogLevel::Debug, "%s obj:%p\n", name, handle);
    const int32_t result = askSlide(handle, call);
    QZLogPrint(SdkLogLevel::Debug, "%s obj:%p OUT! ret:%d\n", name, handle, result);
    return result;
}

}  // namespace

int32_t QZEditMedia(QZProject* hVirtualVideo) {
    QZLogPrint(SdkLogLevel::Debug, "QZEditMedia obj:%p", hVirtualVideo);
    QZErrorCallback callback = nullptr;
    std::optional<ErrorNotice> notice;
    const int32_t result = withProject(hVirtualVideo, [&](VirtualVideoObj& project) {
        // A second export would rebuild the slide under the first.
        if (apiEditMediaIsRunning(project.slide) != 0) return invalidError();
        callback = project.errorCallback;
        if (const int32_t refused = refuseToReplaceDrawnPictures(project); refused < 0) {
            notice = errorNoticeFor(project, refused);
            return refused;
        }
        project.previewBuilt = false;
        if (const int32_t prepared = runSteps(project, kFirstSteps); prepared < 0) return prepared;
        const int32_t started = guarded([&] { return startExport(project); });
        if (started < 0) notice = errorNoticeFor(project, started);
        return started;
    });
    // The lock is released by now, so the host may even destroy the project in its callback.
    if (callback && notice) callback(notice->code, notice->path.empty() ? nullptr : notice->path.c_str());
    return result;
}

int32_t QZEditMediaPause(QZProject* hVirtualVideo) {
    return controlExport(hVirtualVideo, __func__, apiEditMediaPause);
}

int32_t QZEditMediaContinue(QZProject* hVirtualVideo) {
    return controlExport(hVirtualVideo, __func__, apiEditMediaContinue);
}

int32_t QZEditStop(QZProject* hVirtualVideo) {
    QZLogPrint(SdkLogLevel::Debug, "QZEditStop obj:%p", hVirtualVideo);
    const int32_t result = guarded([&] {
        // A stop waits for the frame being drawn, which neither that frame's callbacks nor those it waits for can.
        const auto project = findProject(hVirtualVideo);
        const RenderThreadWait wait{project ? &exportOf(*project).renderThread : nullptr};
        return wait ? askSlide(hVirtualVideo, apiStopEdit) : invalidError();
    });
    QZLogPrint(SdkLogLevel::Debug, "QZEditStop OUT obj:%p", hVirtualVideo);
    return result;
}

// A negative progress is the code of the failure, whole.
int32_t QZEditProgress(QZProject* hVirtualVideo) {
    const int32_t progress = askSlide(hVirtualVideo, apiEditProgress);
    return progress < 0 ? progress : progress / kStepsPerPercent;
}

double QZEditProgressEx(QZProject* hVirtualVideo) {
    const int32_t progress = askSlide(hVirtualVideo, apiEditProgress);
    return progress < 0 ? progress : static_cast<double>(progress) / kStepsPerPercent;
}
