#include "captions/passes/caption_reach.h"

#include <algorithm>
#include <cmath>

#include "captions/layout/caption_size.h"
#include "text/paragraph/rect_math.h"

namespace tervyn {
namespace {

// The stroke, the blur and what rounding adds around the text's box, in font sizes; a shadow and a background add
// theirs.
constexpr float kInkMargin = 2;

bool isAnimated(const AnimationSlots& slots) {
    return std::ranges::any_of(slots, [](const AnimationSlot& slot) { return !slot.package.path.empty(); });
}

// An effect may offset or grow what it draws by any amount; a mask draws over the whole frame.
bool isForetold(const CaptionItem& item) {
    const auto hasEffect = [](const CaptionTextStyle& style) { return style.szEffectConfig[0] != '\0'; };
    return item.param.bMask != 1 && item.effectPath.empty() && !isAnimated(item.slots) &&
           std::ranges::all_of(item.animations, &CaptionItemAnimation::deleted) &&
           std::ranges::none_of(item.styles, hasEffect);
}

// How far beyond its box an item's label can draw, in font sizes.
float inkMargin(const CaptionItem& item) {
    const CaptionItemBackground& background = item.background;
    float margin = kInkMargin + std::abs(item.shadow.fDistance) + std::abs(background.fAdditionalWidth) +
                   std::abs(background.fAdditionalHeight) + std::abs(background.fOffsetX) +
                   std::abs(background.fOffsetY);
    for (const CaptionTextStyle& style : item.styles) margin += std::abs(style.fShadowDistance);
    return margin;
}

// The largest font size that the item draws with, in pixels.
float largestFontSize(const CaptionItem& item, const CaptionRender& render, PixelSize frame) {
    int size = render.drawnFontSize();
    for (const CaptionTextStyle& style : item.styles) {
        if (style.fFontSize > 0) size = std::max(size, pixelFontSize(style.fFontSize, frame.width));
    }
    return static_cast<float>(size);
}

bool isClear(const Caption& caption, const CaptionPose& pose) {
    return std::ranges::none_of(caption.items,
                                [&](const CaptionItem& item) { return item.param.fAlpha * pose.textOpacity != 0; });
}

// How far the nearest point of the frame lies from `point`.
float distanceToFrame(Vec2 point, PixelSize frame) {
    const Size size = sizeOf(frame);
    const float dx = std::max({-point.x, 0.0f, point.x - size.width});
    const float dy = std::max({-point.y, 0.0f, point.y - size.height});
    return std::hypot(dx, dy);
}

// An item's box is turned and scaled about its own centre or the caption's, and its ink stays within the margin of
// it. Standing on both sides of the caption's centre, the rectangle holds the box in either case.
Rect reachedRect(const CaptionReach::Item& item, const CaptionPose& pose) {
    const float radians = pose.angle * kRadiansPerDegree;
    const float cosine = std::abs(std::cos(radians));
    const float sine = std::abs(std::sin(radians));
    const Vec2 offset{std::abs(item.offset.x), std::abs(item.offset.y)};
    const Size half = item.halfSize;
    const Vec2 turnedOffset{cosine * offset.x + sine * offset.y, sine * offset.x + cosine * offset.y};
    const Vec2 turnedHalf{cosine * half.width + sine * half.height, sine * half.width + cosine * half.height};
    const Vec2 extent = (Vec2{std::max(offset.x, turnedOffset.x), std::max(offset.y, turnedOffset.y)} + turnedHalf +
                         Vec2{item.margin, item.margin}) *
                        std::max(1.0f, std::abs(pose.scale));
    const Vec2 center = pose.center;
    return Rect::fromEdges(center.x - extent.x, center.y - extent.y, center.x + extent.x, center.y + extent.y);
}

}  // namespace

ReachFinder::ReachFinder(const Caption& caption)
    : foretold_(!caption.namesPicture() && !isAnimated(caption.stickerSlots) &&
                std::ranges::all_of(caption.items, isForetold)) {}

void ReachFinder::add(const CaptionItem& item, const CaptionRender& render, const TextPlace& place, PixelSize frame) {
    const float halfDiagonal = std::hypot(place.size.width, place.size.height) / 2;
    const float margin = inkMargin(item) * largestFontSize(item, render, frame);
    radius_ = std::max(radius_, std::hypot(place.offset.x, place.offset.y) + halfDiagonal + margin);
    items_.push_back({place.offset, {place.size.width / 2, place.size.height / 2}, margin});
}

std::optional<CaptionReach> ReachFinder::result(PixelSize frame) const {
    if (!foretold_ || !std::isfinite(radius_)) return std::nullopt;
    return CaptionReach{frame, radius_, items_};
}

std::optional<Rect> reachedRect(const Caption& caption, PixelSize frame, int64_t time) {
    if (!caption.reach || caption.reach->frame != frame) return std::nullopt;
    if (drawsNothingIn(caption, frame, time)) return Rect{};
    const CaptionPose pose = EvaluateCaptionKeyFrames(caption, frame, time);
    Rect reached;
    for (const CaptionReach::Item& item : caption.reach->items) reached = united(reached, reachedRect(item, pose));
    return reached;
}

bool drawsNothingIn(const Caption& caption, PixelSize frame, int64_t time) {
    if (!caption.reach || caption.reach->frame != frame) return false;
    const CaptionPose pose = EvaluateCaptionKeyFrames(caption, frame, time);
    if (!pose.isFinite()) return false;
    if (pose.scale == 0 || isClear(caption, pose)) return true;
    // The text may be scaled about its own centre, or about the caption's, which moves it away from that too.
    return distanceToFrame(pose.center, frame) > caption.reach->radius * std::max(1.0f, std::abs(pose.scale));
}

}  // namespace tervyn
