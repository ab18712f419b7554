/*
 * Builds the programs that draw text from distance fields. The flags become #define lines in front
 * of both shaders, so they are fixed once a program is compiled. The constructors only record
 * sources, defines, attributes and sampler names; the attribute names are bound to their locations
 * later, during compileAndLink.
 */
#include "render/gl/sdf_programs.h"

#include "render/embedded.h"

namespace tervyn {
namespace {

// By flag bit.
constexpr std::string_view kEffectDefines[] = {
    "COLOR2",          "COLOR3",          "GRADIENT",                             // text
    "OUTLINE1",        "OUTLINE1COLOR2",  "OUTLINE1COLOR3",  "OUTLINE1GRADIENT",  // first outline
    "OUTLINE2",        "OUTLINE2COLOR2",  "OUTLINE2COLOR3",  "OUTLINE2GRADIENT",  // second outline
    "OUTLINE3",        "OUTLINE3COLOR2",  "OUTLINE3COLOR3",  "OUTLINE3GRADIENT",  // third outline
    "TEXTURE_LEVEL 1", "TEXTURE_LEVEL 2", "TEXTURE_LEVEL 3", "TEXTURE_LEVEL 4",   // overlay
};

// overlayFlag(1) is bit 15, and the factor 0b1111 spreads it over bits 15 to 18, the four
// TEXTURE_LEVEL entries.
constexpr uint32_t kOverlayFlags = SDFEffectQuadShaderProgram::overlayFlag(1) * 0b1111;

struct GlyphAttribute {
    const char* name;
    GLint components;
    size_t offset;
};

// The order sets the locations: counting on from FirstFreeLocation gives 3, 4 and 5. Both the
// layout and the names are taken from this table, which keeps them in step.
constexpr GlyphAttribute kGlyphAttributes[] = {{"a_texRect", 4, offsetof(V3F_C4B_T2F, texRect)},
                                               {"a_kokOffset", 2, offsetof(V3F_C4B_T2F, kokOffset)},
                                               {"a_other", 4, offsetof(V3F_C4B_T2F, other)}};

std::string textDefines(QuadProgramKind kind, uint32_t flags) {
    std::string defines;
    if (kind == QuadProgramKind::SdfOutline) defines = "#define OUTLINE_ENABLED\n";
    if (kind == QuadProgramKind::SdfShadow) defines = "#define SHADOW_ENABLED\n";
    if (flags & SDFQuadShaderProgram::kOverlayTexture) defines += "#define TEXTURE_LEVEL\n";
    return defines;
}

std::string effectDefines(uint32_t flags) {
    // This program draws its own shadows, so its vertices always take the shadow's offset.
    std::string defines = "#define SHADOW_ENABLED\n";
    // An entry's position in the table is its flag's bit, so the order must match the header's
    // flag functions. For example, outlineFlags(2, kGradient) is (1 | 4 << 1) << 7, which sets
    // bits 7 and 10 and yields OUTLINE2 and OUTLINE2GRADIENT.
    for (size_t bit = 0; bit < std::size(kEffectDefines); ++bit) {
        if (flags >> bit & 1) defines.append("#define ").append(kEffectDefines[bit]).append("\n");
    }
    return defines;
}

}  // namespace

SDFProgramBase::SDFProgramBase(std::string_view fragmentBody, std::string defines, bool hasOverlay)
    : QuadShaderProgramBase(embedded::kSdfGlyphVert, std::string(embedded::kSdfCommonFrag).append(fragmentBody)) {
    setDefinePrefix(std::move(defines));
    // This calls the virtual defineAttributes. Inside this constructor it already resolves to the
    // version below, which adds the glyph attributes; from the base class's constructor it would
    // not.
    setupQuadProgram();
    // Replaces the single name that setupQuadProgram has just set, so it must come after that
    // call.
    if (hasOverlay) setSamplerNames({"u_texture", "u_diffTex"});
}

void SDFProgramBase::defineAttributes() {
    QuadShaderProgramBase::defineAttributes();
    GLint location = FirstFreeLocation;
    for (const GlyphAttribute& attribute : kGlyphAttributes) {
        setVertexAttribute({location++, attribute.components, GL_FLOAT, false, sizeof(V3F_C4B_T2F), attribute.offset});
    }
}

void SDFProgramBase::bindAttributeLocations(GLuint programId) {
    QuadShaderProgramBase::bindAttributeLocations(programId);
    GLuint location = FirstFreeLocation;
    for (const GlyphAttribute& attribute : kGlyphAttributes)
        glBindAttribLocation(programId, location++, attribute.name);
}

SDFQuadShaderProgram::SDFQuadShaderProgram(QuadProgramKind kind, uint32_t flags)
    : SDFProgramBase(embedded::kSdfTextFrag, textDefines(kind, flags), flags & kOverlayTexture) {}

SDFEffectQuadShaderProgram::SDFEffectQuadShaderProgram(uint32_t flags)
    : SDFProgramBase(embedded::kSdfEffectFrag, effectDefines(flags), flags & kOverlayFlags) {}

std::unique_ptr<QuadShaderProgramBase<V3F_C4B_T2F_Quad>> createQuadProgram(QuadProgramKind kind, uint32_t flags) {
    switch (kind) {
        case QuadProgramKind::Textured: return std::make_unique<QuadShaderProgram>();
        case QuadProgramKind::SdfEffect: return std::make_unique<SDFEffectQuadShaderProgram>(flags);
        case QuadProgramKind::None: return nullptr;
        // Sdf, SdfOutline and SdfShadow share one class and differ only in their defines.
        default: return std::make_unique<SDFQuadShaderProgram>(kind, flags);
    }
}

}  // namespace tervyn
