/*
 * Stores a transition in a scene, or clears it, and passes the change on to a running preview.
 * QZSetSceneTransition picks the picture or the shader setter by the file's extension; both end in
 * setTransition, which writes scene.transition inside withScene. A project that is not previewing
 * gets no update: the new values just stay in the scene. Setting the mode stores it without an
 * update even during a preview, so a host sets the mode first and the file after it.
 */
#include "api/build/transitions.h"
#include "api/guard.h"
#include "core/log.h"
#include "core/numeric.h"
#include "platform/files.h"
#include "tervyn/transition.h"

using namespace tervyn;

namespace {

// A scene without a project, or whose project is not previewing, counts as success: there is
// nothing to refresh.
int32_t applyTransitions(Scene& scene) {
    return scene.project && scene.project->isPreviewing() ? updateTransitions(*scene.project) : kOk;
}

int32_t setTransition(QZScene* handle, TransitionType type, const char* path, int64_t duration) {
    if (!fits(path, kPathSize)) return invalidError();
    return withScene(handle, [&](Scene& scene) {
        // A missing file is told apart from a bad argument: it gives CannotOpen and a warning,
        // while a folder gives the invalid-argument error.
        if (!apiIsFileExist(path)) {
            QZLogPrint(
                SdkLogLevel::Warning, "%s(%p) no file!\n",
                type == TransitionType::Shader ? "QZSetSceneTransitionWithShader" : "QZSetSceneTransitionWithGrayImage",
                static_cast<void*>(scene.project.get()));
            return errorCode(ErrorKind::CannotOpen);
        }
        // A package's folder is no transition: its file is.
        if (folderExists(path)) return invalidError();
        // A file needs a mode to show in, so None becomes Centered here. A mode that the host set
        // earlier, such as Overlap, is kept.
        const TransitionMode mode = scene.transition.mode;
        scene.transition = {mode == TransitionMode::None ? TransitionMode::Centered : mode, type, boundedTime(duration),
                            path};
        // The scene keeps the new transition even if this update fails.
        return applyTransitions(scene);
    });
}

bool isGrayImage(const char* path) {
    // QZSetSceneTransition asks this before it has checked its path, so a null path must be
    // bearable here.
    const std::string extension = fileExtension(orEmpty(path));
    return extension == ".jpg" || extension == ".jpeg" || extension == ".bmp" || extension == ".png";
}

// A transition file whose format is not known.
bool isDivu(const char* path) {
    return fileExtension(path) == ".divu";
}

}  // namespace

int32_t QZSetSceneTransitionMode(QZProject* hVirtualVideo, QZScene* hScene, int32_t nMode) {
    QZLogPrint(SdkLogLevel::Debug, "%s hScene:%p mode: %d \n", __func__, static_cast<void*>(hScene), nMode);
    if (!hVirtualVideo || !hScene) return kOk;
    return withScene(hScene, [&](Scene& scene) { scene.transition.mode = static_cast<TransitionMode>(nMode); });
}

int32_t QZSetSceneTransitionWithGrayImage(QZProject* hVirtualVideo, QZScene* hScene, const char* szPath,
                                          int64_t nDuration) {
    if (!hVirtualVideo || !hScene) return kOk;
    if (isEmpty(szPath)) return invalidError();
    return guarded([&] {
        // Only a file that exists is refused for its extension. A missing one goes on to
        // setTransition, which logs it and answers CannotOpen.
        if (apiIsFileExist(szPath) && !isGrayImage(szPath)) return invalidError();
        return setTransition(hScene, TransitionType::GrayImage, szPath, nDuration);
    });
}

int32_t QZSetSceneTransitionWithShader(QZProject*, QZScene* hScene, const char* szPath, int64_t nDuration) {
    if (!hScene || isEmpty(szPath) || nDuration < 1) return invalidError();
    return guarded([&] {
        return isDivu(szPath) ? invalidError() : setTransition(hScene, TransitionType::Shader, szPath, nDuration);
    });
}

int32_t QZSetSceneTransition(QZProject* hVirtualVideo, QZScene* hScene, const char* szPath, int64_t nDuration) {
    const void* scene = hScene;
    // The name is captured because __func__ inside the lambda would name the lambda's own call
    // operator.
    return guarded([&, name = __func__] {
        const auto project = findProject(hVirtualVideo);
        if (!project) return invalidError();
        QZLogPrint(SdkLogLevel::Info, "%s(%p) hScene:%p nPlaying:%d nPause:%d szPath:%s\n", name, address(*project),
                   scene, project->playing.load(), project->paused.load(), szPath ? szPath : "null");

        // "fade.png" goes to the picture setter, "overlap/config.json" to the shader one, which
        // also refuses durations below 1.
        const auto set = isGrayImage(szPath) ? QZSetSceneTransitionWithGrayImage : QZSetSceneTransitionWithShader;
        const int32_t result = set(hVirtualVideo, hScene, szPath, nDuration);
        if (result < 0) {
            QZLogPrint(SdkLogLevel::Error, "%s(%p) hScene:%p failed! ret:%d\n", name, address(*project), scene, result);
        } else {
            QZLogPrint(SdkLogLevel::Info, "%s(%p) hScene:%p ret:%d\n", name, address(*project), scene, result);
        }
        return result;
    });
}

int32_t QZDeleteSceneTransition(QZProject* hVirtualVideo, QZScene* hScene) {
    if (!findProject(hVirtualVideo)) return invalidError();
    return withScene(hScene, [&, name = __func__](Scene& scene) {
        // Scenes that were laid out to overlap still do, so that mode outlives the transition.
        const bool overlaps = scene.transition.mode == TransitionMode::Overlap;
        // The assignment replaces the whole transition, so type, duration and path fall back to
        // their defaults along with the mode.
        scene.transition = {.mode = overlaps ? TransitionMode::Overlap : TransitionMode::None};
        const int32_t result = applyTransitions(scene);
        if (result < 0) {
            QZLogPrint(SdkLogLevel::Error, "%s(%p) hScene:%p failed! ret:%d\n", name, static_cast<void*>(hVirtualVideo),
                       address(scene), result);
        }
        return result;
    });
}
