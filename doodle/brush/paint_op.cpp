/*
 * Turns lines and curves into single dabs. Curves are halved until they are nearly straight, then
 * walked as lines, and a line asks the stroke's distance tracker where the next dab falls. Because
 * one tracker runs through the whole stroke, spacing carries over from segment to segment, and the
 * pieces have to be painted in stroke order.
 */
#include "doodle/brush/paint_op.h"

#include "doodle/brush/brush_math.h"

namespace tervyn {
namespace {

// Compared with distance times chord length, so a longer chord has to be straighter: controls may
// stray less than 0.05 pixels from a 10-pixel chord, but less than 0.005 from a 100-pixel one.
constexpr float kFlatEnough = 0.5f;
// Rounding can keep a curve far from the origin from ever looking flat.
constexpr int kMaxCurveSplits = 16;

// The distance of a control point from the chord, times the chord's length.
double flatness(Vec2 from, Vec2 control, Vec2 to) {
    const Vec2 chord = to - from;
    const Vec2 offset = control - from;
    return std::abs(double{offset.x} * chord.y - double{offset.y} * chord.x);
}

PaintingInfo withHistory(PaintingInfo info, const StrokeDistance& distance) {
    info.strokeHistory = distance.history();
    return info;
}

}  // namespace

void KisPaintOp::placeDab(PaintingInfo info, StrokeDistance& distance) {
    // The history has to be filled in before paintAt, and describes the stroke up to the dab
    // before this one.
    info.strokeHistory = distance.history();
    const DabSpacing spacing = paintAt(info);
    distance.registerDab(info, spacing, updateTiming(info));
}

void KisPaintOp::paintLine(const PaintingInfo& from, const PaintingInfo& to, StrokeDistance& distance) {
    PaintingInfo current = from;
    const auto nextDab = [&] { return distance.nextDabPosition(current.position, to.position, current.time, to.time); };
    // A negative t ends the walk. Otherwise t is a fraction of what remains: from x = 0 to 100,
    // 0.25 gives 25, and a following 0.2 gives 40.
    for (float t = nextDab(); t >= 0; t = nextDab()) {
        current = PaintingInfo::mix(brush_math::mix(current.position, to.position, t), t, current, to);
        if (fanCornersStep_ > 0 && distance.lastInfo()) paintFan(current, distance);
        placeDab(current, distance);
    }
    if (distance.needsSpacingUpdate()) distance.updateSpacing(updateSpacing(withHistory(to, distance)));
    if (distance.needsTimingUpdate()) distance.updateTiming(updateTiming(withHistory(to, distance)));
}

void KisPaintOp::paintFan(const PaintingInfo& to, StrokeDistance& distance) {
    // A copy, because placeDab registers the fan's dabs with the same tracker.
    const PaintingInfo from = *distance.lastInfo();
    float angle = distance.history().lastAngle;
    const float target = to.angleOverride ? 0 : brush_math::direction(from.position, to.position, angle);
    const float span = brush_math::shorterArc(angle, target);
    // With a step of 0.5 and a turn from 0 to 1.2, dabs are placed at angles 0.5 and 1.0, with t
    // at 0 and 0.42. The remaining 0.2 is left to the caller's own dab.
    for (int i = 0; fanCornersStep_ < brush_math::shorterArc(angle, target); ++i) {
        angle = brush_math::turnTowards(angle, fanCornersStep_, target);
        const float t = static_cast<float>(i) * fanCornersStep_ / span;
        PaintingInfo dab = PaintingInfo::mix(brush_math::mix(from.position, to.position, t), t, from, to);
        dab.angleOverride = angle;
        placeDab(dab, distance);
    }
}

void KisPaintOp::paintBezierCurve(const PaintingInfo& from, Vec2 control1, Vec2 control2, const PaintingInfo& to,
                                  StrokeDistance& distance) {
    subdivideCurve(from, control1, control2, to, distance, kMaxCurveSplits);
}

void KisPaintOp::subdivideCurve(const PaintingInfo& from, Vec2 control1, Vec2 control2, const PaintingInfo& to,
                                StrokeDistance& distance, int splitsLeft) {
    const double first = flatness(from.position, control1, to.position);
    const double second = flatness(from.position, control2, to.position);
    // NaN would fail the comparison and force a full split, up to 65536 lines.
    if (splitsLeft == 0 || std::isnan(first + second) || std::max(first, second) < kFlatEnough) {
        return paintLine(from, to, distance);
    }
    // Halves the curve at its midpoint. Points (0,0), (0,8), (8,8), (8,0) give inner controls
    // (2,6) and (6,6), and the middle (4,6).
    const auto halfway = [](Vec2 a, Vec2 b) { return (a + b) / 2; };
    const Vec2 leftOuter = halfway(from.position, control1);
    const Vec2 rightOuter = halfway(control2, to.position);
    const Vec2 leftInner = halfway(leftOuter, halfway(control1, control2));
    const Vec2 rightInner = halfway(halfway(control1, control2), rightOuter);
    const PaintingInfo middle = PaintingInfo::mix(halfway(leftInner, rightInner), 0.5f, from, to);
    subdivideCurve(from, leftOuter, leftInner, middle, distance, splitsLeft - 1);
    subdivideCurve(middle, rightInner, rightOuter, to, distance, splitsLeft - 1);
}

}  // namespace tervyn
