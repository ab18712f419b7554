#include "doodle/brush/auto_brush.h"

#include "doodle/brush/brush_math.h"
#include "doodle/doodle_renderer.h"

namespace tervyn {
namespace {

Vec3 rgbOf(Color4B color) {
    const Color4F fractions = Color4BToColor4F(color);
    return {fractions.r, fractions.g, fractions.b};
}

float wholeSide(float pixels) {
    return std::trunc(std::max(1.0f, pixels));
}

// The shader's coverage reaches half a pixel beyond the edge.
constexpr float kCoverageMargin = 1;
// The hardest edge the shader's smoothstep keeps apart from the rim.
constexpr float kHardestEdge = 0.9999f;

}  // namespace

KisAutoBrush::KisAutoBrush(const MaskGeneratorParams& mask) : mask_(mask) {
    setBrushKind(BrushKind::Mask);
    setBrushSize(mask.diameter);
}

bool KisAutoBrush::paintsPixelShares() const {
    if (!isMaskFixed() || mask_.effect != BrushEffect::None) return false;
    const float softStart = std::min(2 * std::clamp(mask_.fade, 0.0f, 1.0f) - 1, kHardestEdge);
    // An edge softened over less than a pixel is hard: each pixel takes the share of it that the dab covers, which a
    // pixel centre on the rim would otherwise have all or nothing of.
    return (1 - softStart) * brushSize() * imageScale() / 2 < 1;
}

float KisAutoBrush::dabMargin() const {
    return kCoverageMargin;
}

Size KisAutoBrush::dabSize(const DabGeometry& geometry) const {
    const float side = mask_.diameter * imageScale() * geometry.scale;
    return {side, side * mask_.ratio * geometry.ratio};
}

void KisAutoBrush::setBrushSize(float size) {
    mask_.diameter = size;
    setSourceRect({0, 0, wholeSide(size), wholeSide(size * mask_.ratio)});
}

DoodleShaderProgram* KisAutoBrush::selectDabProgram(DoodleRenderer& renderer, DabProgramParams& params) {
    params.effect = mask_.effect;
    params.sourceTexture = false;
    DoodleShaderProgram* program = renderer.getDoodleProgram(DoodleProgramKind::AutoMask, params);
    if (!program) return nullptr;
    applyProgramUniforms(*program);
    program->setUniform("maxSide", params.maxSide);
    program->setUniform("strokeSize", brushSize());
    return program;
}

void KisAutoBrush::applyProgramUniforms(DoodleShaderProgram& program) {
    program.setUniform("type", static_cast<int>(mask_.shape));
    program.setUniform("fade", mask_.fade);
    program.setUniform("randomness", mask_.randomness);
    program.setUniform("density", mask_.density);
    program.setUniform("footprint", 0.0f);
    if (mask_.effect == BrushEffect::Outline) program.setUniform("outlineSize", mask_.outlineSize);
}

ShaderProgram* KisAutoBrush::selectEffectPassProgram(DoodleRenderer& renderer, DabProgramParams& params) {
    params.blend = kBlendPremultiplied;
    params.effect = mask_.effect;
    if (mask_.effect != BrushEffect::Glow && mask_.effect != BrushEffect::Outline) return nullptr;
    ShaderProgram* program = renderer.getPassProgram(PassProgramKind::AutoMask, params);
    if (!program) return nullptr;
    const char* effectUniform = mask_.effect == BrushEffect::Glow ? "centerColor" : "outlineColor";
    program->setUniform(effectUniform, rgbOf(brush_math::colorFromArgb(mask_.effectColor)));
    program->setUniform("color", rgbOf(params.color));
    program->setUniform("alpha", params.alpha);
    return program;
}

}  // namespace tervyn
