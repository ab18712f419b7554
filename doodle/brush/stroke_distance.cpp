/*
 * Decides where along a stroke's segments the dabs fall and keeps the stroke's history.
 * nextDabPosition adds up distance and time until the spacing or the interval is used up, then
 * returns a fraction of the segment. After painting there, registerDab records the dab and sets
 * the spacing and timing that the next search uses. Between dabs, updateSpacing and updateTiming
 * can replace them without losing what has been added up.
 */
#include "doodle/brush/stroke_distance.h"

#include "doodle/brush/brush_math.h"

namespace tervyn {
namespace {

// Lies below every valid fraction, so std::max picks the only hit when just one of the two
// searches finds a dab.
constexpr float kNoDab = -1;
constexpr float kMinSpacing = 0.5f;   // pixels
constexpr float kMinInterval = 0.5f;  // milliseconds
constexpr float kMinRotation = 0.002f;
// The locked angle settles over this many dabs, and only follows turns below kLockedAngleReach.
constexpr float kLockedAngleDabs = 20;
constexpr float kLockedAngleReach = brush_math::kPi / 6;

float square(float value) {
    return value * value;
}

}  // namespace

// Counts as having a last dab, so the way from `start` to the first dab enters the stroke length.
// lastInfo() stays empty until a dab is registered.
StrokeDistance::StrokeDistance(Vec2 start, float angle) : hasLastDab_(true) {
    history_.lastPosition = start;
    history_.lastAngle = angle;
}

float StrokeDistance::nextDabPosition(Vec2 start, Vec2 end, float startTime, float endTime) {
    const float duration = endTime - startTime;
    float spaced = kNoDab;
    // Without movement no spaced dab is due, even where the distance already added up exceeds a
    // spacing that has since shrunk.
    if (spacing_.enabled && start != end) {
        spaced = spacing_.x == spacing_.y ? isotropicPart(start, end) : anisotropicPart(start, end);
    }
    const float timed = timing_.enabled && duration > 0 ? timedPart(duration) : kNoDab;
    // The earlier hit wins: 0.4 and 0.7 give 0.4, while -1 and 0.7 give 0.7.
    const float result = spaced >= 0 && timed >= 0 ? std::min(spaced, timed) : std::max(spaced, timed);

    // Only time without a dab counts towards an update, because registerDab renews both settings
    // anyway.
    sinceSpacingUpdate_ = result < 0 ? sinceSpacingUpdate_ + duration : 0;
    sinceTimingUpdate_ = result < 0 ? sinceTimingUpdate_ + duration : 0;
    return result;
}

// Clears distance and time together, so a dab due for one reason also restarts the count for the
// other.
float StrokeDistance::dabAt(float fraction) {
    travelled_ = {};
    waited_ = 0;
    return fraction;
}

float StrokeDistance::isotropicPart(Vec2 start, Vec2 end) {
    const float length = brush_math::distance(start, end);
    // With a spacing of 10 and 4 pixels travelled, 6 are needed, and a segment of 12 pixels gives
    // 0.5. The result is zero or less when the spacing has shrunk below the way already travelled.
    const float needed = std::max(spacing_.x, kMinSpacing) - travelled_.x;
    if (needed <= 0) return dabAt(0);
    if (length >= needed) return dabAt(needed / length);
    travelled_.x += length;
    return kNoDab;
}

// Finds where the way travelled leaves the spacing ellipse, in the ellipse's own axes.
float StrokeDistance::anisotropicPart(Vec2 start, Vec2 end) {
    const float gx = 1 / std::max(spacing_.x, kMinSpacing);
    const float gy = 1 / std::max(spacing_.y, kMinSpacing);
    const float constant = square(travelled_.x * gx) + square(travelled_.y * gy) - 1;
    // The way travelled already touches or leaves the ellipse, so the dab falls at the start of
    // the segment.
    if (constant >= 0) return dabAt(0);

    Vec2 step = end - start;
    const float rotation = spacing_.flipRotation ? brush_math::kTwoPi - spacing_.rotation : spacing_.rotation;
    if (rotation > kMinRotation) {
        const float sine = brush_math::snapToZero(std::sin(rotation));
        const float cosine = brush_math::snapToZero(std::cos(rotation));
        step = {step.x * cosine - step.y * sine, step.x * sine + step.y * cosine};
    }
    // Both components add up as absolute values, so moving to and fro uses up the spacing instead
    // of cancelling out.
    step = {std::abs(step.x), std::abs(step.y)};

    const float linear = step.x * travelled_.x * gx * gx + step.y * travelled_.y * gy * gy;
    const float quadratic = square(step.x * gx) + square(step.y * gy);
    // Solves quadratic * t² + 2 * linear * t + constant = 0 for the fraction t. With radii 10 and
    // 5, nothing travelled and a step of (20, 0), the terms are 4, 0 and -1, so t = 2 / 4 = 0.5,
    // which is 10 pixels along.
    const float discriminant = square(linear) - quadratic * constant;
    if (discriminant < 0) return kNoDab;
    const float fraction = (std::sqrt(discriminant) - linear) / quadratic;
    if (fraction >= 0 && fraction <= 1) return dabAt(fraction);
    travelled_ += step;
    return kNoDab;
}

float StrokeDistance::timedPart(float duration) {
    const float interval = brush_math::limit(timing_.interval, kMinInterval, kNeverMilliseconds);
    const float needed = interval - waited_;
    if (needed <= 0) return dabAt(0);
    // With an interval of 20, 15 already waited and a duration of 10, the dab falls at 5 / 10 =
    // 0.5.
    if (duration >= needed) return dabAt(needed / duration);
    waited_ += duration;
    return kNoDab;
}

void StrokeDistance::followLockedAngle(float angle) {
    std::optional<float>& locked = history_.lockedAngle;
    if (!locked) {
        locked = angle;
        return;
    }
    const float step = spacing_.x == spacing_.y ? spacing_.x : std::hypot(spacing_.x, spacing_.y);
    const float settled = kLockedAngleDabs * step;
    // The strict comparison also rules out a `settled` of 0 as divisor. With a spacing of 5 the
    // angle settles over 100 pixels, and at 25 pixels a new angle still has a weight of 0.75.
    if (history_.strokeLength < settled && brush_math::shorterArc(*locked, angle) < kLockedAngleReach) {
        locked = brush_math::mix(*locked, angle, (settled - history_.strokeLength) / settled);
    }
}

void StrokeDistance::registerDab(const PaintingInfo& info, const DabSpacing& spacing, const DabTiming& timing) {
    const float angle = info.drawingAngle();
    // Runs before the stroke length and the spacing change, so the weight rests on the state that
    // the previous dab left. Hovering neither sets nor moves the locked angle.
    if (!info.hovering) followLockedAngle(angle);
    if (hasLastDab_) history_.strokeLength += info.drawingDistance();
    history_.lastAngle = angle;
    history_.lastPosition = info.position;
    history_.peakPressure = std::max(info.pressure, history_.peakPressure);
    ++history_.dabIndex;
    hasLastDab_ = true;
    lastInfo_ = info;
    spacing_ = spacing;
    timing_ = timing;
}

void StrokeDistance::setUpdateIntervals(float spacingInterval, float timingInterval) {
    spacingUpdateInterval_ = spacingInterval;
    timingUpdateInterval_ = timingInterval;
}

// Leaves the distance travelled alone, so it counts towards the new spacing.
void StrokeDistance::updateSpacing(const DabSpacing& spacing) {
    spacing_ = spacing;
    sinceSpacingUpdate_ = 0;
}

void StrokeDistance::updateTiming(const DabTiming& timing) {
    timing_ = timing;
    sinceTimingUpdate_ = 0;
}

}  // namespace tervyn
