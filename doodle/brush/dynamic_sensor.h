#pragma once

#include <string>

#include "doodle/brush/cubic_curve.h"
#include "doodle/brush/identifiers.h"
#include "doodle/brush/painting_info.h"
#include "doodle/brush/value_map.h"

namespace tervyn {

// Reads one quantity of a stroke sample, such as pressure or direction, for a paint-op option.
class KisDynamicSensor : public KisShared {
public:
    explicit KisDynamicSensor(SensorType type) : type_(type) {}

    // The raw reading: in [-1, 1] for additive sensors, else usually in [0, 1].
    virtual float value(const PaintingInfo& info) const = 0;
    // The reading through a response curve.
    float parameter(const PaintingInfo& info, const CubicCurve& curve, bool useCurve) const;

    virtual void readSettings(const KisValueMap& settings);
    virtual bool isAdditive() const { return false; }
    virtual bool isAbsoluteRotation() const { return false; }
    virtual bool followsCanvasRotation() const { return true; }

    SensorType type() const { return type_; }
    bool isActive() const { return active_; }
    void setActive(bool active) { active_ = active; }
    bool hasOwnCurve() const { return hasOwnCurve_; }
    const CubicCurve& curve() const { return curve_; }

    // The ends of a sensor's range, for display. `maximum` is the length of a fade, distance or time sensor; a negative
    // one stands for the default.
    static std::string minimumLabel(SensorType type);
    static std::string maximumLabel(SensorType type, int32_t maximum = -1);
    static int32_t minimumValue(SensorType type);
    static int32_t maximumValue(SensorType type, int32_t maximum = -1);
    static std::string valueSuffix(SensorType type);

private:
    SensorType type_;
    bool active_ = false;
    bool hasOwnCurve_ = false;
    CubicCurve curve_;
};

}  // namespace tervyn
