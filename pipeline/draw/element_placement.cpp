/*
 * Works out where an element lies on the output, how opaque it is and which part of it shows.
 * enginePlacement scales the element's own values from the requested frame to the output.
 * keyFramedPlacement starts from that result and replaces rotation and opacity and, where the key
 * frames give them, the clip and the show rectangle. Clips stay fractions of the upright picture
 * throughout, so they need no scaling with the output.
 */
#include "pipeline/draw/element_placement.h"

#include <algorithm>
#include <cmath>

#include "effects/key_frames.h"
#include "platform/units.h"
#include "render/context/opengl_ctx.h"
#include "tervyn_base/base.h"

namespace tervyn {
namespace {

PixelSize uprightSize(const FrameElement& element) {
    return PixelSize{element.width, element.height}.turned(element.sourceRotation);
}

PixelRect scaled(const PixelRect& rect, float x, float y) {
    return {rect.left * x, rect.top * y, rect.right * x, rect.bottom * y};
}

PixelRect toPixelRect(QZRect rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

PixelRect between(const KeyFrameSpan& span, const PixelRect& from, const PixelRect& to) {
    return {span.between(from.left, to.left), span.between(from.top, to.top), span.between(from.right, to.right),
            span.between(from.bottom, to.bottom)};
}

PixelRect movedTo(const PixelRect& rect, const PixelRect& origin) {
    return {rect.left + origin.left, rect.top + origin.top, rect.right + origin.left, rect.bottom + origin.top};
}

// Fits or crops the picture into a key frame's box, as its display mode does in its show rectangle. `keyFramed` tells
// whether the key frames give a clip of their own.
void placeInBox(const KeyFramePlacement& rule, PixelRect box, bool keyFramed, Placement& placement) {
    if (rule.mode == DisplayMode::Stretch || !(rule.pictureShape > 0) || !(box.width() > 0 && box.height() > 0)) {
        return;
    }
    // The chosen clip must be set before this function runs, because both branches below start
    // from its size.
    PixelRect& clip = keyFramed ? placement.clipAfterEffects : placement.clipBeforeEffects;
    if (rule.mode == DisplayMode::Crop) {
        // The element's clip has been cut to the media's own show rectangle already.
        if (!keyFramed) clip = toPixelRect(rule.clip);
        // A clip of w by h in fractions has the shape w / h * pictureShape in pixels, so the box's
        // shape is divided by the picture's. For a 16:9 picture in a square box this gives 0.5625.
        const double shape = box.width() / box.height() / rule.pictureShape;
        clip = movedTo(apiGetClipRect2(clip.width(), clip.height(), shape), clip);
        return;
    }
    // The shape of what the clip leaves: the left half of a 16:9 picture gives 1.778 * 0.5 / 1 =
    // 0.889.
    const double shape = rule.pictureShape * clip.width() / clip.height();
    placement.show = movedTo(apiGetClipRect2(box.width(), box.height(), shape), box);
}

}  // namespace

float opacityOf(int transparencyPercent) {
    // Percentages outside the range end up fully opaque or fully transparent.
    return std::clamp(1 - static_cast<float>(transparencyPercent) / kPercent, 0.0f, 1.0f);
}

Placement enginePlacement(const OpenglCtx& ctx, const FrameElement& element) {
    const float scaleX = static_cast<float>(ctx.outputSize.width) / static_cast<float>(ctx.requestedSize.width);
    const float scaleY = static_cast<float>(ctx.outputSize.height) / static_cast<float>(ctx.requestedSize.height);
    return {.show = scaled(element.show, scaleX, scaleY),
            .rotation = element.rotation,
            .opacity = opacityOf(element.transparency),
            .mirror = element.mirror,
            .turn = element.drawRotation,
            .clipBeforeEffects = normalisedClip(element.clip, uprightSize(element))};
}

Placement keyFramedPlacement(const OpenglCtx& ctx, const FrameElement& element) {
    Placement placement = enginePlacement(ctx, element);
    const std::optional<KeyFrameSpan> span = findKeyFrameSpan(element.filters, ctx.frameTime);
    if (!span) return placement;

    // The host counts in pixels of the file, of which a large still is delivered smaller.
    const PixelSize ownSize{element.sourceWidth, element.sourceHeight};
    const PixelSize size = ownSize.empty() ? uprightSize(element) : ownSize;
    // Each end is normalised before the two are blended. An all-zero rectangle becomes the whole
    // picture, so a pair with a clip at one end moves between that clip and the full picture.
    const PixelRect clip = between(*span, normalisedClip(toPixelRect(span->from.clipRect), size),
                                   normalisedClip(toPixelRect(span->to.clipRect), size));
    const bool clipped = !toPixelRect(span->from.clipRect).isZero() || !toPixelRect(span->to.clipRect).isZero();
    if (clipped) {
        placement.clipBeforeEffects = kWholeClip;
        placement.clipAfterEffects = clip;
    }
    const PixelRect show = between(*span, toPixelRect(span->from.showRect), toPixelRect(span->to.showRect));
    if (!show.isZero()) {
        // Fitted in pixels of the frame, as the media's own rectangle is.
        const PixelSize frame = ctx.requestedSize;
        // The rectangle comes as fractions of the frame: a left of 0.25 is pixel 480 in a frame
        // 1920 wide, and 240 once the last step has scaled it to an output 960 wide.
        placement.show = scaled(show, static_cast<float>(frame.width), static_cast<float>(frame.height));
        placeInBox(span->placement, placement.show, clipped, placement);
        placement.show = scaled(placement.show, static_cast<float>(ctx.outputSize.width) / frame.width,
                                static_cast<float>(ctx.outputSize.height) / frame.height);
    }
    placement.rotation = span->between(span->from.angle, span->to.angle);
    // Cut down to whole percents, so 0.506 becomes 0.50. The comparison below also turns a NaN
    // into 0.
    const float opacity = std::trunc(span->between(span->from.alpha, span->to.alpha) * kPercent) / kPercent;
    placement.opacity = opacity > 0 ? std::min(opacity, 1.0f) : 0;
    return placement;
}

}  // namespace tervyn
