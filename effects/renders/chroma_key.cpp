#include "effects/renders/pass.h"

namespace tervyn {
namespace {

void setKeyColor(FilterProgram& program, std::string_view name, const std::array<uint8_t, 3>& color) {
    program.setVectors(name, 3, std::array{color[0] / 255.0f, color[1] / 255.0f, color[2] / 255.0f});
}

}  // namespace

int32_t RenderTwoColorFilterPass(OpenglCtx& ctx, GLuint input, int width, int height, const FilterNode* list,
                                 const FrameBufferNode& target) {
    const FilterNode* node = findFilterNode(list, VFT_ID_CHROMA_KEY);
    const auto* key = nodeData<ChromaKeyData>(node);
    if (width < 1 || height < 1 || !key) return invalidError();
    const ProgramInUse program = useFilterProgram(ctx, *node);
    if (!program) return program.code;

    // The two shaders name the picture and its size differently.
    const bool spill = program->has("inputImageTexture");
    program->setTexture(spill ? "inputImageTexture" : "inputColorTransparencyImageTexture", 0, input);
    program->set(spill ? "size" : "textureSize", static_cast<float>(width), static_cast<float>(height));
    setKeyColor(*program, "keyRGB1", key->firstKey);
    setKeyColor(*program, "keyRGB2", key->secondKey);
    program->set("factor", static_cast<float>(key->ratios[0]));
    program->set("alphaLower", static_cast<float>(key->ratios[1]));
    program->set("alphaUpper", static_cast<float>(key->ratios[2]));
    program->set("edgeSize", static_cast<float>(key->mode));
    return drawPass(ctx, *program, target);
}

}  // namespace tervyn
