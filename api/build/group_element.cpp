/*
 * Brings one media of a scene into its engine group and keeps it current. QZBuildGroupElement
 * builds the source, stops if the span and the change flags show nothing new, and otherwise builds
 * background and picture, stacks the elements and applies visibility. buildPicture chooses between
 * a tree, entrance elements and one plain element. placeMedia finds the span itself and also takes
 * image captions, while unbuildMedia takes a media down again.
 */
#include <algorithm>

#include "api/build/backgrounds.h"
#include "api/build/build.h"
#include "api/build/engine_calls.h"
#include "api/build/entrance.h"
#include "api/build/media_source.h"
#include "api/build/spans.h"
#include "api/build/stacking.h"
#include "api/build/trees.h"
#include "api/media/media_info.h"
#include "core/log.h"
#include "core/numeric.h"
#include "platform/text.h"

namespace tervyn {
namespace {

constexpr char kBuilder[] = "QZBuildGroupElement";

bool isUpToDate(const Media& media, TimeSpan span) {
    const MediaHandles& built = media.built;
    return (built.element || built.tree) && built.span == span && !media.placementChanged && !media.entranceChanged;
}

void logPlacement(const VirtualVideoObj& project, const Media& media, const MediaPlacement& placement) {
    const QZRect& show = media.showRect;
    const auto& [display, clip] = placement;
    QZLogPrint(SdkLogLevel::Debug, "%s(%p) pMedia:%p rtShow: %.1f %.1f %.1f %.1f\n", kBuilder, address(project),
               address(media), show.left, show.top, show.right, show.bottom);
    QZLogPrint(SdkLogLevel::Debug,
               "%s(%p) pMedia:%p rt_start: %.1f %.1f %.1f %.1f rt_clip_start: %.1f %.1f %.1f %.1f\n", kBuilder,
               address(project), address(media), display.left, display.top, display.right, display.bottom, clip.left,
               clip.top, clip.right, clip.bottom);
}

int32_t buildMainElement(VirtualVideoObj& project, Scene& scene, Media& media, const MediaPlacement& placement,
                         TimeSpan span) {
    GrayImageParam mask{.markers = {kMaskImageMarker, kMaskImageMarker}};
    setFieldText(mask.path, media.maskImage);
    // Opacity becomes a transparency in percent: 0.25 gives 75, and an opacity above 1 is held at
    // 0. The start and end angles are equal, so the element is turned but does not spin.
    const ElementMoveParam block{
        .grayImage = media.maskImage.empty() ? nullptr : &mask,
        .clipStart = placement.clip,
        .displayStart = placement.display,
        .rotationStart = media.animationAngle,
        .rotationEnd = media.animationAngle,
        .rotationCentreX = 0.5f,
        .rotationCentreY = 0.5f,
        .transparency = std::clamp(truncated<int32_t>((1 - media.opacity) * 100), 0, 100),
        .fadeIn = media.viewFades.in,
        .fadeOut = media.viewFades.out,
        .fadeInAmount = kFullFade,
        .fadeOutAmount = kFullFade,
        .alphaMode = alphaModeOf(media),
    };

    const GroupEditor group(project, scene.group);
    MediaHandles& built = media.built;
    // For an element that exists, move sets the placement but takes no span, so a changed span
    // needs retime as well.
    if (!built.element) return group.add(built.element, built.source, timelineOver(span), block);
    return firstFailure({group.move(built.element, block),
                         built.span == span ? kOk : group.retime({built.source, built.element}, span)});
}

// A media shows in one of three ways; what is left of the other two goes.
int32_t buildPicture(VirtualVideoObj& project, Scene& scene, Media& media, const MediaPlacement& placement,
                     TimeSpan span) {
    if (needsTree(scene, media)) {
        // The plain elements go only once the tree stands, so a tree that fails leaves them in
        // place.
        const int32_t result = buildTree(project, scene, media, placement, span);
        return result < 0 ? result : removePictureElements(project, scene, media);
    }
    if (const int32_t result = removeTree(project, media); result < 0) return result;
    if (media.entrance.kind > QZ_ENTER_NONE) return QZBuildAnimationElements(project, scene, media, placement, span);

    // An entrance that was taken away leaves its own elements and a main element that starts after
    // it, even if the span is unchanged. With those removed, buildMainElement adds a new one over
    // the full span.
    const int32_t result = media.entranceChanged ? removePictureElements(project, scene, media) : kOk;
    return result < 0 ? result : buildMainElement(project, scene, media, placement, span);
}

}  // namespace

int32_t QZBuildGroupElement(VirtualVideoObj& project, Scene& scene, Media& media, int64_t start, int64_t end) {
    const TimeSpan span{start, end};
    followReplacedStill(media);
    if (const int32_t result = buildMediaSource(project, media); result < 0) return result;
    if (isUpToDate(media, span)) return kOk;

    const PixelSize frame = project.renderSize();
    // A media without a size takes that of the frame and keeps it; this has to happen before
    // placementOf is given the media.
    if (media.width == 0) media.width = frame.width;
    if (media.height == 0) media.height = frame.height;
    const auto placement = placementOf(media, frame);
    if (!placement) return invalidError();
    logPlacement(project, media, *placement);

    const int32_t result =
        firstFailure({buildMediaBackground(project, scene, media, span),
                      buildPicture(project, scene, media, *placement, span), stackElements(project, scene)});
    // Visibility is applied even after a failed step. The records below change only on success, so
    // a new span or a set change flag still counts as unbuilt on the next call.
    applyVisibility(project, scene, media);
    if (result < 0) return result;

    media.built.span = span;
    media.placementChanged = false;
    media.entranceChanged = false;
    QZLogPrint(SdkLogLevel::Debug, "%s(%p) OUT pMedia:%p \n", kBuilder, address(project), address(media));
    return kOk;
}

int32_t placeMedia(VirtualVideoObj& project, Scene& scene, Media& media) {
    if (scene.kind == SceneKind::ImageCaption) {
        // QZBuildCaptionGroup skips elements that exist, so they are cleared first to be placed
        // again.
        QZClearSceneGroupElements(project, scene);
        return QZBuildCaptionGroup(project, scene);
    }
    const TimeSpan span = pictureSpan(scene, media);
    return QZBuildGroupElement(project, scene, media, span.start, span.end);
}

int32_t unbuildMedia(VirtualVideoObj& project, Scene& scene, Media& media) {
    const GroupEditor group(project, scene.group);
    MediaHandles& built = media.built;
    // Elements go before the sources that they play, and the media's own source goes last. The
    // mirror is listed by itself because removePictureElements keeps its source.
    return firstFailure({removeTree(project, media), removePictureElements(project, scene, media),
                         group.removeWithSource(built.mirror), group.removeWithSource(built.blurBackground),
                         group.removeWithSource(built.colorBackground), removeSource(project, built.source)});
}

}  // namespace tervyn
