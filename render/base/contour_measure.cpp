/*
 * Cuts each contour into chords and stores the running length at the end of each, so that a
 * distance is found by binary search. Contours without a chord are dropped while measuring, which
 * lets length and sampleAt read the last step unchecked.
 */
#include "render/base/contour_measure.h"

#include <algorithm>
#include <cmath>

namespace tervyn {
namespace {

constexpr float kToleranceOfExtent = 1e-5f;

}  // namespace

std::vector<ContourMeasure> ContourMeasure::measure(const Path& path, bool forceClosed) {
    if (!path.isFinite()) return {};
    const Rect bounds = path.bounds();
    const float tolerance = std::max(bounds.width, bounds.height) * kToleranceOfExtent;

    std::vector<ContourMeasure> measures;
    for (PathContour& contour : path.contours(forceClosed)) {
        ContourMeasure measured(std::move(contour), tolerance);
        // The total is a double, so it can be finite and still overflow the float that length
        // returns.
        if (!measured.steps_.empty() && std::isfinite(measured.length())) measures.push_back(std::move(measured));
    }
    return measures;
}

ContourMeasure::ContourMeasure(PathContour contour, float tolerance) : contour_(std::move(contour)) {
    double distance = 0;
    for (size_t index = 0; index < contour_.segments.size(); ++index) {
        const PathSegment& segment = contour_.segments[index];
        const int count = segment.stepsFor(tolerance);
        for (int i = 0; i < count; ++i) {
            const float startT = static_cast<float>(i) / count;
            const float endT = static_cast<float>(i + 1) / count;
            const double reached = distance + (segment.pointAt(endT) - segment.pointAt(startT)).length();
            // Chords that add no length are skipped, or sampleAt could divide by zero between two
            // equal distances.
            if (reached > distance) steps_.push_back({reached, index, startT, endT});
            distance = reached;
        }
    }
}

ContourMeasure::Sample ContourMeasure::sampleAt(float distance) const {
    // The end is taken from the last step itself, as length() may round above it and the search
    // would then find nothing.
    const double wanted = distance >= length() ? steps_.back().distance : distance > 0 ? distance : 0;
    const auto step = std::ranges::lower_bound(steps_, wanted, {}, &Step::distance);
    const double start = step == steps_.begin() ? 0 : std::prev(step)->distance;
    // With chords ending at 2 and 6, a distance of 3 falls in the second, at (3 - 2) / (6 - 2) =
    // 0.25 of its range of t.
    const auto fraction = static_cast<float>((wanted - start) / (step->distance - start));

    const PathSegment& segment = contour_.segments[step->segment];
    const float t = std::lerp(step->startT, step->endT, fraction);
    return {segment.pointAt(t), segment.tangentAt(t)};
}

}  // namespace tervyn
