/*
 * Adds and clears overlays and stickers, which are scenes holding one media made from a file.
 * addLayer finishes the scene before the project receives it, and clearLayers deletes by kind. An
 * overlay is cropped to the whole frame, a sticker is stretched into the host's rectangle.
 */
#include "api/guard.h"
#include "api/media/media_list.h"
#include "api/scene/scene_list.h"
#include "tervyn/scene.h"

using namespace tervyn;

namespace {

QZScene* addLayer(QZProject* handle, SceneKind kind, const char* path, TimeSpan span, DisplayMode mode, QZRect show) {
    // A span of 5 to 5 passes, but 0 to 0 does not, since the end must lie above 0.
    if (span.start < 0 || span.end <= 0 || span.end < span.start) return failWithNull(invalidError());
    return withProject(handle, [&](VirtualVideoObj& project) -> QZScene* {
        auto media = createFileMedia(path);
        // No scene exists yet, so a path that gives no media leaves the project untouched.
        if (!media) return nullptr;
        media->displayMode = mode;
        media->showRect = show;
        auto scene = newScene(kind, span.start, span.end);
        // The media goes in before the scene is added, because adding may build the scene into a
        // preview at once.
        attachMedia(*scene, std::move(media));
        return addOwnScene(project, std::move(scene));
    });
}

int32_t clearLayers(QZProject* handle, SceneKind kind) {
    return withProject(handle, [kind](VirtualVideoObj& project) { return deleteScenes(project, kind); });
}

}  // namespace

QZScene* QZAddOverlay(QZProject* hVirtualVideo, const char* szPath, int64_t nStart, int64_t nEnd) {
    return addLayer(hVirtualVideo, SceneKind::Overlay, szPath, {nStart, nEnd}, DisplayMode::Crop, kWholeRect);
}

int32_t QZClearOverlay(QZProject* hVirtualVideo) {
    return clearLayers(hVirtualVideo, SceneKind::Overlay);
}

QZScene* QZAddSticker(QZProject* hVirtualVideo, const char* szPath, int64_t nStart, int64_t nEnd, QZRect* rtShow) {
    if (!isRect(rtShow)) return failWithNull(invalidError());
    // An edge at or below 0 becomes the full extent, so {0, 0, 0, 0} turns into {0, 0, 1, 1}. The
    // host's own rectangle is changed, not a copy.
    if (rtShow->right <= 0) rtShow->right = 1;
    if (rtShow->bottom <= 0) rtShow->bottom = 1;
    return addLayer(hVirtualVideo, SceneKind::Sticker, szPath, {nStart, nEnd}, DisplayMode::Stretch, *rtShow);
}

int32_t QZClearSticker(QZProject* hVirtualVideo) {
    return clearLayers(hVirtualVideo, SceneKind::Sticker);
}

// The kind is not checked, so any scene gives its first media, or null if it has none.
QZMedia* QZGetStickerMedia(QZScene* hScene) {
    return withScene(hScene,
                     [](Scene& scene) { return scene.media.empty() ? nullptr : handleOf(*scene.firstMedia()); });
}
