/*
 * Creates media, puts them into scenes, feeds and removes them. A media can be made on its own and
 * attached later, or made and added in one call, which also builds it into a running preview.
 * Removal goes through deleteMedia(), followed by an update of the transitions if a previewing
 * scene has become empty. Calls that need the engine first check that the media is built, since
 * its source exists only then.
 */
#include <optional>

#include "api/build/build.h"
#include "api/build/transitions.h"
#include "api/media/media_edit.h"
#include "api/media/media_info.h"
#include "api/media/media_list.h"
#include "core/log.h"
#include "platform/pixel_size.h"
#include "tervyn/media.h"

using namespace tervyn;

namespace {

// Just under half of the int64_t range: two such durations add up to 2^63 - 2, which does not
// overflow.
constexpr int64_t kEndlessDuration = (int64_t{1} << 62) - 1;

// An unknown type gives no value, and the callers refuse it before they take the lock.
std::optional<ElementKind> streamFormat(int32_t type) {
    switch (type) {
        case QZ_STREAM_RGBA: return ElementKind::Rgba;
        case QZ_STREAM_BGRA: return ElementKind::Bgra;
        case QZ_STREAM_NV12: return ElementKind::Nv12;
        default: return std::nullopt;
    }
}

// A media that a running preview cannot build stays, and is tried again by the next build.
QZMedia* addToScene(Scene& scene, const std::shared_ptr<Media>& media) {
    // Attached first, so the scene that is built next already contains the media.
    attachMedia(scene, media);
    if (scene.project && scene.project->isPreviewing()) {
        // Playback stops before the scene is rebuilt; the end of the outermost edit continues it.
        pauseForEdit(*scene.project);
        buildOneScene(*scene.project, scene);
    }
    return handleOf(*media);
}

// A scene that has lost its last media takes no part in transitions.
int32_t afterRemoval(Scene& scene) {
    // Outside a preview, or while the scene still has media, there is nothing to update.
    return scene.project && scene.project->isPreviewing() && scene.media.empty() ? updateTransitions(*scene.project)
                                                                                 : kOk;
}

}  // namespace

QZMedia* QZSceneCreateMedia(const char* szPath) {
    return guarded([&] {
        const auto media = createFileMedia(szPath);
        return media ? handleOf(*media) : nullptr;
    });
}

QZMedia* QZSceneCreateCameraMedia(int32_t nIndex, const char* szName, int32_t nWidth, int32_t nHeight) {
    QZLogPrint(SdkLogLevel::Debug, "%s nIndex:%d size:%d x %d\n", __func__, nIndex, nWidth, nHeight);
    // A negative index is accepted only with a name to find the camera by, and a name is not
    // needed for an index of 0 or more.
    if ((nIndex < 0 && isEmpty(szName)) || !fits(szName, kPathSize)) return failWithNull(invalidError());
    return guarded([&] {
        const auto media = newMedia(MediaKind::Camera, {});
        media->cameraIndex = nIndex;
        media->cameraName = orEmpty(szName);
        media->width = nWidth;
        media->height = nHeight;
        // The cast avoids an integer division: 1280 x 720 gives about 1.78, not 1. With a height
        // of 0 or less the ratio keeps its initial value.
        if (nHeight > 0) media->aspectRatio = static_cast<double>(nWidth) / nHeight;
        return handleOf(*media);
    });
}

int32_t QZSceneAddMediaHandle(QZScene* hScene, QZMedia* hMedia) {
    return withScene(hScene, [&](Scene& scene) {
        const auto media = findMedia(hMedia);
        if (!media) return invalidError();
        // Adding a media again to its own scene succeeds and changes nothing; one that belongs to
        // another scene is refused, so a media has one scene at most.
        if (media->scene) return media->scene == &scene ? kOk : invalidError();
        // Attaches without building, unlike addToScene(), so this call leaves a running preview as
        // it is.
        attachMedia(scene, media);
        return kOk;
    });
}

