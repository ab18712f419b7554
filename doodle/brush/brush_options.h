// The options of the brush op.
#pragma once

#include "doodle/brush/curve_option.h"

namespace tervyn {

// The factor multiplies the brush's own scale, and the gap between dabs shrinks along with it.
struct KisPressureSizeOption : KisCurveOption {
    KisPressureSizeOption() : KisCurveOption("Size", 1, 0, 1) {}
};

// Changes the shape of the dab but not the gaps, which KisBrushOp measures from the scale alone.
struct KisPressureRatioOption : KisCurveOption {
    KisPressureRatioOption() : KisCurveOption("Ratio", 1, 0, 1) {}
};

struct KisPressureRateOption : KisCurveOption {
    KisPressureRateOption() : KisCurveOption("Rate", 1, 0, 1) {}
};

struct KisPressureSoftnessOption : KisCurveOption {
    KisPressureSoftnessOption() : KisCurveOption("Softness", 1, 0.1f, 1) {}
};

struct KisPressureLightnessStrengthOption : KisCurveOption {
    KisPressureLightnessStrengthOption() : KisCurveOption("LightnessStrength", 1, 0, 1) {}
};

struct KisPressureFlowOption : KisCurveOption {
    KisPressureFlowOption() : KisCurveOption("Flow", 1, 0, 1) { checkable_ = false; }
};

// Its factor multiplies the gap that the brush asks for: 0.5 halves the distance to the next dab.
class KisPressureSpacingOption : public KisCurveOption {
public:
    KisPressureSpacingOption() : KisCurveOption("Spacing", 1, 0, 1) {}
    void readOptionSetting(const KisValueMap& option) override;
    void writeExtraSettings(KisValueMap& option) const override;
    // The same spacing in every direction, whatever the dab's shape.
    bool isIsotropic() const { return isotropic_; }

private:
    bool isotropic_ = false;
    bool updateBetweenDabs_ = false;
};

// Unchecked or at a value of 0, it leaves corners where they are.
class KisPressureSharpnessOption : public KisCurveOption {
public:
    KisPressureSharpnessOption() : KisCurveOption("Sharpness", 1, 0, 1) {}
    void readOptionSetting(const KisValueMap& option) override;
    void writeExtraSettings(KisValueMap& option) const override;
    // Pulls a dab's corner towards the nearest whole pixel.
    Vec2 apply(const PaintingInfo& info, Vec2 corner) const;

private:
    // In hundredths when it is derived from the older factor, and not clamped as the value is.
    int32_t threshold_ = 0;
};

// The strength is measured in longer sides of the dab: at 1, a dab of 20 by 10 moves up to 20
// pixels either way on each active axis.
class KisPressureScatterOption : public KisCurveOption {
public:
    KisPressureScatterOption() : KisCurveOption("Scatter", 1, 0, 5) {}
    void readOptionSetting(const KisValueMap& option) override;
    void writeExtraSettings(KisValueMap& option) const override;
    // The position of a dab of this size. Axis X runs along the stroke and axis Y across it.
    Vec2 apply(const PaintingInfo& info, float width, float height) const;

private:
    // With one axis on, dabs scatter on a line set by the drawing angle. With both off, the
    // position is unchanged and no random number is drawn.
    bool axisX_ = true;
    bool axisY_ = true;
};

class KisPressureRotationOption : public KisCurveOption {
public:
    KisPressureRotationOption() : KisCurveOption("Rotation", 1, 0, 1) {}
    // The labels run from -180 to 180 degrees, while apply() answers in radians from 0 upwards, so
    // the two must not be mixed.
    int32_t minimumLabelValue() const override { return -180; }
    int32_t maximumLabelValue() const override { return 180; }
    std::string valueSuffix() const override { return "°"; }
    // Radians in [0, 2 pi).
    float apply(const PaintingInfo& info) const;
};

// Holds flow and opacity together, as both are read from the same map.
class KisFlowOpacityOption : public KisCurveOption {
public:
    KisFlowOpacityOption();
    void readFromSettings(const KisValueMap& settings) override;
    void readOptionSetting(const KisValueMap& option) override;
    void writeExtraSettings(KisValueMap& option) const override;
    // The sensors' result scales the set value: 0.5 at a value of 0.8 gives 0.4. queueDab
    // multiplies the colour's alpha in afterwards.
    float opacity(const PaintingInfo& info) const { return computeSizeLikeValue(info) * value(); }
    int32_t paintOpAction() const { return paintOpAction_; }

private:
    // Serves the whole settings as well as the option's own map, so a map with only one of the two
    // keys changes only that one.
    void readFlowAndOpacity(const KisValueMap& settings);

    // Kept within 0 to 1 on reading.
    float flow_ = 1;
    int32_t paintOpAction_ = 1;
};

}  // namespace tervyn
