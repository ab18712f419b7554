/*
 * Translates between sensor types, their text ids and sensor objects. A type's numeric value is
 * also its index in kSensorIdentifiers, so the enum and that table must keep the same order. A new
 * sensor needs a case in createSensorFromType, a table entry at its own index and a place in
 * whichever lists should offer it.
 */
#include "doodle/brush/sensor_factory.h"

#include <algorithm>

#include "doodle/brush/sensors.h"

namespace tervyn {

SensorPtr createSensorFromType(SensorType type, const std::string& optionName) {
    using enum SensorType;
    switch (type) {
        // Both fuzzy types share a class, and the flag makes the value last for a whole stroke.
        // The option name matters to these two alone.
        case Fuzzy: return makeIntrusive<KisDynamicSensorFuzzy>(false, optionName);
        case FuzzyStroke: return makeIntrusive<KisDynamicSensorFuzzy>(true, optionName);
        case Speed: return makeIntrusive<KisDynamicSensorSpeed>();
        case Fade: return makeIntrusive<KisDynamicSensorFade>();
        case Distance: return makeIntrusive<KisDynamicSensorDistance>();
        case Time: return makeIntrusive<KisDynamicSensorTime>();
        case DrawingAngle: return makeIntrusive<KisDynamicSensorDrawingAngle>();
        case Rotation: return makeIntrusive<KisDynamicSensorRotation>();
        case Pressure: return makeIntrusive<KisDynamicSensorPressure>();
        case XTilt: return makeIntrusive<KisDynamicSensorXTilt>();
        case YTilt: return makeIntrusive<KisDynamicSensorYTilt>();
        case TiltDirection: return makeIntrusive<KisDynamicSensorTiltDirection>();
        case TiltElevation: return makeIntrusive<KisDynamicSensorTiltElevation>();
        case Perspective: return makeIntrusive<KisDynamicSensorPerspective>();
        case TangentialPressure: return makeIntrusive<KisDynamicSensorTangentialPressure>();
        case PressureIn: return makeIntrusive<KisDynamicSensorPressureIn>();
        // Unknown ends up here, so an unrecognised id gives null as well.
        default: return nullptr;
    }
}

SensorPtr createSensorFromId(std::string_view id, const std::string& optionName) {
    return createSensorFromType(sensorTypeFromId(id), optionName);
}

SensorPtr createSensorFromSettings(SensorType type, const KisValueMap& settings, const std::string& optionName) {
    SensorPtr sensor = createSensorFromType(type, optionName);
    // An empty map must not be read, as absent keys would replace the constructor's defaults: a
    // time sensor would drop from 3000 milliseconds to 30 and stop repeating.
    if (sensor && !settings.empty()) sensor->readSettings(settings);
    return sensor;
}

SensorType sensorTypeFromId(std::string_view id) {
    const auto found = std::ranges::find(kSensorIdentifiers, id, &KisIdentifier::id);
    // Tested before the cast, since the end position would otherwise pass for a type.
    if (found == kSensorIdentifiers.end()) return SensorType::Unknown;
    return static_cast<SensorType>(found - kSensorIdentifiers.begin());
}

std::string_view sensorIdFromType(SensorType type) {
    const auto index = static_cast<size_t>(type);
    // A value past the table gives an empty view instead of reading beyond its end.
    return index < kSensorIdentifiers.size() ? kSensorIdentifiers[index].id : std::string_view();
}

std::span<const SensorType> sensorTypeList() {
    using enum SensorType;
    // Static, because the returned span refers to the array after the function ends. Distance is
    // not in this list but is in sensorIdList, which in turn leaves out PressureIn.
    static constexpr std::array kTypes{Pressure,      PressureIn,  XTilt,        YTilt,       TiltDirection,
                                       TiltElevation, Speed,       DrawingAngle, Rotation,    Time,
                                       Fuzzy,         FuzzyStroke, Fade,         Perspective, TangentialPressure};
    return kTypes;
}

std::vector<KisIdentifier> sensorIdList() {
    using enum SensorType;
    std::vector<KisIdentifier> identifiers;
    for (const SensorType type : {Pressure, XTilt, YTilt, TiltDirection, TiltElevation, Speed, DrawingAngle, Rotation,
                                  Distance, Time, Fuzzy, FuzzyStroke, Fade, Perspective, TangentialPressure}) {
        // The index is not checked, so each type listed above needs an entry in the table.
        identifiers.push_back(kSensorIdentifiers[static_cast<size_t>(type)]);
    }
    return identifiers;
}

}  // namespace tervyn
