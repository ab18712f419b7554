/*
 * Turns painting samples into the readings that drive brush options, with value() as the common
 * entry point. Sensors without settings share one template, which passes its type on to
 * readPlainSensor. Fade, distance and time share a base class instead: each supplies its raw
 * progress and its length, and the base's value() makes the reading out of them. These three and
 * the drawing angle take their settings from a KisValueMap through readSettings.
 */
#pragma once

#include "doodle/brush/dynamic_sensor.h"

namespace tervyn {

// Serves every PlainSensor type, so a new alias below also needs its reading there.
float readPlainSensor(SensorType type, const PaintingInfo& info);

// A sensor without settings of its own, whose reading depends on the sample alone.
template <SensorType Type, bool Additive = false>
class PlainSensor final : public KisDynamicSensor {
public:
    // The same template argument goes to the base and to the reading, so the reported type and the
    // value cannot drift apart.
    PlainSensor() : KisDynamicSensor(Type) {}
    float value(const PaintingInfo& info) const override { return readPlainSensor(Type, info); }
    // Only the rotation and tilt direction aliases pass true; the others take the default.
    bool isAdditive() const override { return Additive; }
};

using KisDynamicSensorPressure = PlainSensor<SensorType::Pressure>;
using KisDynamicSensorPressureIn = PlainSensor<SensorType::PressureIn>;
using KisDynamicSensorSpeed = PlainSensor<SensorType::Speed>;
using KisDynamicSensorRotation = PlainSensor<SensorType::Rotation, true>;
using KisDynamicSensorXTilt = PlainSensor<SensorType::XTilt>;
using KisDynamicSensorYTilt = PlainSensor<SensorType::YTilt>;
using KisDynamicSensorTiltDirection = PlainSensor<SensorType::TiltDirection, true>;
using KisDynamicSensorTiltElevation = PlainSensor<SensorType::TiltElevation>;
using KisDynamicSensorPerspective = PlainSensor<SensorType::Perspective>;
using KisDynamicSensorTangentialPressure = PlainSensor<SensorType::TangentialPressure>;

// Random for each dab, or once for each stroke and option.
class KisDynamicSensorFuzzy final : public KisDynamicSensor {
public:
    KisDynamicSensorFuzzy(bool perStroke, const std::string& optionName);
    float value(const PaintingInfo& info) const override;
    bool isAdditive() const override { return true; }
    bool followsCanvasRotation() const override { return false; }

private:
    // No member keeps the option's name, so whatever value() needs of it has to be in this key.
    std::string seedKey_;
};

// Rises from 0 to 1 over a length of the stroke, then stays or starts again.
class ProgressSensor : public KisDynamicSensor {
public:
    // Final, so that derived classes can vary the progress and the length but not how the end of
    // the length is handled.
    float value(const PaintingInfo& info) const final;
    void setPeriodic(bool periodic) { periodic_ = periodic; }

protected:
    ProgressSensor(SensorType type, bool periodic, int32_t length)
        : KisDynamicSensor(type), length_(length), periodic_(periodic) {}
    // The key and the fallback are parameters because the derived sensors share this reader but
    // not the name or default of their length.
    void readProgressSettings(const KisValueMap& settings, const char* lengthKey, int32_t fallback);
    // Has to be in the same unit as length_: dabs for the fade, pixels for the distance.
    virtual float progress(const PaintingInfo& info) const = 0;

    // Protected because the setLength methods of the derived classes write it directly.
    int32_t length_;

private:
    bool periodic_;
};

class KisDynamicSensorFade final : public ProgressSensor {
public:
    KisDynamicSensorFade();
    void readSettings(const KisValueMap& settings) override;
    void setLength(int32_t dabs) { length_ = dabs; }

private:
    float progress(const PaintingInfo& info) const override;
};

class KisDynamicSensorDistance final : public ProgressSensor {
public:
    KisDynamicSensorDistance();
    void readSettings(const KisValueMap& settings) override;
    void setLength(int32_t pixels) { length_ = pixels; }

private:
    float progress(const PaintingInfo& info) const override;
};

class KisDynamicSensorTime final : public ProgressSensor {
public:
    KisDynamicSensorTime();
    void readSettings(const KisValueMap& settings) override;
    // Takes a float while length_ holds whole units, so the seconds cannot simply be assigned as
    // in the other two sensors.
    void setLength(float seconds);

private:
    // The sample already carries its time, so no history of the stroke is needed.
    float progress(const PaintingInfo& info) const override { return info.time; }
};

class KisDynamicSensorDrawingAngle final : public KisDynamicSensor {
public:
    KisDynamicSensorDrawingAngle() : KisDynamicSensor(SensorType::DrawingAngle) {}
    float value(const PaintingInfo& info) const override;
    void readSettings(const KisValueMap& settings) override;
    bool isAbsoluteRotation() const override { return true; }
    bool followsCanvasRotation() const override { return false; }

    bool fanCornersEnabled() const { return fanCornersEnabled_; }
    int32_t fanCornersStep() const { return fanCornersStep_; }  // degrees
    bool lockedAngleMode() const { return lockedAngleMode_; }

private:
    static constexpr int32_t kDefaultFanStep = 30;

    bool fanCornersEnabled_ = false;
    // Holds the default until settings are read, though it has no say while fan corners are off.
    int32_t fanCornersStep_ = kDefaultFanStep;
    int32_t angleOffset_ = 0;
    bool lockedAngleMode_ = false;
};

}  // namespace tervyn
