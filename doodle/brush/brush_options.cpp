/*
 * These options turn settings and the state of the pen into the numbers that place, turn and fade
 * a dab. Reading an option's map starts with the base class and then adds the keys of its own, so
 * a value converted from an older key replaces what the base has read. Unchecked sharpness and
 * scatter hand back the point they were given, while unchecked rotation still follows the view.
 */
#include "doodle/brush/brush_options.h"

#include "doodle/brush/brush_math.h"

namespace tervyn {

void KisPressureSpacingOption::readOptionSetting(const KisValueMap& option) {
    KisCurveOption::readOptionSetting(option);
    isotropic_ = option.boolValue(kSpacingIsotropicKey, false);
    updateBetweenDabs_ = option.boolValue(kSpacingUpdateKey, false);
}

void KisPressureSpacingOption::writeExtraSettings(KisValueMap& option) const {
    option.setValue(kSpacingIsotropicKey, Value(isotropic_));
    option.setValue(kSpacingUpdateKey, Value(updateBetweenDabs_));
}

void KisPressureSharpnessOption::readOptionSetting(const KisValueMap& option) {
    KisCurveOption::readOptionSetting(option);
    threshold_ = option.intValue(kSharpnessThresholdKey, 0);
    // Older settings hold a single factor that serves as both strength and threshold: 0.5 gives a
    // value of 0.5 and a threshold of 50, replacing the one read just above.
    if (option.contains(kSharpnessFactorKey) && !option.contains("SharpnessValue")) {
        const double olderFactor = option.doubleValue(kSharpnessFactorKey, 0);
        setClampedValue(olderFactor);
        threshold_ = brush_math::truncate(olderFactor * 100);
    }
}

void KisPressureSharpnessOption::writeExtraSettings(KisValueMap& option) const {
    option.setValue(kSharpnessThresholdKey, Value(static_cast<float>(threshold_)));
}

Vec2 KisPressureSharpnessOption::apply(const PaintingInfo& info, Vec2 corner) const {
    if (!isChecked() || value() == 0) return corner;
    // A partial strength moves the corner only part of the way: 10.4 at 0.5 becomes 10.2, and at 1
    // it becomes 10.
    return brush_math::mix(corner, {std::round(corner.x), std::round(corner.y)}, computeSizeLikeValue(info));
}

void KisPressureScatterOption::readOptionSetting(const KisValueMap& option) {
    KisCurveOption::readOptionSetting(option);
    axisX_ = option.boolValue(kScatterAxisXKey, true);
    axisY_ = option.boolValue(kScatterAxisYKey, true);
    if (option.contains(kScatterAmountKey) && !option.contains("ScatterValue")) {
        setClampedValue(option.doubleValue(kScatterAmountKey, 0));
    }
}

void KisPressureScatterOption::writeExtraSettings(KisValueMap& option) const {
    option.setValue(kScatterAxisXKey, Value(axisX_));
    option.setValue(kScatterAxisYKey, Value(axisY_));
}

Vec2 KisPressureScatterOption::apply(const PaintingInfo& info, float width, float height) const {
    if (!isChecked() || !(axisX_ || axisY_)) return info.position;
    const float reach = std::max(width, height) * computeSizeLikeValue(info);
    // Spreads a random number from 0 to 1 over both directions: with a reach of 10, 0.75 gives 5
    // and 0.25 gives -5.
    const auto jitter = [&] { return (2 * info.randomSource()->generateNormalized() - 1) * reach; };
    const float offset = jitter();
    // With both axes on, the two offsets go straight to x and y, and the direction of the stroke
    // is not needed.
    if (axisX_ && axisY_) return info.position + Vec2{offset, jitter()};
    const float angle = info.drawingAngle();
    const Vec2 along{std::cos(angle), std::sin(angle)};
    return info.position + (axisX_ ? along : Vec2{-along.y, along.x}) * offset;
}

// Works in half turns, where 1 is 180 degrees. With an additive part of 0.5, a constant of 1, no
// scaling or absolute part and an unrotated view, halfTurns is 0.5 and the result is half of pi.
float KisPressureRotationOption::apply(const PaintingInfo& info) const {
    if (!isChecked()) return brush_math::toRadians(info.viewRotation);
    const OptionValueComponents parts = computeValueComponents(info);
    float turns = -info.viewRotation / 360;
    if (parts.absoluteOffset) {
        // A view mirrored on just one axis reverses the sense of turning, so an offset of 0.1
        // turns becomes 0.4. Mirroring on both axes cancels out.
        turns = info.viewMirroredX != info.viewMirroredY ? 0.5f - *parts.absoluteOffset : *parts.absoluteOffset;
    }
    const float scaling = parts.scaling && !info.hovering ? *parts.scaling * 2 - 1 : 0;
    const float sensed = (parts.additive.value_or(0) - scaling) * parts.constant;
    // Brings the sum into [-1, 1). NaN, which an infinite sum also yields here, is replaced by 0
    // below.
    const float halfTurns = brush_math::wrap(sensed + 2 * turns + 1, 2) - 1;
    return brush_math::normalizeAngle((1 - (std::isnan(halfTurns) ? 0 : halfTurns)) * brush_math::kPi);
}

KisFlowOpacityOption::KisFlowOpacityOption() : KisCurveOption("Opacity", 1, 0, 1) {
    checkable_ = false;
    separateValue_ = true;
}

void KisFlowOpacityOption::readFlowAndOpacity(const KisValueMap& settings) {
    // A missing key leaves the present value alone, and NaN becomes 0.
    flow_ = brush_math::limit(settings.floatValue("FlowValue", flow_), 0, 1);
    if (settings.contains("OpacityValue")) setClampedValue(settings.floatValue("OpacityValue", 1));
}

void KisFlowOpacityOption::readFromSettings(const KisValueMap& settings) {
    // Both are reset first because readFlowAndOpacity skips missing keys; without this, a second
    // reading would keep values from the earlier settings.
    flow_ = 1;
    setClampedValue(1);
    readFlowAndOpacity(settings);
    KisCurveOption::readFromSettings(settings);
}

void KisFlowOpacityOption::readOptionSetting(const KisValueMap& option) {
    KisCurveOption::readOptionSetting(option);
    readFlowAndOpacity(option);
    paintOpAction_ = option.intValue("PaintOpAction", 1);
}

void KisFlowOpacityOption::writeExtraSettings(KisValueMap& option) const {
    option.setValue("FlowValue", Value(flow_));
}

}  // namespace tervyn
