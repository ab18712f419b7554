// Gaussian and radial blurs.
#include <algorithm>

#include "effects/color/lookup_textures.h"
#include "effects/key_frames.h"
#include "effects/renders/pass.h"
#include "platform/text.h"

namespace tervyn {
namespace {

constexpr int kWorkingSide = 480;
constexpr int kGaussPasses = 12;
constexpr float kRadiusPerPass = 1.5f;
// Targets of the blur's own, so that its input survives to be mixed with the result.
constexpr int64_t kWorkingKeys[] = {-120, -121};

// Scales the longer side to kWorkingSide and rounds both sides up to even numbers of at least 2.
// 1920x1080 gives 480x270, and 1000x3 gives 480x2, as 3 * 480 / 1000 is 1 and becomes 2. Smaller
// pictures are enlarged: 240x100 gives 480x200. The longer side must not be 0.
PixelSize workingSize(PixelSize size) {
    const auto scaled = [longer = std::max(size.width, size.height)](int side) {
        const auto length = static_cast<int>(int64_t{side} * kWorkingSide / longer);
        return std::max(length + length % 2, 2);
    };
    return {scaled(size.width), scaled(size.height)};
}

// The region is in fractions of the picture, so 0 to 1 on both axes covers it all.
bool coversPicture(const QZRect& rect) {
    return rect.left <= 0 && rect.top <= 0 && rect.right >= 1 && rect.bottom >= 1;
}

// Alternates between the two directions with a shrinking radius. Null when a target cannot be had.
FrameBufferNode* drawGaussPasses(OpenglCtx& ctx, FilterProgram& program, GLuint input, PixelSize size, float strength) {
    const PixelSize working = workingSize(size);
    FrameBufferNode* target = nullptr;
    for (int pass = 0; pass < kGaussPasses; ++pass) {
        // The two keys take turns, so from the second pass on a pass reads the target that it does
        // not write.
        target = apiOpenGLEnsureFrameBuffer(ctx, kWorkingKeys[pass % 2], working.width, working.height);
        if (!target) return nullptr;
        // With a strength of 1 the radius falls from 18 in the first pass to 1.5 in the twelfth.
        // Even passes blur across and odd ones down.
        const float radius = static_cast<float>(kGaussPasses - pass) * kRadiusPerPass * strength;
        program.set("u_direction", pass % 2 == 0 ? radius : 0, pass % 2 == 0 ? 0 : radius);
        // This is the size of the texture being read, not of the target. It is the picture's own
        // size in the first pass and the working size after that.
        program.set("u_resolution", static_cast<float>(size.width), static_cast<float>(size.height));
        program.setTexture("u_RGBTexture", 0, input);
        drawPass(ctx, program, *target);
        input = target->texture;
        size = working;
    }
    return target;
}

int32_t mixIntoPicture(OpenglCtx& ctx, GLuint sharp, GLuint blurred, const QZRect& region, const SharedTexture& mask,
                       const FrameBufferNode& target) {
    // Without a mask a variant of the program is compiled with UNMASKED, and the mask's texture is
    // not set at all.
    const ProgramInUse program = mask ? useBuiltinProgram(ctx, VFT_ID_MASKED_BLUR)
                                      : useBuiltinProgram(ctx, VFT_ID_MASKED_BLUR, {{"UNMASKED", 1}});
    if (!program) return program.code;
    program->setTexture("inputImageTexture", 0, sharp);
    if (mask) program->setTexture("inputImageGrayTexture", 1, mask->id());
    program->setTexture("inputImageGaussBlurTexture", 2, blurred);
    setQuadCorners(*program, region);
    return drawRegionPass(ctx, *program, sharp, region, target);
}

}  // namespace

FrameBufferNode* QZGaussBlurFilterRender(OpenglCtx& ctx, GLuint input, int width, int height, float strength,
                                         const QZRect& region, const std::string& maskPath, int32_t& code) {
    // Set to a failure up front, so that each early return below reports one. Only the last step
    // can replace it.
    code = invalidError();
    if (width < 1 || height < 1) return nullptr;
    // A mask that cannot be decoded limits nothing.
    const SharedTexture mask = maskPath.empty() ? nullptr : imageFileTexture(ctx, maskPath);
    const ProgramInUse program = useBuiltinProgram(ctx, VFT_ID_BACKGROUND_BLUR);
    if (!program) return nullptr;
    setQuadCorners(*program, region);
    // The blur passes need this program to be current, so they must be finished before
    // mixIntoPicture puts its own in use.
    const FrameBufferNode* blurred = drawGaussPasses(ctx, *program, input, {width, height}, strength);
    if (!blurred) return nullptr;

    // A blur over the whole picture needs no mixing and is copied as it is. The result then keeps
    // the small working size, so a 1920x1080 input comes back as 480x270, and callers must take
    // the size from the returned target.
    const bool whole = !mask && coversPicture(region);
    const PixelSize size = whole ? blurred->size() : PixelSize{width, height};
    FrameBufferNode* target = pingPongTarget(ctx, size.width, size.height, input);
    if (!target) return nullptr;
    if (whole) blit(*blurred, *target);
    code = whole ? kOk : mixIntoPicture(ctx, input, blurred->texture, region, mask, *target);
    return code == kOk ? target : nullptr;
}

FrameBufferNode* QZRadialBlurFilterRender(OpenglCtx& ctx, GLuint input, int width, int height, float strength,
                                          float centerX, float centerY, float radius, int32_t& code) {
    constexpr float kNoOuterLimit = -1;
    FrameBufferNode* target = pingPongTarget(ctx, width, height, input);
    const ProgramInUse program = useBuiltinProgram(ctx, VFT_ID_BLUR);
    if (!target || !program) {
        code = invalidError();
        return nullptr;
    }
    const auto across = static_cast<float>(width);
    const auto down = static_cast<float>(height);
    program->setTexture("inputImageTexture", 0, input);
    program->set("resolution", across, down);
    // The centre comes in fractions and the program gets it in pixels: 0.5, 0.5 in 1920x1080
    // becomes 960, 540. The inner radius is a fraction of the shorter side, so 0.25 becomes 270.
    program->set("center", across * centerX, down * centerY);
    program->set("strength", strength / 2);
    program->set("innerRadius", std::min(across, down) * radius);
    program->set("radius", kNoOuterLimit);
    // The target is returned whatever code the draw gives, so callers must look at the code as
    // well as the pointer.
    code = drawPass(ctx, *program, *target);
    return target;
}

FrameBufferNode* renderMediaBlur(OpenglCtx& ctx, GLuint input, int width, int height, const FilterNode* list,
                                 int32_t& code) {
    // Null together with kOk means that there was nothing to blur: no blur is active at this time,
    // or its type is none of those below.
    code = kOk;
    const auto active = findActiveBlur(list, ctx.frameTime);
    if (!active) return nullptr;
    const QZBlur& blur = active->blur;
    switch (blur.type) {
        case QZ_BLUR_GAUSSIAN:
            return QZGaussBlurFilterRender(ctx, input, width, height, blur.strength, active->region,
                                           std::string(fieldText(blur.maskPath)), code);
        case QZ_BLUR_RADIAL:
        case QZ_BLUR_RADIAL_2:
            return QZRadialBlurFilterRender(ctx, input, width, height, blur.strength, blur.centerX, blur.centerY,
                                            blur.radius, code);
        default: return nullptr;
    }
}

}  // namespace tervyn