QZMedia* QZSceneAddMedia(QZScene* hScene, const char* szPath) {
    return withScene(hScene, [&](Scene& scene) {
        QZLogPrint(SdkLogLevel::Debug, "QZSceneAddMedia hScene:%p szPath:%s\n", address(scene), orEmpty(szPath));
        const auto media = createFileMedia(szPath);
        return media ? addToScene(scene, media) : nullptr;
    });
}

QZMedia* QZSceneAddStream(QZScene* hScene, int32_t nWidth, int32_t nHeight, int32_t nType) {
    const auto format = streamFormat(nType);
    if (!format || !PixelSize{nWidth, nHeight}.isValid()) return failWithNull(invalidError());
    return withScene(hScene, [&](Scene& scene) {
        const auto media = newMedia(MediaKind::Stream, {});
        media->streamFormat = *format;
        media->width = nWidth;
        media->height = nHeight;
        // A stream has no length of its own, so it is given one that does not run out.
        media->duration = kEndlessDuration;
        return addToScene(scene, media);
    });
}

int32_t QZPushMediaStreamData(QZMedia* hMedia, int32_t nWidth, int32_t nHeight, int32_t nType, const uint8_t* pData,
                              int32_t nSize) {
    const auto format = streamFormat(nType);
    if (!format) return invalidError();
    return withMedia(hMedia, [&](Media& media) {
        // Data pushed before the media is built is dropped, and the host gets kOk, so it may start
        // pushing early.
        if (!media.isBuilt()) return kOk;
        return apiPushMediaStreamData(projectOf(media)->slide, media.built.source, nWidth, nHeight, *format, pData,
                                      nSize);
    });
}

int32_t QZGetMediaSnapshot(QZMedia* hMedia, int32_t nWidth, int32_t nHeight, uint8_t* pBuffer) {
    return withMedia(hMedia, [&](Media& media) {
        // Unlike pushed data, a snapshot has no result to offer before the build, so this is a
        // failure.
        if (!media.isBuilt()) return invalidError();
        return apiGetMediaSnapshot(projectOf(media)->slide, media.built.source, nWidth, nHeight, pBuffer);
    });
}

int32_t QZSceneDeleteMedia(QZMedia* hMedia) {
    return withMedia(hMedia, [](Media& media) {
        // Read before the deletion, so that the step after it does not depend on what
        // deleteMedia() leaves in the media. A media without a scene is refused.
        Scene* scene = media.scene;
        const int32_t result = scene ? deleteMedia(media) : invalidError();
        return result < 0 ? result : afterRemoval(*scene);
    });
}

int32_t QZSceneClearMedia(QZScene* hScene) {
    return withScene(hScene, [](Scene& scene) {
        // Each round relies on deleteMedia() taking the first media off the list. A failure ends
        // the loop: those already deleted stay deleted, and the transitions are not updated.
        while (!scene.media.empty()) {
            if (const int32_t result = deleteMedia(*scene.media.front()); result < 0) return result;
        }
        return afterRemoval(scene);
    });
}

int32_t QZSetMediaMaskImg(QZMedia* hMedia, const char* szPath) {
    if (!fits(szPath, kPathSize)) return invalidError();
    // An empty or null path skips this test and removes the mask. A file without a picture is
    // refused before the handle is looked up, and the old mask stays.
    if (!isEmpty(szPath) && !hasPicture(szPath)) return errorCode(ErrorKind::CannotOpen);
    return changePlacement(hMedia, [&](Media& media) { media.maskImage = orEmpty(szPath); });
}

int32_t QZSetMediaMaskVideo(QZMedia* hMedia, const char* szPath) {
    if (!fits(szPath, kPathSize)) return invalidError();
    if (!isEmpty(szPath) && !hasPicture(szPath)) return errorCode(ErrorKind::CannotOpen);
    // Kept apart from the image mask: setting one does not clear the other. The media's placement
    // is updated, not its filter list.
    return changePlacement(hMedia, [&](Media& media) { media.maskVideo = orEmpty(szPath); });
}
