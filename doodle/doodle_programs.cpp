/*
 * Puts together the shader programs for dabs, fills and finished strokes from embedded sources.
 * The dab programs share one vertex shader and one constructor, which turns the parameters into a
 * block of defines and a matching list of samplers; the derived classes mostly just choose the
 * fragment source. The create functions map a kind to its class and leave compiling to the caller.
 */
#include "doodle/doodle_programs.h"

#include "doodle/embedded.h"
#include "render/embedded.h"

namespace tervyn {
namespace {

std::string effectDefine(BrushEffect effect) {
    switch (effect) {
        case BrushEffect::Glow: return "#define GLOW_EFFECT 1\n";
        case BrushEffect::Outline: return "#define OUTLINE_EFFECT 1\n";
        default: return {};
    }
}

// The common part has to come first, since GLSL needs a declaration before its use.
std::string dabSource(std::string_view fragmentSource) {
    return std::string(embedded::kDoodleDabCommonFrag).append(fragmentSource);
}

}  // namespace

uint32_t DabProgramParams::variant() const {
    // Grain, distance mask and source picture take bits 0 to 2 and the effect starts at bit 3, so
    // no two combinations collide: Glow with grain gives 8 + 1 = 9. Any new flag that changes the
    // defines needs a bit of its own here, or two different programs would share a cache entry.
    return static_cast<uint32_t>(effect) << 3 | sourceTexture << 2 | distanceMask << 1 | uint32_t{grain};
}

DoodleShaderProgram::DoodleShaderProgram(const DabProgramParams& params)
    : DoodleShaderProgram(embedded::kDoodleStampFrag, params) {}

DoodleShaderProgram::DoodleShaderProgram(std::string_view fragmentSource, const DabProgramParams& params)
    : QuadShaderProgramBase(embedded::kDoodleDabVert, dabSource(fragmentSource)) {
    setupQuadProgram();
    std::string defines = effectDefine(params.effect);
    std::vector<std::string> samplers{"u_texture"};
    // A define and its sampler are added together so that the two stay in step. The order of the
    // calls below sets the order of the inputs: with grain and a source picture but no distance
    // mask, the list is u_texture, u_grainTexture, u_originalTexture.
    const auto addInput = [&](const char* define, const char* sampler) {
        defines += std::string("#define ") + define + " 1\n";
        samplers.emplace_back(sampler);
    };
    if (params.distanceMask) addInput("DIST_MASK_TEXTURE", "u_distTexture");
    if (params.grain) addInput("GRAIN_TEXTURE", "u_grainTexture");
    if (params.sourceTexture) {
        addInput("ORIGINAL_TEXTURE", "u_originalTexture");
        // Feeds two floats of each vertex, at extra, to the location that bindAttributeLocations
        // gives to a_texCenter. The two must name the same location.
        setVertexAttribute({FirstFreeLocation, 2, GL_FLOAT, false, sizeof(V2F_C4B_T2F), offsetof(V2F_C4B_T2F, extra)});
    }
    setDefinePrefix(std::move(defines));
    setSamplerNames(std::move(samplers));
}

void DoodleShaderProgram::bindAttributeLocations(GLuint programId) {
    // A binding takes effect when the program is next linked, so it must be made before that.
    // Variants without the attribute may bind the name too, as GL ignores names that the program
    // does not use.
    glBindAttribLocation(programId, FirstFreeLocation, "a_texCenter");
    QuadShaderProgramBase::bindAttributeLocations(programId);
}

AutoMaskDSP::AutoMaskDSP(const DabProgramParams& params) : DoodleShaderProgram(embedded::kDoodleAutoMaskFrag, params) {
    // Runs after the base constructor and so has the last word on the sampler names.
    setSamplerNames({"u_grainTexture"});
}

GrayDoodleShaderProgram::GrayDoodleShaderProgram(const DabProgramParams& params)
    : DoodleShaderProgram(embedded::kDoodleGrayFrag, params) {}

GrayAndLightnessDSP::GrayAndLightnessDSP(const DabProgramParams& params)
    : DoodleShaderProgram(embedded::kDoodleLightnessFrag, params) {}

FillPainterDSP::FillPainterDSP(const DabProgramParams& params)
    : DoodleShaderProgram(embedded::kDoodleFillFrag, params) {}

AutoMaskPassSP::AutoMaskPassSP(const DabProgramParams& params)
    : ShaderProgram(embedded::kDoodlePassVert, embedded::kDoodleEffectPassFrag) {
    setDefinePrefix(effectDefine(params.effect));
    setSamplerNames({"maskTexture"});
}

StrokeMaskPassSP::StrokeMaskPassSP() : ShaderProgram(embedded::kDoodlePassVert, embedded::kDoodleStrokeMaskFrag) {
    setSamplerNames({"strokeTexture", "originTexture"});
}

std::unique_ptr<DoodleShaderProgram> createDoodleProgram(DoodleProgramKind kind, const DabProgramParams& params) {
    switch (kind) {
        case DoodleProgramKind::Stamp: return std::make_unique<DoodleShaderProgram>(params);
        case DoodleProgramKind::AutoMask: return std::make_unique<AutoMaskDSP>(params);
        case DoodleProgramKind::Gray: return std::make_unique<GrayDoodleShaderProgram>(params);
        case DoodleProgramKind::Lightness: return std::make_unique<GrayAndLightnessDSP>(params);
        case DoodleProgramKind::Fill: return std::make_unique<FillPainterDSP>(params);
    }
    // Reached by a number cast to the enum that matches none of its values.
    return nullptr;
}

std::unique_ptr<ShaderProgram> createPassProgram(PassProgramKind kind, const DabProgramParams& params) {
    switch (kind) {
        case PassProgramKind::AutoMask: return std::make_unique<AutoMaskPassSP>(params);
        case PassProgramKind::StrokeMask: return std::make_unique<StrokeMaskPassSP>();
        // Copy ends here too; DoodleRenderer::getPassProgram takes that kind from getProgram
        // instead.
        default: return nullptr;
    }
}

std::unique_ptr<ShaderProgram> createLayerCopyProgram() {
    auto program = std::make_unique<ShaderProgram>(embedded::kAlphaTextureVert, embedded::kDoodleCopyFrag);
    program->setSamplerNames({"inputImageTexture"});
    return program;
}

}  // namespace tervyn
