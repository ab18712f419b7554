// Curves, settings maps, sensors and options.
#include <chrono>
#include <set>
#include <thread>

#include "doodle/brush/brush_math.h"
#include "doodle/brush/brush_options.h"
#include "doodle/brush/paint_op_settings.h"
#include "doodle/brush/painting_info_builder.h"
#include "doodle/brush/text_parsing.h"
#include "tests/doodle/settings_support.h"

namespace tervyn::test {
namespace {

using brush_math::kPi;
using enum SensorType;
using testing::ElementsAre;

// The expected values are written to at most four places, so a thousandth absorbs their rounding.
constexpr float kNear = 1e-3f;

CubicCurve curveOf(const char* text) {
    CubicCurve curve;
    curve.fromString(text);
    return curve;
}

// The points are joined by a cubic without curvature at its ends. For 0,0;0.5,1;1,0 the straight
// average at 0.25 is 0.5, and the bend at the middle point adds 0.1875, which makes 0.6875.
// Outside its points the curve holds the outermost value, so x = 5 reads 0.6. A piece without a
// comma is skipped, a text without points reads 0, and of two points at the same x the first is
// read there.
TEST(CubicCurve, PassesANaturalSplineThroughItsPoints) {
    const struct {
        const char* text;
        float x, y;
    } cases[] = {
        {"0,0;1,1;", 0.3f, 0.3f},
        {"0,0;1,0.5;", 0.5f, 0.25f},
        {"0,0;0.5,1;1,0;", 0.25f, 0.6875f},
        {"0,0;0.5,1;1,0;", 0.75f, 0.6875f},
        {"0,0;0.25,0.5;0.5,0.5;1,1;", 0.75f, 0.6522f},
        {"0.2,0.4;0.8,0.6;", 0, 0.4f},
        {"0.2,0.4;junk;0.8,0.6", 5, 0.6f},
        {"no points", 0.5f, 0},
        {"0.5,0.7;", 0.1f, 0.7f},
        {"0.5,0.2;0.5,0.9;", 0.5f, 0.2f},
    };
    for (const auto& [text, x, y] : cases) EXPECT_NEAR(curveOf(text).value(x), y, kNear) << text << " at " << x;
    EXPECT_NEAR(CubicCurve::fromPoints({{1, 1}, {0, 0}}).value(0.3f), 0.3f, kNear);
}

TEST(CubicCurve, KeepsItsPointsWhenATextIsBadAndDropsItsTableWhenNot) {
    CubicCurve curve;
    EXPECT_THROW(curve.fromString("0,0.5;x,1;"), std::invalid_argument);
    EXPECT_THROW(curve.fromString("0,1e99;"), std::out_of_range);
    // Entry 51 of 256 is 51 / 255 = 0.2, which the default curve returns unchanged, so neither
    // failed text left a point behind. A table kept from this read would still give 0.2 after the
    // next text, where 0.8 is due.
    EXPECT_NEAR(curve.floatTransfer(256)[51], 0.2f, kNear);
    curve.fromString("0,1;1,0;");
    EXPECT_NEAR(curve.floatTransfer(256)[51], 0.8f, kNear);

    const std::array table{0.25f, 0.5f, 1.0f};
    EXPECT_FLOAT_EQ(CubicCurve::interpolateLinear(0.75f, table), 0.75f);
    EXPECT_FLOAT_EQ(CubicCurve::interpolateLinear(-0.2f, table), -0.25f);
    EXPECT_FLOAT_EQ(CubicCurve::interpolateLinear(1.7f, table), 1);
    EXPECT_THAT(splitString("a;;b;", ';'), ElementsAre("a", "", "b"));
}

TEST(KisValueMap, ConvertsByTheStoredType) {
    const KisValueMap map =
        settingsOf({{"text", "12px"}, {"fraction", -2.9f}, {"wide", 4294967295u}, {"int", -1}, {"curve", "0,1;1,1;"}});
    // A text gives its leading digits, a fraction is cut towards zero, and a key in another case
    // counts as missing and gives the default. The same fraction read as 64 bits gives 0, neither
    // its own value nor the default.
    EXPECT_EQ(map.intValue("text", 7), 12);
    EXPECT_EQ(map.intValue("fraction", 7), -2);
    EXPECT_EQ(map.intValue("Text", 7), 7);
    EXPECT_EQ(map.int64Value("fraction", 7), 0);
    EXPECT_EQ(map.int64Value("wide", 7), 4294967295);
    EXPECT_EQ(map.int64Value("int", 7), -1);
    EXPECT_EQ(map.stringValue("int", "none"), "none");
    EXPECT_TRUE(map.mapValue("text").empty());
    EXPECT_FLOAT_EQ(map.curveValue("curve", {}).value(0), 1);

    ValueMap target = mapOf({{"int", 5}});
    map.exportTo(target);
    // Exporting adds the four keys that the target lacks and leaves its own int at 5 instead of
    // the map's -1.
    EXPECT_EQ(target.size(), 5u);
    EXPECT_EQ(target["int"], Value(5));
}

TEST(KisPaintOpSettings, EqualSettingsThatHoldAllOfTheirKeys) {
    KisBrushPaintOpSettings few(nullptr), more(nullptr);
    few.setOpacity(0.5f);
    more.assignFrom(mapOf({{"OpacityValue", 0.5f}, {"extra", 1}}));
    // The comparison goes by the keys of the object it is called on, so a surplus key in the other
    // goes unnoticed and the two directions differ.
    EXPECT_TRUE(few.isEqualTo(&more));
    EXPECT_FALSE(more.isEqualTo(&few));
    EXPECT_FALSE(few.isEqualTo(nullptr));
    EXPECT_EQ(few.brushSize(), 0);
    EXPECT_EQ(more.brushSize(), 15);
}

TEST(KisRandomSource, FollowsItsSeedAndStaysInRange) {
    // The first draw of xoshiro256++ after SplitMix64 seeding with 0 is 0x53175d61490b23df.
    EXPECT_FLOAT_EQ(KisRandomSource(0).generateNormalized(), static_cast<float>(0x53175d61490b23df * 0x1p-64));
    // This range holds 2^32 values, a count that needs more than 32 bits. The draw modulo that
    // count is its low half, 0x490b23df, which is added to the lower bound.
    EXPECT_EQ(KisRandomSource(0).generateInRange(INT32_MIN, INT32_MAX), INT32_MIN + 0x490b23df);
    KisRandomSource source(1);
    std::set<int32_t> seen;
    for (int i = 0; i < 100; ++i) seen.insert(source.generateInRange(-2, 2));
    EXPECT_THAT(seen, ElementsAre(-2, -1, 0, 1, 2));
}

// The stroke runs from the history's point (10, 10) to (10, 20), straight down the y axis. The
// angle and scatter tests depend on that quarter turn.
PaintingInfo busySample() {
    PaintingInfo info({10, 20});
    info.pressure = 0.3f;
    info.speed = 15;
    info.rotation = 90;
    info.xTilt = -30;
    info.tangentialPressure = 0.2f;
    info.perspective = 0.9f;
    info.time = 3750;
    info.strokeHistory = StrokeHistory{45, 1250, 0, {10, 10}, 0.8f, kPi};
    return info;
}

TEST(DynamicSensors, ReadTheirQuantity) {
    const struct {
        const char* id;
        ValueMap settings;
        float value;
    } cases[] = {
        {"pressure", {}, 0.3f},
        {"pressurein", {}, 0.8f},
        {"speed", {}, 0.5f},
        {"rotation", {}, 0.5f},
        {"xtilt", {}, 0.5f},
        {"ytilt", {}, 1},
        {"ascension", {}, 0.5f},
        {"declination", {}, 2 / 3.0f},
        {"perspective", {}, 0.9f},
        {"tangentialpressure", {}, 0.2f},
        {"fade", {}, 1},
        {"fade", mapOf({{"periodic", true}}), 0.25f},
        {"fade", mapOf({{"periodic", true}, {"length", 0}}), 1},
        {"time", {}, 0.25f},
        {"time", mapOf({{"duration", 7500}}), 0.5f},
        {"distance", {}, 0.5f},
        {"drawingangle", {}, 0.75f},
        {"drawingangle", mapOf({{"angleOffset", 180}}), 0.25f},
        {"drawingangle", mapOf({{"lockedAngleMode", true}}), 1},
    };
    // The drawing angle reads half a turn more than the direction: downwards is 0.25, so 0.75. An
    // offset of 180 makes that 1.25, which wraps to 0.25, and the locked mode takes the pi of the
    // history, 0.5 + 0.5 = 1. Tilt lowers the reading from 1: none on y reads 1, and -30 on x
    // reads 0.5.
    for (const auto& [id, settings, value] : cases) {
        const SensorPtr sensor = createSensorFromSettings(sensorTypeFromId(id), KisValueMap(settings), "Size");
        EXPECT_NEAR(sensor->value(busySample()), value, kNear) << id;
        // The parameter may differ from the value by whole turns, so the fractions alone are
        // compared: 1 and 0 are the same angle.
        EXPECT_NEAR(std::fmod(sensor->parameter(busySample(), {}, true), 1), std::fmod(value, 1), kNear) << id;
    }
    EXPECT_FALSE(createSensorFromId("sensorslist", ""));
    EXPECT_FALSE(createSensorFromId("Pressure", ""));
    EXPECT_EQ(KisDynamicSensor::maximumLabel(Distance, 80), "80 px");
    EXPECT_EQ(KisDynamicSensor::maximumValue(Pressure, 80), 100);
}

TEST(DynamicSensors, FuzzyDrawsForEachDabAndFuzzyStrokeOnce) {
    PaintingInfoBuilder builder;
    const PaintingInfo first = builder.createPaintingInfo({.x = 3, .y = 4}, 0);
    // Mixing has to hand the stroke's random state on to the new sample, or FuzzyStroke would
    // change within a stroke.
    const PaintingInfo later = PaintingInfo::mix({}, 0.5f, first, builder.createPaintingInfo({.x = 9, .y = 4}, 5));
    const auto read = [](SensorType type, const char* option, const PaintingInfo& info) {
        // A fresh sensor serves each read, so readings that stay equal get that from the info and
        // not from a value kept in the sensor.
        return createSensorFromType(type, option)->value(info);
    };
    EXPECT_NE(read(Fuzzy, "Size", first), read(Fuzzy, "Size", later));
    EXPECT_EQ(read(FuzzyStroke, "Size", first), read(FuzzyStroke, "Size", later));
    EXPECT_NE(read(FuzzyStroke, "Size", first), read(FuzzyStroke, "Ratio", first));
    builder.reset();
    EXPECT_NE(read(FuzzyStroke, "Size", first), read(FuzzyStroke, "Size", builder.createPaintingInfo({.x = 5}, 0)));
}

TEST(KisCurveOption, CombinesItsSensors) {
    const ValueMapIntKey two = sensorList({Pressure, Speed});  // they read 0.3 and 0.5
    const ValueMapIntKey ownCurve = sensorList({Pressure}, mapOf({{"curve", "0,1;1,0;"}}));
    const std::pair<ValueMap, float> cases[] = {
        {{}, 1},
        {mapOf({{"Checked", true}}), 0.3f},
        {mapOf({{"Checked", true}, {"Pressure", false}}), 1},
        {mapOf({{"Checked", true}, {"Value", 0.5}, {"UseCurve", false}}), 0.5f},
        {mapOf({{"Checked", true}, {"Value", 9.0}}), 1},
        {mapOf({{"Checked", true}, {"commonCurve", "0,0;1,0.5;"}}), 0.15f},
        {mapOf({{"Checked", true}, {"SensorList", ownCurve}}), 0.3f},
        {mapOf({{"Checked", true}, {"SensorList", ownCurve}, {"UseSameCurve", false}}), 0.7f},
        {mapOf({{"Checked", true}, {"SensorList", sensorList({Rotation})}}), 0.75f},
        {mapOf({{"Checked", true}, {"SensorList", two}}), 0.15f},
        {mapOf({{"Checked", true}, {"SensorList", two}, {"curveMode", 1}}), 0.8f},
        {mapOf({{"Checked", true}, {"SensorList", two}, {"curveMode", 2}}), 0.5f},
        {mapOf({{"Checked", true}, {"SensorList", two}, {"curveMode", 3}}), 0.3f},
        {mapOf({{"Checked", true}, {"SensorList", two}, {"curveMode", 4}}), 0.2f},
    };
    // The readings 0.3 and 0.5 combine by curveMode: their product 0.15 by default, the sum for 1,
    // the larger for 2, the smaller for 3 and the difference for 4. A Value of 9 gives 9 * 0.3 =
    // 2.7, held to 1; limiting Value first would give 0.3. A sensor's own curve counts once
    // UseSameCurve is off: 1 - 0.3 = 0.7.
    for (const auto& entry : cases) {
        KisPressureSizeOption option;
        option.readFromSettings(settingsOf({{"SizeOption", entry.first}}));
        EXPECT_NEAR(option.factor(busySample()), entry.second, kNear) << "case " << &entry - cases;
    }
}

TEST(BrushOptions, RotationFollowsTheViewOrTheStroke) {
    PaintingInfo info = busySample();
    info.viewRotation = 90;
    KisPressureRotationOption option;
    EXPECT_NEAR(option.apply(info), kPi / 2, kNear);
    option.readOptionSetting(settingsOf({{"Checked", true}, {"SensorList", sensorList({DrawingAngle})}}));
    // This is 0.75 of a turn, the reading of the sample's downward stroke. Below, the override of
    // an eighth of a turn replaces that direction: 0.125 + 0.5 = 0.625 of a turn, or 5 pi / 4.
    EXPECT_NEAR(option.apply(info), 3 * kPi / 2, kNear);
    info.viewMirroredX = true;
    info.angleOverride = kPi / 4;
    EXPECT_NEAR(option.apply(info), 5 * kPi / 4, kNear);
}

TEST(BrushOptions, ScatterKeepsToItsAxes) {
    const PaintingInfo downwards = busySample();
    const auto scattered = [&](bool along, bool across) {
        KisPressureScatterOption option;
        option.readOptionSetting(settingsOf({{"Checked", true},
                                             {"UseCurve", false},
                                             {kScatterAmountKey, 2.0},
                                             {kScatterAxisXKey, along},
                                             {kScatterAxisYKey, across}}));
        Vec2 farthest;
        for (int i = 0; i < 400; ++i) {
            const Vec2 offset = option.apply(downwards, 10, 4) - downwards.position;
            farthest = {std::max(farthest.x, std::abs(offset.x)), std::max(farthest.y, std::abs(offset.y))};
        }
        // The reach is the amount 2 times the 10 passed in, so 20. The largest of the random
        // offsets may fall a little short, and rounding to steps of 5 takes 17.5 and more as 20.
        return Vec2{std::round(farthest.x / 5), std::round(farthest.y / 5)} * 5;
    };
    EXPECT_THAT(scattered(false, false), IsAt(0, 0));
    EXPECT_THAT(scattered(true, false), IsAt(0, 20));
    EXPECT_THAT(scattered(false, true), IsAt(20, 0));
    EXPECT_THAT(scattered(true, true), IsAt(20, 20));
}

TEST(SpeedEstimator, SmoothsTheSpeedOfItsRecentSamples) {
    SpeedEstimator estimator;
    EXPECT_EQ(estimator.nextSpeed({1, 1}, 0), 0);
    // 20 pixels in 10 ms are 2 a millisecond, but the smoothed speed takes up just a fifth of that
    // at first.
    EXPECT_FLOAT_EQ(estimator.nextSpeed({21, 1}, 10), 0.4f);
    float speed = 0;
    // More samples than the ring holds, at half a pixel a millisecond.
    for (float i = 1; i < 2 * SampleRing::kCapacity; ++i) speed = estimator.nextSpeed({21 + i, 1}, 10 + 2 * i);
    EXPECT_NEAR(speed, 0.5f, 0.01f);
}

// The speed of a stroke comes from the times of its points, not from how long painting them takes: a replayed stroke
// looks the same however busy the machine is.
TEST(PaintingInfoBuilder, TakesTheSpeedFromThePointsTimes) {
    using namespace std::chrono_literals;
    PaintingInfoBuilder builder;
    builder.createPaintingInfo({.x = 1, .y = 1}, 0);
    std::this_thread::sleep_for(30ms);
    // Both points carry time 0, so the 40 pixels between them must read 0 instead of being divided
    // by nothing.
    EXPECT_EQ(builder.createPaintingInfo({.x = 41, .y = 1}, 0).speed, 0);
    std::this_thread::sleep_for(30ms);
    EXPECT_GT(builder.createPaintingInfo({.x = 81, .y = 1}, 20).speed, 0);
}

}  // namespace
}  // namespace tervyn::test
