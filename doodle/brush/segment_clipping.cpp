#include "doodle/brush/segment_clipping.h"

#include <algorithm>

namespace tervyn {
namespace {

// Narrows [enter, leave] to the fractions at which one coordinate lies between two edges.
bool narrow(double from, double to, double low, double high, double& enter, double& leave) {
    if (from == to) return from >= low && from <= high;
    const double atLow = (low - from) / (to - from);
    const double atHigh = (high - from) / (to - from);
    enter = std::max(enter, std::min(atLow, atHigh));
    leave = std::min(leave, std::max(atLow, atHigh));
    return enter <= leave;
}

}  // namespace

std::optional<ClippedSegment> clipSegment(Vec2 start, Vec2 end, const Rect& bounds) {
    double enter = 0;
    double leave = 1;
    if (!narrow(start.x, end.x, bounds.x, bounds.right(), enter, leave) ||
        !narrow(start.y, end.y, bounds.y, bounds.bottom(), enter, leave)) {
        return std::nullopt;
    }
    // The clamp absorbs the rounding of huge coordinates.
    const auto at = [&](double t) {
        return Vec2{static_cast<float>(std::clamp<double>(std::lerp(start.x, end.x, t), bounds.x, bounds.right())),
                    static_cast<float>(std::clamp<double>(std::lerp(start.y, end.y, t), bounds.y, bounds.bottom()))};
    };
    return ClippedSegment{at(enter), at(leave), static_cast<float>(enter), static_cast<float>(leave)};
}

}  // namespace tervyn
