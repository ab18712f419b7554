/*
 * Turns a media's fractional rectangles into pixels and works out which part of the source shows,
 * and where in the frame. Stretching takes both rectangles as they are, cropping adapts the clip
 * to the shape of the box, and fitting adapts the box to the shape of the clip. Clips are measured
 * in the turned source.
 */
#include "api/build/placement.h"

#include <cmath>

#include "api/build/engine_calls.h"
#include "platform/files.h"

namespace tervyn {
namespace {

PixelRect movedTo(const PixelRect& rect, const PixelRect& origin) {
    return {rect.left + origin.left, rect.top + origin.top, rect.right + origin.left, rect.bottom + origin.top};
}

PixelRect clipInPixels(const Media& media) {
    QZRect clip = media.clipRect;
    // A right or bottom of 0 means the far edge, but the shapes need a real size: {0.25, 0, 0, 0}
    // in a 1000x500 source becomes {250, 0, 1000, 500}.
    if (clip.right == 0) clip.right = 1;
    if (clip.bottom == 0) clip.bottom = 1;
    return inPixels(clip, uprightSize(media));
}

PixelRect cropped(const Media& media, const PixelRect& clip, const PixelRect& box) {
    // Here the box's shape is carried back into the source, so the pixel shape divides; fitted
    // goes the other way and multiplies.
    const double shape = box.width() / box.height() / media.pixelShape(true);
    return movedTo(apiGetClipRect2(clip.width(), clip.height(), shape), clip);
}

PixelRect fitted(const Media& media, const PixelRect& clip, const PixelRect& box) {
    const bool clipped = clip != inPixels(kWholeRect, uprightSize(media));
    const double shape = std::trunc(clip.width()) / std::trunc(clip.height()) * media.pixelShape(clipped);
    return movedTo(apiGetClipRect2(box.width(), box.height(), shape), box);
}

// The show rectangle; one without a size stands for a frame's worth from its corner.
PixelRect boxOf(const PixelRect& show, PixelSize frame) {
    // In a 1000x500 frame, a show rectangle of {100, 50, 0, 0} has no positive size and becomes
    // {100, 50, 1100, 550}.
    return show.width() > 0 && show.height() > 0 ? show : movedTo(inPixels(kWholeRect, frame), show);
}

}  // namespace

PixelRect inPixels(const QZRect& rect, PixelSize size) {
    const auto width = static_cast<float>(size.width);
    const auto height = static_cast<float>(size.height);
    return {rect.left * width, rect.top * height, rect.right * width, rect.bottom * height};
}

PixelSize uprightSize(const Media& media) {
    return media.isQuarterTurned() ? PixelSize{media.height, media.width} : PixelSize{media.width, media.height};
}

std::optional<MediaPlacement> placementOf(const Media& media, PixelSize frame) {
    const PixelRect show = inPixels(media.showRect, frame);
    if (media.displayMode == DisplayMode::Stretch)
        return MediaPlacement{show, inPixels(media.clipRect, uprightSize(media))};

    const PixelRect clip = clipInPixels(media);
    // fitted truncates both sides and divides by the height, so a clip 0.6 pixels high would
    // divide by zero. The negated form also turns away NaN.
    if (!(clip.width() >= 1 && clip.height() >= 1)) return std::nullopt;
    if (media.displayMode == DisplayMode::Crop) return MediaPlacement{show, cropped(media, clip, boxOf(show, frame))};
    return MediaPlacement{fitted(media, clip, boxOf(show, frame)), clip};
}

PixelRect blurBackgroundClip(const Media& media, PixelSize frame) {
    return cropped(media, clipInPixels(media), inPixels(kWholeRect, frame));
}

int32_t alphaModeOf(const Media& media) {
    return fileExtension(media.path) == ".png" ? kAlphaModeTransparent : kAlphaModeOpaque;
}

}  // namespace tervyn
