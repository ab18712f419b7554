/*
 * Works out where a caption is at a given time, and how it is turned, scaled and faded. Without
 * key frames the caption's own parameters are used; with them, the two keys around the time are
 * blended and applied over defaults. Nothing is stored in the caption, so times may be asked for
 * in any order.
 */
#include "captions/layout/caption_pose.h"

#include <cmath>

#include "captions/layout/caption_size.h"
#include "core/numeric.h"

namespace tervyn {
namespace {

CaptionKeyFrame between(const CaptionKeyFrame& from, const CaptionKeyFrame& to, int64_t time) {
    // Each time becomes a double before the subtraction, so far-apart values cannot overflow an
    // integer.
    const double length = static_cast<double>(to.nTime) - static_cast<double>(from.nTime);
    const double elapsed = static_cast<double>(time) - static_cast<double>(from.nTime);
    // Keys at 1,000,000 and 3,000,000 give a share of 0.25 at 1,500,000, so a scale going from 1
    // to 2 is 1.25. Two keys at the same time give 0 instead of a division by zero.
    const auto mix = [share = length > 0 ? static_cast<float>(elapsed / length) : 0](float a, float b) {
        return a + (b - a) * share;
    };
    return {.fRotation = mix(from.fRotation, to.fRotation),
            .rect = {mix(from.rect.left, to.rect.left), mix(from.rect.top, to.rect.top),
                     mix(from.rect.right, to.rect.right), mix(from.rect.bottom, to.rect.bottom)},
            .fTransparency = mix(from.fTransparency, to.fTransparency),
            .fScale = mix(from.fScale, to.fScale)};
}

// Expects the keys in order of time. Gives nothing outside their span, and nothing for a single
// key, since it takes a pair.
std::optional<CaptionKeyFrame> interpolate(const std::list<CaptionKeyFrame>& keys, int64_t time) {
    const CaptionKeyFrame* previous = nullptr;
    for (const CaptionKeyFrame& key : keys) {
        if (previous && previous->nTime <= time && time <= key.nTime) return between(*previous, key, time);
        previous = &key;
    }
    return std::nullopt;
}

// `unit` is the length in pixels of 1 in the key frame's rectangle.
void applyKeyFrame(CaptionPose& pose, const CaptionKeyFrame& key, Size unit) {
    // A transparency of 25 gives an opacity of 0.75. Values above 100 fall back to fully opaque.
    const float opacity = (100 - key.fTransparency) / 100;
    pose.textOpacity = opacity < 0 ? 1 : std::min(opacity, 1.0f);
    // The picture's opacity already holds the caption's own, so the two multiply; the text takes
    // the key's alone.
    pose.pictureOpacity *= pose.textOpacity;
    pose.angle = key.fRotation;
    pose.scale = key.fScale <= 0 ? 1 : key.fScale;
    const Rect rect = Rect::fromEdges(key.rect.left * unit.width, key.rect.top * unit.height,
                                      key.rect.right * unit.width, key.rect.bottom * unit.height);
    // A key with a default rectangle sets no place: the caption's own centre stays and no picture
    // size is set.
    if (rect == Rect{}) return;
    pose.center = rect.center();
    pose.size = rect.size();
}

}  // namespace

bool CaptionPose::isFinite() const {
    const Size extent = size.value_or(Size{});
    // One NaN or infinity makes the whole sum non-finite, so a single test covers every number.
    return std::isfinite(center.x + center.y + extent.width + extent.height + angle + scale + textOpacity +
                         pictureOpacity);
}

Rect CaptionPose::rectOf(Size picture) const {
    // A 40x20 picture at scale 2 about (100, 100) covers 80x40 from (60, 80).
    const Vec2 extent = Vec2{picture.width, picture.height} * scale;
    return {center.x - extent.x / 2, center.y - extent.y / 2, extent.x, extent.y};
}

CaptionPose EvaluateCaptionKeyFrames(const Caption& caption, PixelSize frame, int64_t time) {
    const CaptionParam& param = caption.param;
    const Size center = inPixels({param.fCenterX, param.fCenterY}, frame);
    CaptionPose pose{.center = {center.width, center.height}, .pictureOpacity = param.fOpacity};
    const std::list<CaptionKeyFrame>& keys = caption.keyFrames;
    if (keys.empty()) {
        pose.angle = param.fAngle;
        pose.scale = param.fScale;
        pose.textOpacity = param.fOpacity;
    } else if (caption.items.empty()) {
        // Without items, key times count from the caption's start and rectangles are fractions of
        // the frame. With a start of 5 s, the frame at 6 s looks up 1 s.
        const auto key = interpolate(keys, time - boundedTime(param.nStartTime));
        if (key) applyKeyFrame(pose, *key, sizeOf(frame));
    } else if (const auto key = interpolate(keys, std::min(time, keys.back().nTime))) {
        // With items, key times are on the timeline itself and rectangles are in pixels. The time
        // is capped at the last key, so the last pose is held afterwards.
        applyKeyFrame(pose, *key, {1, 1});
    }
    return pose;
}

}  // namespace tervyn
