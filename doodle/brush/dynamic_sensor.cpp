/*
 * Passes a sensor's raw reading through a response curve and supplies the numbers and texts that
 * show its range. Curves work on 0 to 1, so signed and angular readings are shifted into that
 * range first and shifted back afterwards. The display functions share one table and need no
 * sensor object.
 */
#include "doodle/brush/dynamic_sensor.h"

#include "doodle/brush/brush_math.h"

namespace tervyn {
namespace {

constexpr size_t kTransferSize = 256;

struct SensorRange {
    const char* minimumLabel;
    const char* maximumLabel;
    int32_t minimum;
    int32_t maximum;
    const char* suffix;
    const char* lengthUnit = nullptr;  // set for the sensors whose maximum is their length
};

SensorRange rangeOf(SensorType type) {
    using enum SensorType;
    switch (type) {
        case Fuzzy:
        case FuzzyStroke: return {"", "", 0, 100, "%"};
        case Speed: return {"Slow", "Fast", 0, 100, "%"};
        case Fade: return {"0", "1000", 0, 1000, "", ""};
        case Distance: return {"0 px", "30 px", 0, 30, " px", " px"};
        case Time: return {"0 s", "3 s", 0, 3000, " ms", " s"};
        case DrawingAngle:
        case Rotation:
        case TiltDirection: return {"0°", "360°", 0, 360, "°"};
        case Pressure:
        case TangentialPressure:
        case PressureIn: return {"Low", "High", 0, 100, "%"};
        case XTilt:
        case YTilt: return {"-60°", "0°", -60, 0, "°"};
        // The minimum may be the larger number, as here, so code that uses a range must not assume
        // that it ascends.
        case TiltElevation: return {"90°", "0°", 90, 0, "°"};
        case Perspective: return {"Far", "Near", 0, 100, "%"};
        default: return {"0.0", "1.0", 0, 100, "%"};
    }
}

// Applied twice it gives the turn back: 0.25 becomes 0.75, then 0.25 again.
float addHalfTurn(float turns) {
    return brush_math::wrap(turns + 0.5f, 1);
}

}  // namespace

float KisDynamicSensor::parameter(const PaintingInfo& info, const CubicCurve& curve, bool useCurve) const {
    const float reading = value(info);
    if (!useCurve) return reading;
    const auto through = [&](float x) { return CubicCurve::interpolateLinear(x, curve.floatTransfer(kTransferSize)); };
    // An additive reading of 0 meets the curve at 0.5, and a curve result of 0.5 comes back as 0,
    // which is no change.
    if (isAdditive()) return 2 * through((reading + 1) / 2) - 1;
    // The half turn puts a reading of 0 at the middle of the curve instead of at its ends.
    if (isAbsoluteRotation()) return addHalfTurn(through(addHalfTurn(reading)));
    return through(reading);
}

void KisDynamicSensor::readSettings(const KisValueMap& settings) {
    // Set anew on each read, so settings without a curve text clear the flag.
    hasOwnCurve_ = !settings.stringValue("curve", "").empty();
    curve_ = settings.curveValue("curve", curve_);
}

std::string KisDynamicSensor::minimumLabel(SensorType type) {
    return rangeOf(type).minimumLabel;
}

std::string KisDynamicSensor::maximumLabel(SensorType type, int32_t maximum) {
    const SensorRange range = rangeOf(type);
    // This tests the pointer, not the text: a fade has an empty unit, yet a maximum of 500 still
    // gives "500".
    if (range.lengthUnit && maximum >= 0) return std::to_string(maximum) + range.lengthUnit;
    return range.maximumLabel;
}

int32_t KisDynamicSensor::minimumValue(SensorType type) {
    return rangeOf(type).minimum;
}

int32_t KisDynamicSensor::maximumValue(SensorType type, int32_t maximum) {
    const SensorRange range = rangeOf(type);
    return range.lengthUnit && maximum >= 0 ? maximum : range.maximum;
}

std::string KisDynamicSensor::valueSuffix(SensorType type) {
    return rangeOf(type).suffix;
}

}  // namespace tervyn
