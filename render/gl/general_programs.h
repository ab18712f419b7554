#pragma once

#include <memory>

#include "render/gl/shader_program.h"

namespace tervyn {

// The programs that every NodeRenderer offers.
enum class ProgramKind : int32_t {
    AlphaTexture = 0,
    Draw = 0x1000000,
    DrawPoints = 0x1000001,
    ShadowPreProcess = 0x1000002,
};

// Draws V2F_C4B_T2F vertices in premultiplied colour, cut off outside the unit circle of the texture coordinates.
// Uniforms: "u_matrix", "u_alpha", "u_pointSize".
class DrawShaderProgram : public ShaderProgram {
public:
    DrawShaderProgram();

protected:
    void bindAttributeLocations(GLuint programId) override;
};

class DrawPointsShaderProgram : public DrawShaderProgram {};

// Blurs the distance packed in red and green into blue and alpha. Uniforms: "width", "blur".
class ShadowPreProcess : public ShaderProgram {
public:
    ShadowPreProcess();
};

// Copies its one input unchanged. Already compiled and linked.
std::unique_ptr<ShaderProgram> QZCreateCopyProgram();

// Draws its one input through "u_PMatrix", its alpha multiplied by "alpha". Not compiled yet.
std::unique_ptr<ShaderProgram> CreateAlphaTextureProgram();

// A new program of the kind, not compiled yet; null for any other number.
std::unique_ptr<ShaderProgram> createGeneralProgram(ProgramKind kind);

}  // namespace tervyn
