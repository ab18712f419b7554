#pragma once

#include "doodle/brush/brush.h"

namespace tervyn {

struct MaskGeneratorParams {
    enum class Shape : int32_t { Circle = 0, Rectangle = 1 };

    float ratio = 1;      // height to width
    float diameter = 15;  // pixels
    Shape shape = Shape::Circle;
    float fade = 1;        // 0 is the softest edge and 1 a hard one
    float randomness = 0;  // how far pixels are dimmed at random
    float density = 1;     // the fraction of pixels that are kept
    BrushEffect effect = BrushEffect::None;
    uint32_t effectColor = 0xFFFFFFFF;  // 0xAARRGGBB, of the glow's centre or of the outline
    float outlineSize = 1;
};

// A round or square brush whose dabs a shader computes.
class KisAutoBrush final : public KisBrush {
public:
    explicit KisAutoBrush(const MaskGeneratorParams& mask);

    BrushPtr clone() const override { return makeIntrusive<KisAutoBrush>(*this); }
    bool isGenerated() const override { return true; }
    bool isMaskFixed() const override { return mask_.density == 1 && mask_.randomness == 0; }
    bool paintsPixelShares() const override;
    float dabMargin() const override;
    float brushSize() const override { return mask_.diameter; }
    void setBrushSize(float size) override;
    // The dab is as large as the diameter, with no rounding to whole pixels, since no image has to be laid out.
    Size dabSize(const DabGeometry& geometry) const override;

    DoodleShaderProgram* selectDabProgram(DoodleRenderer& renderer, DabProgramParams& params) override;
    ShaderProgram* selectEffectPassProgram(DoodleRenderer& renderer, DabProgramParams& params) override;
    void applyProgramUniforms(DoodleShaderProgram& program) override;

    const MaskGeneratorParams& mask() const { return mask_; }

private:
    MaskGeneratorParams mask_;
};

}  // namespace tervyn
