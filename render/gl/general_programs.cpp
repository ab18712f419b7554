/*
 * Builds the stock shader programs from embedded sources, either by their own functions or by kind
 * through createGeneralProgram. The copy program comes back with its compile and link step already
 * run; the others leave that step to the caller.
 */
#include "render/gl/general_programs.h"

#include "render/embedded.h"
#include "render/gl/quad_shader_program.h"

namespace tervyn {

DrawShaderProgram::DrawShaderProgram() : ShaderProgram(embedded::kDrawNodeVert, embedded::kDrawNodeFrag) {
    defineVertexAttributes<V2F_C4B_T2F>(*this);
}

// The names get locations 0, 1 and 2 in list order. GL applies such bindings only at the next
// link, so they must be made before it.
void DrawShaderProgram::bindAttributeLocations(GLuint programId) {
    GLuint location = 0;
    for (const char* name : {"a_position", "a_color", "a_texcoord"}) glBindAttribLocation(programId, location++, name);
}

ShadowPreProcess::ShadowPreProcess() : ShaderProgram(embedded::kShadowPreProcessFrag) {}

std::unique_ptr<ShaderProgram> QZCreateCopyProgram() {
    auto program = std::make_unique<ShaderProgram>(embedded::kFrameCopyFrag);
    program->compileAndLink();
    return program;
}

std::unique_ptr<ShaderProgram> CreateAlphaTextureProgram() {
    auto program = std::make_unique<ShaderProgram>(embedded::kAlphaTextureVert, embedded::kAlphaTextureFrag);
    program->setSamplerNames({"inputImageTexture"});
    return program;
}

std::unique_ptr<ShaderProgram> createGeneralProgram(ProgramKind kind) {
    switch (kind) {
        case ProgramKind::AlphaTexture: return CreateAlphaTextureProgram();
        case ProgramKind::Draw: return std::make_unique<DrawShaderProgram>();
        case ProgramKind::DrawPoints: return std::make_unique<DrawPointsShaderProgram>();
        case ProgramKind::ShadowPreProcess: return std::make_unique<ShadowPreProcess>();
    }
    // Reached when a number outside the enumeration was cast to ProgramKind.
    return nullptr;
}

}  // namespace tervyn
