/*
 * Works out where and how an element is drawn, in pixels of the output. The plain placement scales
 * the element's rectangle from the requested frame size, which must not be zero, to the output
 * size. The key-framed one starts from that result and, if a span is found for the frame time,
 * replaces rectangle, clip, rotation and opacity by values between the span's two ends.
 */
#include "pipeline/placement.h"

#include <algorithm>
#include <cmath>

#include "effects/key_frames.h"
#include "platform/units.h"
#include "render/context/opengl_ctx.h"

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

}  // namespace

// With 100 percent as the whole, a transparency of 25 gives 0.75; values beyond either end are
// clamped.
float opacityOf(int transparencyPercent) {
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

    const PixelRect show = between(*span, toPixelRect(span->from.showRect), toPixelRect(span->to.showRect));
    // Key frames give the rectangle in fractions of the output, so 0.5 on a width of 1920 is 960.
    // An all-zero rectangle counts as not given and leaves the element's own.
    if (!show.isZero()) {
        placement.show =
            scaled(show, static_cast<float>(ctx.outputSize.width), static_cast<float>(ctx.outputSize.height));
    }
    // The host counts in pixels of the file, of which a large still is delivered smaller.
    const PixelSize ownSize{element.sourceWidth, element.sourceHeight};
    const PixelSize size = ownSize.empty() ? uprightSize(element) : ownSize;
    const PixelRect clip = between(*span, normalisedClip(toPixelRect(span->from.clipRect), size),
                                   normalisedClip(toPixelRect(span->to.clipRect), size));
    // A clip at either end of the span replaces the element's clip and moves behind the effects,
    // which then see the whole picture. Without one, the element's clip before the effects stays
    // in force.
    if (!toPixelRect(span->from.clipRect).isZero() || !toPixelRect(span->to.clipRect).isZero()) {
        placement.clipBeforeEffects = kWholeClip;
        placement.clipAfterEffects = clip;
    }
    placement.rotation = span->between(span->from.angle, span->to.angle);
    // Cut down to whole percents: 0.678 becomes 0.67.
    const float opacity = std::trunc(span->between(span->from.alpha, span->to.alpha) * kPercent) / kPercent;
    placement.opacity = opacity > 0 ? std::min(opacity, 1.0f) : 0;
    return placement;
}

}  // namespace tervyn
