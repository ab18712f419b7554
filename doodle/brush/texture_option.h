#pragma once

#include "doodle/brush/curve_option.h"
#include "doodle/resource_interface.h"
#include "render/gl/shader_program.h"

namespace tervyn {

// The grain of the paper: a picture, repeated over the canvas, that dims the dabs.
class KisPressureTextureStrengthOption : public KisCurveOption {
public:
    KisPressureTextureStrengthOption() : KisCurveOption("Texture/Strength/", 1, 0, 1) {}

    void readGrainSettings(const KisValueMap& settings);
    // Null when there is no grain or its picture does not load.
    AutoPtr<Texture2D> grainTexture(CoreResourceInterface& resources) const;
    // Sets up the program, and the texture that it is to be given.
    void applyGrain(ShaderProgram& program, Texture2D& texture) const;

private:
    bool enabled_ = false;
    std::string fileName_;
    int32_t mode_ = 0;  // 1 subtracts the grain, any other multiplies by it
    Vec2 offset_;
    float scale_ = 1;
    float angle_ = 0;  // radians
    float ratio_ = 1;
    bool revert_ = false;
};

}  // namespace tervyn
