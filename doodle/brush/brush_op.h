#pragma once

#include "doodle/brush/brush_based_paint_op.h"

namespace tervyn {

// The paint op "paintbrush": its options shape, turn, scatter and space the dabs of the brush.
class KisBrushOp final : public KisBrushBasedPaintOp {
public:
    explicit KisBrushOp(const KisBrushPaintOpSettings& settings);

    DabSpacing paintAt(const PaintingInfo& info) override;
    DabSpacing updateSpacing(const PaintingInfo& info) const override;
    float dabReach() const override;

private:
    DabSpacing effectiveSpacing(float scale, float rotation, bool isotropic, float factor) const;

    KisPressureSizeOption sizeOption_;
    KisPressureRatioOption ratioOption_;
    KisPressureSpacingOption spacingOption_;
    KisPressureRotationOption rotationOption_;
    KisPressureScatterOption scatterOption_;
    // Settings may hold these, but they do not reach the drawing.
    KisPressureRateOption rateOption_;
    KisPressureSoftnessOption softnessOption_;
    KisPressureLightnessStrengthOption lightnessStrengthOption_;
};

}  // namespace tervyn
