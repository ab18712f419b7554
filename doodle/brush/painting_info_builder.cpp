/*
 * Turns each raw point into a PaintingInfo, carrying the random source and the speed estimator
 * from point to point. Call reset between strokes, or the next one goes on with the previous seed
 * and speed state.
 */
#include "doodle/brush/painting_info_builder.h"

#include <bit>

#include "doodle/brush/brush_math.h"
#include "doodle/brush/cubic_curve.h"
#include "doodle/brush/identifiers.h"

namespace tervyn {
namespace {

constexpr size_t kPressureTableSize = 1025;

float curvedPressure(float pressure) {
    // Built on the first call and then shared by every builder.
    static const std::vector<float> table = [] {
        CubicCurve curve;
        curve.fromString(kDefaultCurveText);
        return curve.floatTransfer(kPressureTableSize);
    }();
    return CubicCurve::interpolateLinear(pressure, table);
}

uint64_t seedOf(const RawPoint& point) {
    // The bits of x fill the upper half and those of y the lower, so equal coordinates give equal
    // seeds.
    return uint64_t{std::bit_cast<uint32_t>(point.x)} << 32 | std::bit_cast<uint32_t>(point.y);
}

}  // namespace

void PaintingInfoBuilder::reset() {
    speed_.restart();
    // Records already handed out keep the old source through their own pointers.
    random_ = nullptr;
}

PaintingInfo PaintingInfoBuilder::createPaintingInfo(const RawPoint& point, int32_t milliseconds) {
    if (!random_) random_ = makeIntrusive<KisRandomSource>(seedOf(point));

    PaintingInfo info({point.x, point.y});
    info.pressure = usePressure_ ? curvedPressure(point.pressure) : 1.0f;
    info.xTilt = point.xTilt;
    info.yTilt = point.yTilt;
    info.rotation = point.rotation;
    info.tangentialPressure = point.tangentialPressure;
    info.time = static_cast<float>(milliseconds);
    // Reads the position and time, so both must be set first.
    info.speed = speed_.nextSpeed(info.position, info.time);
    info.viewRotation = brush_math::wrap(viewRotation(), 360);
    info.viewMirroredX = viewMirroredX();
    info.viewMirroredY = viewMirroredY();
    info.setRandomSource(random_);
    return info;
}

}  // namespace tervyn
