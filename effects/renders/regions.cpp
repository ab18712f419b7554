// Mosaic and de-logo regions: one pass for each.
#include <cmath>

#include "effects/renders/pass.h"

namespace tervyn {
namespace {

// Mosaic blocks, in pixels.
constexpr float kDefaultBlock = 40;
constexpr float kWeakestBlock = 10;
constexpr float kStrongestBlock = 100;

// Strength 0.5 gives blocks of 55 pixels. Zero does not give the weakest blocks but the default of
// 40.
float mosaicBlockSize(float strength) {
    return strength > 0 ? std::lerp(kWeakestBlock, kStrongestBlock, strength) : kDefaultBlock;
}

// Chains the passes in list order, so where regions overlap, a later one works on the result of
// the earlier. Null with kOk means that no region is active at the frame's time; null with another
// code means that a pass could not be set up. Callers need `code` to tell the two apart.
template <typename SetUniforms>
FrameBufferNode* renderRegions(VideoFilterType kind, OpenglCtx& ctx, GLuint input, PixelSize size,
                               const FilterNode* list, int32_t& code, SetUniforms setUniforms) {
    code = kOk;
    FrameBufferNode* target = nullptr;
    for (const FilterNode* node = findFilterNode(list, kind); node; node = findFilterNode(node->next, kind)) {
        const auto* region = nodeData<RegionData>(node);
        if (!region || !region->window.holds(ctx.frameTime)) continue;
        target = pingPongTarget(ctx, size.width, size.height, input);
        const ProgramInUse program = useBuiltinProgram(ctx, kind);
        if (!target || !program) {
            // The program may well be fine when the target is missing, so its code is used only
            // when the target is there.
            code = target ? program.code : invalidError();
            return nullptr;
        }
        program->setTexture("inputImageTexture", 0, input);
        setUniforms(*program, *region);
        drawRegionPass(ctx, *program, input, region->rect, *target);
        // The next region reads this result, and the next call to pingPongTarget is told so.
        input = target->texture;
    }
    return target;
}

}  // namespace

FrameBufferNode* apiOpenGLRenderMosaicList(OpenglCtx& ctx, GLuint input, int width, int height, const FilterNode* list,
                                           int32_t& code) {
    const auto setUniforms = [&](FilterProgram& program, const RegionData& region) {
        program.set("inputpixelSize", 1 / static_cast<float>(width), 1 / static_cast<float>(height));
        program.set("mosaicBlockSize", mosaicBlockSize(region.strength));
        // The shader gets the exact rectangle, while drawRegionPass draws every whole pixel that
        // the rectangle touches.
        setQuadCorners(program, region.rect);
    };
    return renderRegions(VFT_ID_MOSAIC, ctx, input, {width, height}, list, code, setUniforms);
}

// Two opposite corners are all that this shader takes from a region; its strength is not used.
FrameBufferNode* QZDeLogoFilterRender(OpenglCtx& ctx, GLuint input, int width, int height, const FilterNode* list,
                                      int32_t& code) {
    const auto setUniforms = [](FilterProgram& program, const RegionData& region) {
        program.set("WatermarkXY1", region.rect.left, region.rect.top);
        program.set("WatermarkXY2", region.rect.right, region.rect.bottom);
    };
    return renderRegions(VFT_ID_DELOGO, ctx, input, {width, height}, list, code, setUniforms);
}

}  // namespace tervyn
