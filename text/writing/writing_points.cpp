/*
 * Samples paths into chains of evenly spaced points, cuts a chain at a given progress and maps its
 * points to their place on the target. The cache shares finished chains by key, and `writeUpTo`
 * returns views into a chain, which must outlive them.
 */
#include "text/writing/writing_points.h"

#include <algorithm>

#include "render/base/contour_measure.h"
#include "render/base/matrix3.h"
#include "text/unit_interval.h"

namespace tervyn {
namespace {

// Longer contours are sampled more coarsely.
constexpr float kMostSteps = 65533;
constexpr float kPixelsPerWidthFactor = 5;

}  // namespace

WritingPointChain sampleStrokes(const Path& path, bool closed, bool reachEnd) {
    WritingPointChain chain;
    for (const ContourMeasure& contour : ContourMeasure::measure(path, closed)) {
        // A contour of length 131066 is sampled at every second unit.
        const float step = std::max(1.0f, contour.length() / kMostSteps);
        // A length of 10.4 gives 11 points, at 0 to 10. `reachEnd` adds one at 11, which relies on
        // `positionAt` stopping at the end.
        WritingPointsNode& points =
            chain.emplace_back(static_cast<size_t>(contour.length() / step) + (reachEnd ? 2 : 1));
        for (size_t i = 0; i < points.size(); ++i) {
            points[i] = contour.positionAt(static_cast<float>(i) * step);
        }
    }
    return chain;
}

WritingProgress writeUpTo(const WritingPointChain& chain, float progress) {
    size_t total = 0;
    for (const WritingPointsNode& stroke : chain) {
        total += stroke.size();
    }
    // A double keeps totals exact that a float would round, above 16777216.
    size_t remaining = static_cast<size_t>(static_cast<double>(total) * clampToUnit(progress));
    WritingProgress written;
    for (const WritingPointsNode& stroke : chain) {
        if (stroke.empty()) {
            continue;
        }
        written.strokes.emplace_back(stroke.data(), std::min(remaining, stroke.size()));
        // The pen is at the next point to be written. With strokes of 10 and 20 points, a progress
        // of 0.5 writes 15: the first stroke and 5 points of the second, with the pen at index 5.
        written.pen = stroke[std::min(remaining, stroke.size() - 1)];
        if (remaining < stroke.size()) {
            break;
        }
        remaining -= stroke.size();
    }
    return written;
}

float writingLineWidth(float widthFactor) {
    return std::max(1.0f, kPixelsPerWidthFactor * widthFactor);
}

Vec2 WritingPointsTransform::transformPoint(Vec2 point) const {
    // The pivot is in scaled units, before the move.
    point = {point.x * scale.x, point.y * scale.y};
    return (rotation != 0 ? Matrix3::rotation(rotation, pivot).mapPoint(point) : point) + translate;
}

DrawNode::VertexCallback WritingPointsTransform::asVertexCallback() const {
    // The callback holds a copy, so it may outlive this transform.
    return [*this](V2F_C4B_T2F& vertex) { vertex.position = transformPoint(vertex.position); };
}

AutoPtr<WritingPointsCacheObj> WritingPointsCache::put(uint32_t key, Size size, WritingPointChain chain) {
    AutoPtr<WritingPointsCacheObj> entry = find(key);
    if (!entry) {
        entry = makeRef<WritingPointsCacheObj>();
        entry->chain = std::move(chain);
        entry->size = size;
        entries_.put(key, entry);
    }
    return entry;
}

}  // namespace tervyn
