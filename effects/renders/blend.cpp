/*
 * Combines two textures in one pass, with the blend mode compiled into the program as a macro, so
 * each mode has its own program.
 */
#include "effects/renders/pass.h"

namespace tervyn {

int32_t renderBlend(OpenglCtx& ctx, GLuint picture, GLuint layer, const FilterNode& modeNode,
                    const FrameBufferNode& target) {
    const ProgramInUse program = useBuiltinProgram(ctx, modeNode.kind, {{"blendType", nodeNumber(modeNode)}});
    if (!program) return program.code;
    program->setTexture("texture1", 0, picture);
    program->setTexture("texture2", 1, layer);
    return drawPass(ctx, *program, target);
}

}  // namespace tervyn
