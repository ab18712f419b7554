#include "effects/programs/builtin_programs.h"
#include "effects/renders/first_draw_wins.h"
#include "effects/renders/pass.h"

namespace tervyn {
namespace {

void setKeyColor(FilterProgram& program, std::string_view name, const std::array<uint8_t, 3>& color) {
    program.setVectors(name, 3, std::array{color[0] / 255.0f, color[1] / 255.0f, color[2] / 255.0f});
}

// `shortcut` is the macro of a program that keys only some pixels, or null for the whole program.
int32_t drawKey(OpenglCtx& ctx, GLuint input, PixelSize size, const ChromaKeyData& key, const FrameBufferNode& target,
                const char* shortcut = nullptr) {
    std::vector<ShaderMacro> macros = chromaKeyMacros(key);
    if (shortcut) macros.push_back({shortcut, 1});
    const ProgramInUse program = useBuiltinProgram(ctx, VFT_ID_CHROMA_KEY, macros);
    if (!program) return program.code;

    // The two shaders name the picture and its size differently.
    const bool spill = program->has("inputImageTexture");
    program->setTexture(spill ? "inputImageTexture" : "inputColorTransparencyImageTexture", 0, input);
    program->set(spill ? "size" : "textureSize", static_cast<float>(size.width), static_cast<float>(size.height));
    setKeyColor(*program, "keyRGB1", key.firstKey);
    setKeyColor(*program, "keyRGB2", key.secondKey);
    program->set("factor", static_cast<float>(key.ratios[0]));
    program->set("alphaLower", static_cast<float>(key.ratios[1]));
    program->set("alphaUpper", static_cast<float>(key.ratios[2]));
    program->set("edgeSize", static_cast<float>(key.mode));
    return drawPass(ctx, *program, target);
}

// An edge takes some fifty samples, and a software renderer would take them for every pixel. So cheaper programs go
// first, and leave the whole one only what they cannot decide.
int32_t drawEdgeKey(OpenglCtx& ctx, GLuint input, PixelSize size, const ChromaKeyData& key,
                    const FrameBufferNode& target) {
    const FirstDrawWins scope(ctx, target);
    for (const char* shortcut : {"FLAT_SHORTCUT", "INTERIOR_SHORTCUT"}) {
        if (const int32_t code = drawKey(ctx, input, size, key, target, shortcut); code < 0) return code;
    }
    return drawKey(ctx, input, size, key, target);
}

}  // namespace

int32_t RenderTwoColorFilterPass(OpenglCtx& ctx, GLuint input, int width, int height, const FilterNode* list,
                                 const FrameBufferNode& target) {
    const auto* key = findFilterData<ChromaKeyData>(list, VFT_ID_CHROMA_KEY);
    if (width < 1 || height < 1 || !key) return invalidError();
    return ctx.fusesPasses && keysByEdges(*key) ? drawEdgeKey(ctx, input, {width, height}, *key, target)
                                                : drawKey(ctx, input, {width, height}, *key, target);
}

}  // namespace tervyn
