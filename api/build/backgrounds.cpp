#include "api/build/backgrounds.h"

#include "api/build/build.h"
#include "api/build/engine_calls.h"
#include "api/build/placement.h"
#include "api/media/media_info.h"
#include "core/log.h"
#include "effects/media_filters.h"
#include "platform/files.h"

namespace tervyn {
namespace {

constexpr uint32_t kColorChannels = 0xFFFFFF00;

int32_t buildBlur(VirtualVideoObj& project, const GroupEditor& group, Media& media, TimeSpan span) {
    const PixelRect clip = blurBackgroundClip(media, project.renderSize());
    const ElementMoveParam placement{.clipStart = clip,
                                     .clipEnd = clip,
                                     .displayStart = inPixels(kWholeRect, project.renderSize()),
                                     .alphaMode = alphaModeOf(media)};
    PlacedSource& blur = media.built.blurBackground;
    if (blur.element) return firstFailure({group.move(blur.element, placement), group.retime(blur, span)});

    if (!blur.source) blur.source = apiDumpMediaSource(project.slide, media.built.source);
    if (!blur.source) return invalidError();
    return firstFailure(
        {group.add(blur.element, blur.source, timelineOver(span), placement), nkQZMediaApplyFilter(&project, &media)});
}

int32_t buildColor(VirtualVideoObj& project, const GroupEditor& group, Media& media, TimeSpan span) {
    PlacedSource& color = media.built.colorBackground;
    const uint32_t rgb = media.backgroundColor;
    if (color.element && media.built.backgroundColor == rgb) return group.retime(color, span);
    if (const int32_t result = group.removeWithSource(color); result < 0) return result;

    const uint8_t bgra[] = {static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb >> 16),
                            static_cast<uint8_t>(rgb >> 24), 0xFF};
    color.source = apiAddMediaSource2(project.slide, 1, 1, ElementKind::Bgra, sizeof(bgra), bgra);
    if (!color.source) return errorCode(ErrorKind::OutOfMemory);
    media.built.backgroundColor = rgb;
    return group.add(color.element, color.source, timelineOver(span), {.alphaMode = kAlphaModeOpaque});
}

void adoptBackgroundMode(const SceneBackground& background, Media& media) {
    if (background.type == BackgroundType::Blur) {
        media.displayMode = DisplayMode::FitOverBlur;
        media.backgroundBlur = background.blur;
    } else if (background.type != BackgroundType::None || background.previousType != BackgroundType::None) {
        media.displayMode = DisplayMode::Fit;
    }
}

// The setter took a picture; one that has gone since is left out rather than failing every frame.
int32_t leaveOutBackgroundImage(VirtualVideoObj& project, Scene& scene) {
    QZLogPrint(SdkLogLevel::Warning, "%s(%p) pScene:%p %s cannot be read and is left out\n", "QZBuildSceneBackground",
               address(project), address(scene), scene.background.imagePath.c_str());
    return dropBackgroundImage(project, scene);
}

int32_t buildBackgroundImage(VirtualVideoObj& project, Scene& scene) {
    SceneBackground& background = scene.background;
    if (!fileExists(background.imagePath)) return leaveOutBackgroundImage(project, scene);
    if (!background.imageMedia) {
        const auto source = describeSource(background.imagePath);
        if (!source) return leaveOutBackgroundImage(project, scene);
        background.imageMedia = std::make_unique<Media>();
        adoptSource(*background.imageMedia, *source);
        background.imageMedia->path = background.imagePath;
        background.imageMedia->displayMode = DisplayMode::Crop;
    }
    background.imageMedia->placementChanged = true;
    return QZBuildGroupElement(project, scene, *background.imageMedia, 0, 0);
}

}  // namespace

int32_t buildMediaBackground(VirtualVideoObj& project, Scene& scene, Media& media, TimeSpan span) {
    const GroupEditor group(project, scene.group);
    const bool normal = scene.kind == SceneKind::Normal;
    const bool blurred = normal && media.displayMode == DisplayMode::FitOverBlur;
    const bool colored = normal && media.displayMode == DisplayMode::Fit && (media.backgroundColor & kColorChannels);
    return firstFailure({
        blurred ? buildBlur(project, group, media, span) : group.remove(media.built.blurBackground.element),
        colored ? buildColor(project, group, media, span) : group.removeWithSource(media.built.colorBackground),
    });
}

int32_t dropBackgroundImage(VirtualVideoObj& project, Scene& scene) {
    auto& image = scene.background.imageMedia;
    const int32_t result = image ? unbuildMedia(project, scene, *image) : kOk;
    if (result > 0) image.reset();
    return result;
}

int32_t QZBuildSceneBackground(VirtualVideoObj& project, Scene& scene) {
    QZLogPrint(SdkLogLevel::Debug, "%s(%p) IN pScene:%p\n", __func__, address(project), address(scene));
    if (!scene.group) return kOk;

    SceneBackground& background = scene.background;
    const bool hasImage = background.type == BackgroundType::Image;
    if (background.imageMedia && (!hasImage || background.imageMedia->path != background.imagePath)) {
        if (const int32_t result = dropBackgroundImage(project, scene); result < 0) return result;
    }
    for (const auto& media : scene.media) {
        const DisplayMode mode = media->displayMode;
        adoptBackgroundMode(background, *media);
        if (media->displayMode != mode) media->markPlacementChanged();
        if (const int32_t result = placeMedia(project, scene, *media); result < 0) return result;
    }
    // A removed background resets the display modes once; modes that are set later stay.
    background.previousType = background.type;

    if (const int32_t result = hasImage ? buildBackgroundImage(project, scene) : kOk; result < 0) return result;
    QZLogPrint(SdkLogLevel::Debug, "%s(%p) OUT pScene:%p\n", __func__, address(project), address(scene));
    return kOk;
}

}  // namespace tervyn
