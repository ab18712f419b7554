/*
 * Lets the brush tests write nested settings as plain braces, which become value maps, settings
 * objects or sensor lists keyed by the sensor type's number.
 */
#pragma once

#include <gmock/gmock.h>

#include "doodle/brush/identifiers.h"
#include "doodle/brush/value_map.h"

namespace tervyn::test {

// One entry of a settings map, without the Value around it.
struct Setting {
    // This constructor has to stay implicit, or entries such as {"Value", 0.5} would no longer
    // compile inside the braces.
    template <class T>
    Setting(const char* name, T plain) : key(name), value(std::move(plain)) {}
    std::string key;
    Value value;
};

inline ValueMap mapOf(std::initializer_list<Setting> settings) {
    ValueMap map;
    // With a repeated key the first entry stays, as emplace does not overwrite.
    for (const Setting& setting : settings) map.emplace(setting.key, setting.value);
    return map;
}

inline KisValueMap settingsOf(std::initializer_list<Setting> settings) {
    return KisValueMap(mapOf(settings));
}

inline ValueMapIntKey sensorList(std::initializer_list<SensorType> types, const ValueMap& settings = {}) {
    ValueMapIntKey list;
    for (const SensorType type : types) list.emplace(static_cast<int32_t>(type), settings);
    return list;
}

MATCHER_P2(IsAt, x, y, "") {
    *result_listener << "it is at " << arg.x << ", " << arg.y;
    return std::abs(arg.x - x) < 0.01 && std::abs(arg.y - y) < 0.01;
}

}  // namespace tervyn::test
