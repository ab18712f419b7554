/*
 * Converts a PaintingInfo into the number that drives a brush option. Sensors without settings are
 * read through readPlainSensor, and the others have classes of their own. Fade, distance and time
 * supply only their progress and their settings, while ProgressSensor turns progress into a
 * fraction. Ranges differ: fuzzy values and tilt direction run from -1 to 1, progress from 0 to 1.
 */
#include "doodle/brush/sensors.h"

#include "doodle/brush/brush_math.h"

namespace tervyn {
namespace {

constexpr float kFullSpeed = 30;  // pixels a millisecond
constexpr float kFullTilt = 60;   // degrees
constexpr int32_t kFadeDabs = 1000;
constexpr int32_t kDistancePixels = 30;
constexpr int32_t kTimeMilliseconds = 3000;
constexpr int32_t kStoredTimeMilliseconds = 30;  // for settings that name no duration

float tiltElevation(const PaintingInfo& info) {
    const float x = brush_math::limit(info.xTilt / kFullTilt, -1, 1);
    const float y = brush_math::limit(info.yTilt / kFullTilt, -1, 1);
    // The divisor evens out diagonal tilts: with x and y both 1, the square root of 2 is divided
    // by itself, giving 1 as for a full tilt along one axis.
    const float cosine = std::hypot(x, y) / std::sqrt(std::min(x * x, y * y) + 1);
    // An upright pen gives 1 and a full tilt 0; 30 degrees along one axis gives about 0.67. The
    // minimum keeps rounding from pushing acos out of its domain.
    return std::acos(std::min(cosine, 1.0f)) / (brush_math::kPi / 2);
}

float peakPressure(const PaintingInfo& info) {
    if (info.hovering) return 0;
    // A new peak counts at once, and a pressure of 0.4 after a peak of 0.7 still gives 0.7.
    return info.strokeHistory ? std::max(info.pressure, info.strokeHistory->peakPressure) : info.pressure;
}

}  // namespace

float readPlainSensor(SensorType type, const PaintingInfo& info) {
    using enum SensorType;
    switch (type) {
        case PressureIn: return peakPressure(info);
        case Speed: return std::min(info.speed / kFullSpeed, 1.0f);
        case Rotation: return info.rotation / 180;
        // The sign is dropped, so leaning either way reads the same: 1 when upright, 0 at 60
        // degrees.
        case XTilt: return 1 - std::abs(info.xTilt) / kFullTilt;
        case YTilt: return 1 - std::abs(info.yTilt) / kFullTilt;
        // No tilt along x and a positive one along y gives 0; a tilt along positive x alone gives
        // -0.5.
        case TiltDirection: return std::atan2(-info.xTilt, info.yTilt) / brush_math::kPi;
        case TiltElevation: return tiltElevation(info);
        case Perspective: return info.perspective;
        case TangentialPressure: return info.tangentialPressure;
        // Pressure itself lands here, as does any type without a case above.
        default: return info.pressure;
    }
}

KisDynamicSensorFuzzy::KisDynamicSensorFuzzy(bool perStroke, const std::string& optionName)
    : KisDynamicSensor(perStroke ? SensorType::FuzzyStroke : SensorType::Fuzzy), seedKey_(optionName + "FuzzyStroke") {}

float KisDynamicSensorFuzzy::value(const PaintingInfo& info) const {
    if (info.hovering) return 0;
    KisRandomSource& stroke = *info.randomSource();
    // Draws from the stroke's shared source, so each reading differs and moves the sequence on for
    // its other users.
    if (type() == SensorType::Fuzzy) return 2 * stroke.generateNormalized() - 1;
    // A fresh generator from the same seed repeats its first number, which holds the value steady
    // through the stroke without touching the shared sequence. The hashed key lets options differ
    // from one another.
    KisRandomSource option(stroke.seed() ^ std::hash<std::string>{}(seedKey_));
    return 2 * option.generateNormalized() - 1;
}

float ProgressSensor::value(const PaintingInfo& info) const {
    // Also keeps a length of 0 out of the division.
    if (info.hovering || length_ <= 0) return 1;
    const auto length = static_cast<float>(length_);
    const float done = progress(info);
    // With length 30 and progress 75, a periodic sensor gives 15 / 30 = 0.5, the other kind stays
    // at 1.
    return (periodic_ ? std::fmod(done, length) : std::min(done, length)) / length;
}

void ProgressSensor::readProgressSettings(const KisValueMap& settings, const char* lengthKey, int32_t fallback) {
    KisDynamicSensor::readSettings(settings);
    // An absent key switches repetition off, even for sensors constructed with it on.
    periodic_ = settings.boolValue("periodic", false);
    length_ = settings.intValue(lengthKey, fallback);
}

KisDynamicSensorFade::KisDynamicSensorFade() : ProgressSensor(SensorType::Fade, false, kFadeDabs) {}

void KisDynamicSensorFade::readSettings(const KisValueMap& settings) {
    readProgressSettings(settings, "length", kFadeDabs);
}

float KisDynamicSensorFade::progress(const PaintingInfo& info) const {
    return info.strokeHistory ? static_cast<float>(info.strokeHistory->dabIndex) : 0;
}

KisDynamicSensorDistance::KisDynamicSensorDistance() : ProgressSensor(SensorType::Distance, true, kDistancePixels) {}

void KisDynamicSensorDistance::readSettings(const KisValueMap& settings) {
    readProgressSettings(settings, "length", kDistancePixels);
}

float KisDynamicSensorDistance::progress(const PaintingInfo& info) const {
    return info.strokeHistory ? info.strokeHistory->strokeLength : 0;
}

KisDynamicSensorTime::KisDynamicSensorTime() : ProgressSensor(SensorType::Time, true, kTimeMilliseconds) {}

void KisDynamicSensorTime::readSettings(const KisValueMap& settings) {
    readProgressSettings(settings, "duration", kStoredTimeMilliseconds);
}

void KisDynamicSensorTime::setLength(float seconds) {
    length_ = brush_math::truncate(seconds * 1000);
}

float KisDynamicSensorDrawingAngle::value(const PaintingInfo& info) const {
    float angle = info.drawingAngle();
    if (lockedAngleMode_ && !info.angleOverride && info.strokeHistory) {
        // Until an angle has been locked, the current one is used.
        angle = info.strokeHistory->lockedAngle.value_or(angle);
    }
    // Angle 0 maps to 0.5 and a quarter turn to 0.75; an offset of 180 takes the latter to 1.25,
    // which wraps to 0.25.
    const float turns = angle / brush_math::kTwoPi + 0.5f + static_cast<float>(angleOffset_) / 360;
    return turns > 1 ? turns - 1 : turns;
}

void KisDynamicSensorDrawingAngle::readSettings(const KisValueMap& settings) {
    KisDynamicSensor::readSettings(settings);
    fanCornersEnabled_ = settings.boolValue("fanCornersEnabled", false);
    fanCornersStep_ = settings.intValue("fanCornersStep", kDefaultFanStep);
    angleOffset_ = settings.intValue("angleOffset", 0);
    lockedAngleMode_ = settings.boolValue("lockedAngleMode", false);
}

}  // namespace tervyn
