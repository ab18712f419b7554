#pragma once

#include <span>
#include <vector>

#include "doodle/brush/dynamic_sensor.h"

namespace tervyn {

using SensorPtr = IntrusivePtr<KisDynamicSensor>;

// Each gives null when no sensor has that type or id.
SensorPtr createSensorFromType(SensorType type, const std::string& optionName);
SensorPtr createSensorFromId(std::string_view id, const std::string& optionName);
SensorPtr createSensorFromSettings(SensorType type, const KisValueMap& settings, const std::string& optionName);

SensorType sensorTypeFromId(std::string_view id);
std::string_view sensorIdFromType(SensorType type);

// The sensors that every option starts out with.
std::span<const SensorType> sensorTypeList();
// The sensors that can be chosen by their id.
std::vector<KisIdentifier> sensorIdList();

}  // namespace tervyn
