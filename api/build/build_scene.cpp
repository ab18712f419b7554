#include <chrono>

#include "api/build/backgrounds.h"
#include "api/build/build.h"
#include "api/build/engine_calls.h"
#include "api/build/sound_track.h"
#include "api/build/stacking.h"
#include "api/build/transitions.h"
#include "api/media/media_info.h"
#include "core/log.h"

namespace tervyn {
namespace {

int32_t buildSoundTracks(VirtualVideoObj& project, Scene& scene) {
    if (scene.kind == SceneKind::Overlay) return kOk;
    for (const auto& media : scene.media) {
        if (const int32_t result = buildSoundTrack(project, scene, *media); result < 0) return result;
    }
    return updateSoundEdges(scene);
}

// Whether a still of the project has been replaced at its path since it was described. Each such still is marked to be
// placed again by the next build, which every build also does by itself.
bool followReplacedStills(VirtualVideoObj& project) {
    bool replaced = false;
    for (const auto* scenes : {&project.scenes, &project.imageCaptions}) {
        for (const auto& scene : *scenes) {
            for (const auto& media : scene->media) replaced |= followReplacedStill(*media);
            if (Media* background = scene->background.imageMedia.get()) replaced |= followReplacedStill(*background);
        }
    }
    return replaced;
}

int32_t buildPictures(VirtualVideoObj& project, Scene& scene) {
    if (const int32_t result = ensureSceneGroup(project, scene); result < 0) return result;
    if (scene.kind == SceneKind::Normal) return QZBuildSceneBackground(project, scene);
    for (const auto& media : scene.media) {
        if (const int32_t result = placeMedia(project, scene, *media); result < 0) return result;
    }
    return kOk;
}

int32_t buildGroup(VirtualVideoObj& project, Scene& scene) {
    switch (scene.kind) {
        case SceneKind::Overlay:
        case SceneKind::Sticker: return QZAddOverlayGroup(project, scene);
        case SceneKind::ImageCaption: return QZBuildCaptionGroup(project, scene);
        default: return QZAddNormalGroup(project, scene);
    }
}

}  // namespace

int32_t QZAddNormalGroup(VirtualVideoObj& project, Scene& scene) {
    QZLogPrint(SdkLogLevel::Debug, "%s(%p) IN pScene:%p\n ", __func__, address(project), address(scene));
    const auto began = std::chrono::steady_clock::now();
    if (scene.media.empty() && !scene.group) return kOk;

    if (const int32_t result = buildPictures(project, scene); result < 0) return result;
    if (const int32_t result = buildSoundTracks(project, scene); result < 0) return result;

    const long long elapsedMs = (std::chrono::steady_clock::now() - began) / std::chrono::milliseconds(1);
    QZLogPrint(SdkLogLevel::Debug, "%s(%p) OUT pScene:%p time:%lld\n ", __func__, address(project), address(scene),
               elapsedMs);
    return kOk;
}

int32_t QZAddOverlayGroup(VirtualVideoObj& project, Scene& scene) {
    Media* media = scene.firstMedia();
    if (!media) return kOk;
    QZLogPrint(SdkLogLevel::Debug, "QZAddOverlayGroup IN");

    if (const int32_t result = ensureSceneGroup(project, scene); result < 0) {
        QZLogPrint(SdkLogLevel::Debug, "QZAddOverlayGroup apiCreateSlideGroup failed");
        return result;
    }
    if (const int32_t result = placeMedia(project, scene, *media); result < 0) {
        QZLogPrint(SdkLogLevel::Debug, "QZAddOverlayGroup QZBuildGroupElement failed");
        return result;
    }
    const int32_t result = buildSoundTracks(project, scene);
    QZLogPrint(SdkLogLevel::Debug, "QZAddOverlayGroup OUT");
    return result;
}

int32_t QZBuildScene(VirtualVideoObj& project) {
    using enum SceneKind;
    for (const SceneKind kind : {Normal, PictureInPicture, Effect, Overlay, Sticker}) {
        for (const auto& scene : project.scenes) {
            if (scene->kind != kind) continue;
            if (const int32_t result = buildGroup(project, *scene); result < 0) return result;
        }
    }
    return wireTransitions(project);
}

int32_t buildAllPictures(VirtualVideoObj& project) {
    QZBuildTransition(project);
    const int32_t result = QZBuildScene(project);
    return result < 0 ? result : buildImageCaptions(project);
}

int32_t placeReplacedStills(VirtualVideoObj& project) {
    return project.previewBuilt && followReplacedStills(project) ? buildAllPictures(project) : kOk;
}

int32_t buildSceneSounds(VirtualVideoObj& project) {
    QZBuildTransition(project);
    for (const auto& scene : project.scenes) {
        if (const int32_t result = buildSoundTracks(project, *scene); result < 0) return result;
    }
    return kOk;
}

int32_t buildOneScene(VirtualVideoObj& project, Scene& scene) {
    const bool onMainTrack = scene.kind == SceneKind::Normal;
    if (onMainTrack) QZBuildTransition(project);
    const int32_t result = buildGroup(project, scene);
    if (result < 0) return result;
    return firstFailure({onMainTrack ? wireTransitions(project) : kOk, followProjectEnd(project)});
}

int32_t unbuildScene(VirtualVideoObj& project, Scene& scene) {
    for (const auto& media : scene.media) {
        if (const int32_t result = unbuildMedia(project, scene, *media); result < 0) return result;
    }
    return firstFailure({QZClearSceneTransition(project, scene, Side::Incoming),
                         QZClearSceneTransition(project, scene, Side::Outgoing), dropBackgroundImage(project, scene),
                         removeGroup(project, scene.group)});
}

}  // namespace tervyn
