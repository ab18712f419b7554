/*
 * Turns one painting position into at most one dab and tells the caller how far to move before the
 * next. paintAt evaluates the options for size, ratio, rotation and scatter, hands the result to
 * queueDab and derives the spacing from the same scale and rotation. updateSpacing uses the same
 * formula without queueing anything.
 */
#include "doodle/brush/brush_op.h"

#include "doodle/brush/brush_math.h"
#include "doodle/brush/sensors.h"

namespace tervyn {
namespace {

constexpr float kSmallestDab = 0.01f;  // pixels
constexpr DabSpacing kOnePixel{true, 1, 1};
constexpr Color4B kWhite{255, 255, 255, 255};

}  // namespace

KisBrushOp::KisBrushOp(const KisBrushPaintOpSettings& settings) : KisBrushBasedPaintOp(settings) {
    for (KisCurveOption* option : std::initializer_list<KisCurveOption*>{
             &sizeOption_, &ratioOption_, &spacingOption_, &rateOption_, &softnessOption_, &rotationOption_,
             &scatterOption_, &lightnessStrengthOption_}) {
        option->readFromSettings(settings);
    }
    const auto* sensor =
        dynamic_cast<const KisDynamicSensorDrawingAngle*>(rotationOption_.activeSensor(SensorType::DrawingAngle));
    if (rotationOption_.isChecked() && sensor && sensor->fanCornersEnabled() && !sensor->lockedAngleMode()) {
        setFanCornersStep(brush_math::toRadians(static_cast<float>(sensor->fanCornersStep())));
    }
}

DabSpacing KisBrushOp::paintAt(const PaintingInfo& info) {
    if (!brush_ || !brush_->isReadyForDab(info)) return kOnePixel;
    const float scale = sizeOption_.factor(info);
    // Checked on the shorter side before anything is queued: 10 pixels at a size factor of 0.0005
    // make 0.005, and no dab is painted.
    if (std::min(brush_->width(), brush_->height()) * brush_->scale() * scale < kSmallestDab) return {};

    const float rotation = rotationOption_.apply(info);
    const DabGeometry geometry{scale, ratioOption_.factor(info), rotation};
    const Size size = brush_->dabSize(geometry);
    // A stamp is queued with opaque white, so neither the hue nor the alpha of paintColor affects
    // it.
    const Color4B color = brush_->brushApplication() == BrushApplication::Stamp ? kWhite : paintColor;
    queueDab(color, scatterOption_.apply(info, size.width, size.height), geometry, info);
    return effectiveSpacing(scale, rotation, spacingOption_.isIsotropic(), spacingOption_.factor(info));
}

DabSpacing KisBrushOp::updateSpacing(const PaintingInfo& info) const {
    return brush_ ? effectiveSpacing(sizeOption_.factor(info), rotationOption_.apply(info), false, 1) : kOnePixel;
}

DabSpacing KisBrushOp::effectiveSpacing(float scale, float rotation, bool isotropic, float factor) const {
    const auto gapAfter = [&](float side) {
        if (!brush_->autoSpacingActive()) return side * brush_->spacing() * factor;
        // Automatic gaps grow with the root: a side of 100 gives 10 at a coefficient of 1. Below
        // one pixel the root would exceed the side, so the side itself is used.
        return (side < 1 ? side : std::sqrt(side)) * brush_->autoSpacingCoeff() * factor;
    };
    const auto [width, height] = brush_->dabBoundingSize({.scale = scale});
    if (!isotropic) return {true, gapAfter(width), gapAfter(height), rotation};
    // Equal gaps have no direction, so the rotation is left out of the result.
    const float gap = gapAfter(std::max(width, height));
    return {true, gap, gap};
}

float KisBrushOp::dabReach() const {
    if (!brush_) return 0;
    const Size size = brush_->dabSize({});
    const float scatter = scatterOption_.isChecked() ? std::abs(scatterOption_.value()) : 0;
    // Half the diagonal covers the dab itself, and scatter adds its share of a whole one: 30 by 40
    // with a scatter of 1 reaches 75.
    return std::hypot(size.width, size.height) * (0.5f + scatter);
}

}  // namespace tervyn
