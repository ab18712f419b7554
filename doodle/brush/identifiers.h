/*
 * Holds the numbers and texts by which brush settings name sensors, options and paint ops. A
 * sensor's number is also its index in the identifier table, so the enum and the table must change
 * together.
 */
#pragma once

#include <array>
#include <string_view>

namespace tervyn {

// The views own no text, so whatever they refer to must outlive them; the table below uses
// literals.
struct KisIdentifier {
    std::string_view id;
    std::string_view name;  // for display only
};

// The numbers are the keys of an option's "SensorList".
enum class SensorType {
    Fuzzy = 0,
    FuzzyStroke = 1,
    Speed = 2,
    Fade = 3,
    Distance = 4,
    Time = 5,
    DrawingAngle = 6,
    Rotation = 7,
    Pressure = 8,
    XTilt = 9,
    YTilt = 10,
    // The id text differs from the enumerator: this one is "ascension" and the next is
    // "declination".
    TiltDirection = 11,
    TiltElevation = 12,
    Perspective = 13,
    TangentialPressure = 14,
    // Its entry in the table keeps `PressureIn` at index 16.
    SensorsList = 15,
    PressureIn = 16,
    // Lies outside the table, so check for it before using a type as an index.
    Unknown = 255,
};

inline constexpr std::string_view kSensorContext = "Context: dynamic sensors";

// Indexed by SensorType.
inline constexpr std::array<KisIdentifier, 17> kSensorIdentifiers{{
    {"fuzzy", kSensorContext},
    {"fuzzystroke", kSensorContext},
    {"speed", kSensorContext},
    {"fade", kSensorContext},
    {"distance", kSensorContext},
    {"time", kSensorContext},
    {"drawingangle", kSensorContext},
    {"rotation", kSensorContext},
    {"pressure", kSensorContext},
    {"xtilt", kSensorContext},
    {"ytilt", kSensorContext},
    {"ascension", kSensorContext},
    {"declination", kSensorContext},
    {"perspective", kSensorContext},
    {"tangentialpressure", kSensorContext},
    {"sensorslist", "SHOULD NOT APPEAR IN THE UI !"},
    {"pressurein", kSensorContext},
}};

inline constexpr char kSpacingUpdateKey[] = "updateSpacingBetweenDabs";
inline constexpr char kSpacingIsotropicKey[] = "Isotropic";
inline constexpr char kScatterAxisXKey[] = "Scattering/AxisX";
inline constexpr char kScatterAxisYKey[] = "Scattering/AxisY";
inline constexpr char kScatterAmountKey[] = "Scattering/Amount";
inline constexpr char kSharpnessThresholdKey[] = "softness";
inline constexpr char kSharpnessFactorKey[] = "factor";

// Two points, 0,0 and 1,1, which describe a straight rising line.
inline constexpr char kDefaultCurveText[] = "0,0;1,1;";

inline constexpr char kBrushOpId[] = "paintbrush";
// Begins with the whole of `kBrushOpId`, so a prefix test for that id matches both.
inline constexpr char kShapeOpId[] = "paintbrush_shape";

}  // namespace tervyn
