/*
 * Blends two stroke samples into one that lies between them, and works out the drawing angle and
 * distance of a sample from the history it carries. A mixed sample comes back without a history,
 * so its distance reads 1 and its angle 0, unless an override was copied, until a caller attaches
 * one.
 */
#include "doodle/brush/painting_info.h"

#include <chrono>

#include "doodle/brush/brush_math.h"

namespace tervyn {
namespace {

float mixRotation(float fromDegrees, float toDegrees, float t) {
    // Equal angles skip the trip through radians and so come back without rounding.
    if (fromDegrees == toDegrees) return toDegrees;
    const float from = brush_math::toRadians(fromDegrees);
    const float to = brush_math::toRadians(toDegrees);
    const float step = brush_math::shorterArc(from, to) * t;
    return brush_math::toDegrees(brush_math::turnTowards(from, step, to));
}

}  // namespace

PaintingInfo PaintingInfo::mix(Vec2 position, float t, const PaintingInfo& start, const PaintingInfo& end) {
    // What is not set again below, the angle override and the random source, stays that of `end`.
    PaintingInfo result = end;
    for (const auto field :
         {&PaintingInfo::pressure, &PaintingInfo::xTilt, &PaintingInfo::yTilt, &PaintingInfo::tangentialPressure,
          &PaintingInfo::perspective, &PaintingInfo::time, &PaintingInfo::speed}) {
        result.*field = brush_math::mix(start.*field, end.*field, t);
    }
    result.rotation = mixRotation(start.rotation, end.rotation, t);
    result.position = position;
    result.hovering = start.hovering;
    result.viewRotation = start.viewRotation;
    result.viewMirroredX = start.viewMirroredX;
    result.viewMirroredY = start.viewMirroredY;
    result.detailLevel = start.detailLevel;
    result.strokeHistory.reset();
    return result;
}

float PaintingInfo::drawingAngle() const {
    if (angleOverride) return *angleOverride;
    // drawingAngleSafe dereferences the history unchecked, so it is tested here.
    return strokeHistory ? drawingAngleSafe(*this) : 0;
}

float PaintingInfo::drawingDistance() const {
    if (!strokeHistory) return 1;
    return brush_math::distance(strokeHistory->lastPosition, position) * detailScale(detailLevel);
}

const IntrusivePtr<KisRandomSource>& PaintingInfo::randomSource() const {
    // Copies made before the first call each seed their own source; later copies share this one.
    if (!random_) {
        const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        random_ = makeIntrusive<KisRandomSource>(static_cast<uint64_t>(ticks));
    }
    return random_;
}

float drawingAngleSafe(const PaintingInfo& info) {
    const StrokeHistory& history = *info.strokeHistory;
    return brush_math::direction(history.lastPosition, info.position, history.lastAngle);
}

float detailScale(int32_t detailLevel) {
    // Negative levels count as 0, so the factor is never below 1; level 3 gives 8.
    return std::ldexp(1.0f, std::max(detailLevel, 0));
}

}  // namespace tervyn
