/*
 * Turns a painting sample into the value of one brush option. Settings fill the sensors, curves
 * and limits; computeValueComponents() then reads the active sensors and sorts their readings into
 * scaling, additive and rotation parts, which computeSizeLikeValue() multiplies with the constant
 * and clamps. Reading settings rebuilds the sensor map, so its earlier sensors do not carry over.
 */
#include "doodle/brush/curve_option.h"

#include <numeric>

#include "doodle/brush/brush_math.h"

namespace tervyn {
namespace {

float combine(const std::vector<float>& values, KisCurveOption::CurveMode mode) {
    using enum KisCurveOption::CurveMode;
    // A lone reading passes through in every mode; Spread would otherwise turn it into 0. The list
    // must not be empty, because minmax needs an element.
    if (values.size() == 1) return values.front();
    const auto [smallest, largest] = std::ranges::minmax(values);
    switch (mode) {
        case Sum: return std::accumulate(values.begin(), values.end(), 0.0f);
        case Largest: return largest;
        case Smallest: return smallest;
        case Spread: return largest - smallest;
        // Numbers that match no listed mode also multiply: 0.5 and 0.8 give 0.4, where Spread
        // gives 0.3.
        default: return std::accumulate(values.begin(), values.end(), 1.0f, std::multiplies());
    }
}

}  // namespace

KisCurveOption::KisCurveOption(std::string name, float value, float minimum, float maximum)
    : name_(std::move(name)), minimum_(std::min(minimum, maximum)), maximum_(std::max(minimum, maximum)) {
    // Needs the limits already in place; they are put in order above, so swapped arguments still
    // form a valid range.
    setClampedValue(value);
    resetSensors();
    sensors_.at(SensorType::Pressure)->setActive(true);
}

void KisCurveOption::setClampedValue(double value) {
    value_ = brush_math::limit(static_cast<float>(value), minimum_, maximum_);
}

void KisCurveOption::resetSensors() {
    sensors_.clear();
    for (const SensorType type : sensorTypeList()) replaceSensor(createSensorFromType(type, name_));
}

void KisCurveOption::replaceSensor(SensorPtr sensor) {
    // Read before the pointer is moved from.
    const SensorType type = sensor->type();
    sensors_[type] = std::move(sensor);
}

// The result is not owned by the caller, and a later reset or replacement of the sensors may free
// it.
const KisDynamicSensor* KisCurveOption::activeSensor(SensorType type) const {
    const auto found = sensors_.find(type);
    return found != sensors_.end() && found->second->isActive() ? found->second.get() : nullptr;
}

void KisCurveOption::readFromSettings(const KisValueMap& settings) {
    // An option named "Size" is looked up under "SizeOption".
    readOptionSetting(settings.mapValue(name_ + "Option"));
}

void KisCurveOption::readOptionSetting(const KisValueMap& option) {
    // Without an entry the option keeps its present state, sensors included.
    if (option.empty()) return;
    // "Pressure" takes precedence over "Checked" where both exist.
    if (checkable_) checked_ = option.boolValue(option.contains("Pressure") ? "Pressure" : "Checked", false);
    readSensors(option.lookup("SensorList"));
    useSameCurve_ = option.boolValue("UseSameCurve", true);
    if (useSameCurve_) commonCurve_ = option.curveValue("commonCurve", CubicCurve());
    value_ = option.floatValue("Value", maximum_);
    useCurve_ = option.boolValue("UseCurve", true);
    // Any stored integer is accepted here; combine() multiplies for those it does not know.
    curveMode_ = static_cast<CurveMode>(option.intValue("curveMode", 0));
}

void KisCurveOption::readSensors(const Value& list) {
    resetSensors();
    bool anyActive = false;
    if (const auto* entries = list.getIf<ValueMapIntKey>()) {
        for (const auto& [number, entry] : *entries) {
            const auto* map = entry.getIf<ValueMap>();
            // An entry that is not a map still activates its sensor, created from empty settings.
            const KisValueMap settings(map ? *map : ValueMap());
            const SensorPtr sensor = createSensorFromSettings(static_cast<SensorType>(number), settings, name_);
            if (!sensor) continue;
            sensor->setActive(true);
            replaceSensor(sensor);
            anyActive = true;
        }
    }
    // Leaves the option with a working sensor when the list is absent or yields none.
    if (!anyActive) sensors_.at(SensorType::Pressure)->setActive(true);
}

OptionValueComponents KisCurveOption::computeValueComponents(const PaintingInfo& info) const {
    OptionValueComponents result;
    // With a separate value the constant is a neutral 1, so value_ does not enter the product.
    result.constant = separateValue_ ? 1 : value_;
    result.minimum = minimum_;
    result.maximum = maximum_;
    if (!useCurve_) return result;

    std::vector<float> scalings;
    for (const auto& [type, sensor] : sensors_) {
        if (!sensor->isActive()) continue;
        const float reading = useSameCurve_ ? sensor->parameter(info, commonCurve_, true)
                                            : sensor->parameter(info, sensor->curve(), sensor->hasOwnCurve());
        if (sensor->isAdditive()) {
            // Additive readings add up, and the part stays unset without such a sensor, which
            // differs from a sum of 0. For absolute rotation the last sensor in map order wins.
            result.additive = result.additive.value_or(0) + reading;
        } else if (sensor->isAbsoluteRotation()) {
            result.absoluteOffset = reading;
        } else {
            scalings.push_back(reading);
        }
    }
    if (!scalings.empty()) result.scaling = combine(scalings, curveMode_);
    return result;
}

float KisCurveOption::computeSizeLikeValue(const PaintingInfo& info) const {
    const OptionValueComponents parts = computeValueComponents(info);
    // Maps additive readings from -1 to 1 onto 0 to 1, with 1 as the neutral factor when there are
    // none. Constant 0.8, scaling 0.5 and an additive sum of 0 give 0.8 * 0.5 * 0.5 = 0.2 before
    // the limits apply.
    const float additive = parts.additive ? (*parts.additive + 1) / 2 : 1;
    const float product = parts.constant * parts.absoluteOffset.value_or(1) * parts.scaling.value_or(1) * additive;
    return brush_math::limit(product, parts.minimum, parts.maximum);
}

}  // namespace tervyn
