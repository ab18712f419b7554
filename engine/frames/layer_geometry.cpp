/*
 * Works out which part of the frame a layer covers and which part of its picture fills it, both as
 * fractions. geometryOf starts from the motion between the layer's start and end rectangles, lets
 * a clip list replace the clip, draws that clip towards zooms and lastly cuts both rectangles for
 * a wipe. The helpers keep no state. inPixels turns the fractions back into pixels of the size
 * that the caller names.
 */
#include "engine/frames/layer_geometry.h"

#include <cmath>
#include <cstring>

namespace tervyn::engine {
namespace {

constexpr int64_t kLongestZoomRamp = kSecond / 2;
// A zoom of one second ramps for 250 ms at each end; from two seconds on, the ramp stays at 500
// ms.
constexpr int kZoomRampsPerDuration = 4;

PixelRect mix(const PixelRect& from, const PixelRect& to, float share) {
    return {std::lerp(from.left, to.left, share), std::lerp(from.top, to.top, share),
            std::lerp(from.right, to.right, share), std::lerp(from.bottom, to.bottom, share)};
}

// The part of a rectangle that the fractions name.
PixelRect partOf(const PixelRect& rect, const PixelRect& part) {
    return {std::lerp(rect.left, rect.right, part.left), std::lerp(rect.top, rect.bottom, part.top),
            std::lerp(rect.left, rect.right, part.right), std::lerp(rect.top, rect.bottom, part.bottom)};
}

PixelRect inFractions(const PixelRect& pixels, PixelSize size) {
    return {pixels.left / size.width, pixels.top / size.height, pixels.right / size.width, pixels.bottom / size.height};
}

// A right or bottom edge of zero or less counts as not given and becomes the far edge, so an
// all-zero clip means the whole picture.
PixelRect insidePicture(const PixelRect& clip) {
    const auto inside = [](float edge) { return std::clamp(edge, 0.0f, 1.0f); };
    return {inside(clip.left), inside(clip.top), clip.right > 0 ? inside(clip.right) : 1,
            clip.bottom > 0 ? inside(clip.bottom) : 1};
}

PixelRect displayFractions(const PixelRect& pixels, PixelSize frame) {
    return pixels.isZero() ? kWholeRect : inFractions(pixels, frame);
}

PixelRect clipFractions(const PixelRect& pixels, PixelSize source) {
    return insidePicture(inFractions(pixels, source));
}

// The entries must be sorted by time, with at least one present. Outside their range the nearest
// one holds. In between, before.time <= time < after.time, so the divisor is above zero even with
// duplicate times. Entries at 0 and 1000 give a share of 0.25 at 250.
PixelRect listedClip(const std::vector<ClipListEntry>& entries, int64_t time, PixelSize source) {
    const auto after = std::ranges::upper_bound(entries, time, {}, &ClipListEntry::time);
    if (after == entries.begin()) return clipFractions(after->clip, source);
    const ClipListEntry& before = after[-1];
    if (after == entries.end()) return clipFractions(before.clip, source);
    return mix(clipFractions(before.clip, source), clipFractions(after->clip, source),
               static_cast<float>(time - before.time) / static_cast<float>(after->time - before.time));
}

// 0 outside the zoom, 1 while it stays, and eased in between.
float zoomDepth(const ZoomItem& zoom, int64_t time) {
    const int64_t elapsed = time - clampTime(zoom.sceneStart) - clampTime(zoom.time);
    const int64_t duration = clampTime(zoom.duration);
    if (elapsed <= 0 || elapsed >= duration) return 0;
    const int64_t ramp = std::clamp<int64_t>(duration / kZoomRampsPerDuration, 1, kLongestZoomRamp);
    const float share = static_cast<float>(std::min({elapsed, duration - elapsed, ramp})) / static_cast<float>(ramp);
    // Smoothstep: a share of 0.25 gives 0.15625 and 0.5 gives 0.5, with no jerk where a ramp
    // starts or ends.
    return share * share * (3 - 2 * share);
}

PixelRect zoomed(PixelRect clip, const FilterList& filters, int64_t time) {
    for (const FilterNode& node : filters.nodes()) {
        if (node.kind != VFT_ID_ZOOM || !node.data || node.dataSize < static_cast<int32_t>(sizeof(ZoomItem))) continue;
        ZoomItem zoom;
        std::memcpy(&zoom, node.data, sizeof zoom);
        const PixelRect target = insidePicture({zoom.left, zoom.top, zoom.right, zoom.bottom});
        // Each zoom starts from the clip that the ones before it left, so their order counts.
        if (target.width() > 0 && target.height() > 0) clip = mix(clip, target, zoomDepth(zoom, time));
    }
    return clip;
}

// At a share of 0.25, Right gives {0.75, 0, 1, 1} and CentreColumn {0.375, 0, 0.625, 1}.
PixelRect uncoveredPart(WipeShape shape, float share) {
    const float margin = (1 - share) / 2;
    switch (shape) {
        case WipeShape::Right: return {1 - share, 0, 1, 1};
        case WipeShape::Top: return {0, 0, 1, share};
        case WipeShape::Bottom: return {0, 1 - share, 1, 1};
        case WipeShape::CentreColumn: return {margin, 0, 1 - margin, 1};
        case WipeShape::CentreRow: return {0, margin, 1, 1 - margin};
        default: return {0, 0, share, 1};
    }
}

// The part is named as seen in the frame, the clip in the unmirrored picture: flipped
// horizontally, the left quarter of the frame takes the right quarter of the picture.
PixelRect mirrored(PixelRect part, int32_t mirror) {
    if (mirror & kMirrorHorizontal) part = {1 - part.right, part.top, 1 - part.left, part.bottom};
    if (mirror & kMirrorVertical) part = {part.left, 1 - part.bottom, part.right, 1 - part.top};
    return part;
}

}  // namespace

Geometry geometryOf(const Layer& layer, const FramePlan& plan, PixelSize sourceSize) {
    const Placement& placement = layer.placement;
    const auto progress = static_cast<float>(layer.progress);
    const bool moves = placement.motion == MotionType::Move || placement.motion == MotionType::Grow;
    const float moved = moves ? progress : 0;
    Geometry geometry{
        .show = mix(displayFractions(placement.displayStart, plan.frameSize),
                    displayFractions(placement.displayEnd, plan.frameSize), moved),
        .clip =
            mix(clipFractions(placement.clipStart, sourceSize), clipFractions(placement.clipEnd, sourceSize), moved),
        .rotation = static_cast<float>(std::lerp(placement.rotationStart, placement.rotationEnd, layer.progress)),
    };
    // A list overrides the motion's clip, and zooms act on whichever clip results. Lists go by the
    // time since the element's start, zooms by the time on the timeline.
    if (layer.media.clipList) geometry.clip = listedClip(*layer.media.clipList, layer.elapsed, sourceSize);
    if (layer.filters) geometry.clip = zoomed(geometry.clip, *layer.filters, plan.time);
    // Cutting the same part off both rectangles keeps the picture's scale and position while it is
    // uncovered. It comes last because it needs the final rectangles.
    if (placement.motion == MotionType::Wipe) {
        const PixelRect part = uncoveredPart(placement.wipe, progress);
        geometry.show = partOf(geometry.show, part);
        geometry.clip = partOf(geometry.clip, mirrored(part, layer.media.mirror));
    }
    return geometry;
}

PixelRect inPixels(const PixelRect& fractions, PixelSize size) {
    // Going through fractions must not move an edge off the pixel it was given on.
    constexpr double kSteps = 256;
    // A third of 1920 comes out as about 640.00002 from a float and is rounded to 640.
    const auto edge = [](float fraction, int length) {
        return static_cast<float>(std::round(double{fraction} * length * kSteps) / kSteps);
    };
    return {edge(fractions.left, size.width), edge(fractions.top, size.height), edge(fractions.right, size.width),
            edge(fractions.bottom, size.height)};
}

}  // namespace tervyn::engine
