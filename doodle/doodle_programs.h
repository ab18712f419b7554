// The GL programs that draw dabs and fills, and the passes that colour or mask a finished stroke.
#pragma once

#include <memory>

#include "render/base/mat4.h"
#include "render/gl/quad_shader_program.h"

namespace tervyn {

enum class DoodleProgramKind : int32_t { Stamp = 0, AutoMask = 1, Gray = 2, Lightness = 3, Fill = 4 };
enum class PassProgramKind : int32_t { Copy = 0, AutoMask = 0x200001, StrokeMask = 0x200002 };
enum class BrushEffect : int32_t { None = 0, Glow = 1, Outline = 2 };

struct DabProgramParams {
    float alpha = 1;
    Color4B color;
    Mat4 matrix;
    BlendFunc blend = kBlendPremultiplied;
    // These four choose a variant of a program.
    bool grain = false;
    bool distanceMask = false;
    bool sourceTexture = false;
    BrushEffect effect = BrushEffect::None;
    float maxSide = 0;  // of the canvas, in pixels

    uint32_t variant() const;
};

// Draws quads with the brush tip in its own colours. Its inputs are the tip and then, as far as the variant has
// them, the distance mask, the grain and the source picture.
class DoodleShaderProgram : public QuadShaderProgramBase<V2F_C4B_T2F_Quad> {
public:
    explicit DoodleShaderProgram(const DabProgramParams& params);
    // Whether it has the uniforms of a brush's brightness and contrast.
    virtual bool acceptsColorAdjustment() const { return false; }

protected:
    DoodleShaderProgram(std::string_view fragmentSource, const DabProgramParams& params);
    void bindAttributeLocations(GLuint programId) override;
};

// Its only input is the grain.
class AutoMaskDSP final : public DoodleShaderProgram {
public:
    explicit AutoMaskDSP(const DabProgramParams& params);
};

class GrayDoodleShaderProgram final : public DoodleShaderProgram {
public:
    explicit GrayDoodleShaderProgram(const DabProgramParams& params);
};

class GrayAndLightnessDSP final : public DoodleShaderProgram {
public:
    explicit GrayAndLightnessDSP(const DabProgramParams& params);
    bool acceptsColorAdjustment() const override { return true; }
};

class FillPainterDSP final : public DoodleShaderProgram {
public:
    explicit FillPainterDSP(const DabProgramParams& params);
};

class AutoMaskPassSP final : public ShaderProgram {
public:
    explicit AutoMaskPassSP(const DabProgramParams& params);
};

// Its inputs are the stroke and the picture that the stroke reveals.
class StrokeMaskPassSP final : public ShaderProgram {
public:
    StrokeMaskPassSP();
};

// These give a program that is not compiled yet, or null for a kind that they do not know.
std::unique_ptr<DoodleShaderProgram> createDoodleProgram(DoodleProgramKind kind, const DabProgramParams& params);
std::unique_ptr<ShaderProgram> createPassProgram(PassProgramKind kind, const DabProgramParams& params);

// Draws its one premultiplied input through "u_PMatrix", faded by "alpha".
std::unique_ptr<ShaderProgram> createLayerCopyProgram();

}  // namespace tervyn
