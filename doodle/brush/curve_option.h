#pragma once

#include <map>
#include <optional>

#include "doodle/brush/sensor_factory.h"

namespace tervyn {

// What an option's sensors read for one dab; a part is absent when no active sensor gives it.
struct OptionValueComponents {
    float constant = 1;
    std::optional<float> scaling;
    std::optional<float> additive;
    std::optional<float> absoluteOffset;
    float minimum = 0;
    float maximum = 1;
};

// A property of the dabs, such as their size, that sensors drive through response curves.
class KisCurveOption {
public:
    // How the readings of several scaling sensors combine.
    enum class CurveMode { Product = 0, Sum = 1, Largest = 2, Smallest = 3, Spread = 4 };

    KisCurveOption(std::string name, float value, float minimum, float maximum);
    KisCurveOption(const KisCurveOption&) = delete;
    KisCurveOption& operator=(const KisCurveOption&) = delete;
    virtual ~KisCurveOption() = default;

    // Reads the sub-map named after the option, as in "SizeOption".
    virtual void readFromSettings(const KisValueMap& settings);
    virtual void readOptionSetting(const KisValueMap& option);
    // Adds the keys that only this kind of option has.
    virtual void writeExtraSettings(KisValueMap&) const {}

    virtual int32_t minimumLabelValue() const { return 0; }
    virtual int32_t maximumLabelValue() const { return 100; }
    virtual std::string valueSuffix() const { return "%"; }

    OptionValueComponents computeValueComponents(const PaintingInfo& info) const;
    float computeSizeLikeValue(const PaintingInfo& info) const;
    // The size-like value when the option is checked, else 1.
    float factor(const PaintingInfo& info) const { return checked_ ? computeSizeLikeValue(info) : 1; }

    void replaceSensor(SensorPtr sensor);
    const KisDynamicSensor* activeSensor(SensorType type) const;
    bool isChecked() const { return checked_; }
    float value() const { return value_; }

protected:
    void setClampedValue(double value);

    bool checkable_ = true;
    bool separateValue_ = false;  // the value is no factor of the sensors' result

private:
    void resetSensors();
    void readSensors(const Value& list);

    std::string name_;
    bool checked_ = false;
    bool useCurve_ = true;
    bool useSameCurve_ = true;
    CubicCurve commonCurve_;
    CurveMode curveMode_ = CurveMode::Product;
    std::map<SensorType, SensorPtr> sensors_;
    float minimum_;
    float maximum_;
    float value_ = 0;
};

}  // namespace tervyn
