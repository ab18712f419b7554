/*
 * Reads the paper grain from the brush settings, loads its picture and passes its values to a
 * shader. readGrainSettings comes first, since the other two methods use the fields it fills.
 */
#include "doodle/brush/texture_option.h"

namespace tervyn {

void KisPressureTextureStrengthOption::readGrainSettings(const KisValueMap& settings) {
    const KisValueMap grain = settings.mapValue("grainTexture");
    // Cleared first, so settings without a grain switch off one that was read before.
    enabled_ = false;
    if (!grain.contains("fileName")) return;
    enabled_ = grain.boolValue("enabled", false);
    fileName_ = grain.stringValue("fileName", "");
    mode_ = grain.intValue("mode", 0);
    offset_ = {grain.floatValue("offsetX", 0), grain.floatValue("offsetY", 0)};
    scale_ = grain.floatValue("scale", 0);
    angle_ = grain.floatValue("angle", 0);
    ratio_ = grain.floatValue("ratio", 0);
    // applyGrain divides by the ratio, so 0 must not remain.
    if (ratio_ == 0) ratio_ = 1;
    revert_ = grain.boolValue("revert", false);
    // The strength curve comes from the outer settings, not from the grain's own map.
    readFromSettings(settings);
}

AutoPtr<Texture2D> KisPressureTextureStrengthOption::grainTexture(CoreResourceInterface& resources) const {
    return enabled_ ? resources.loadResourceTexture(fileName_) : nullptr;
}

void KisPressureTextureStrengthOption::applyGrain(ShaderProgram& program, Texture2D& texture) const {
    texture.setTextureParameter(GL_TEXTURE_WRAP_S, GL_REPEAT);
    texture.setTextureParameter(GL_TEXTURE_WRAP_T, GL_REPEAT);
    // A ratio of 2 gives (2, 0.5); the product stays 1.
    program.setUniform("u_grainRatio", Vec2{ratio_, 1 / ratio_});
    program.setUniform("u_grainStart", offset_);
    program.setUniform("u_grainScale", scale_);
    program.setUniform("u_grainAngle", angle_);
    program.setUniform("u_grainMode", mode_);
    program.setUniform("u_grainRevert", int{revert_});
}

}  // namespace tervyn
