// Pictures that the CPU makes: dehazed, erased and matted ones.
#include "effects/general_program.h"
#include "effects/recent_cache.h"
#include "effects/renders/pass.h"
#include "effects/retouch/matting_instance.h"
#include "effects/retouch_data.h"
#include "effects/retouch_renders.h"
#include "render/context/texture.h"

namespace tervyn {
namespace {

// A picture is uploaded once, and stays for as long as it is among the last few that were drawn.
struct UploadedPictures {
    static constexpr size_t kKept = 6;
    RecentCache<Texture> textures{kKept};
};

struct MattedFrame {
    Texture texture;
};

std::shared_ptr<const Texture> uploaded(OpenglCtx& ctx, SharedRef<Image> reference, TexelFormat format) {
    return ctx.state<UploadedPictures>().textures.get(std::to_string(reference.id), [&] {
        const auto picture = reference.lock();
        auto texture = std::make_shared<Texture>();
        return picture && texture->upload(format, {picture->width, picture->height}, picture->pixels.data()) ? texture
                                                                                                             : nullptr;
    });
}

QuadCorners turnedCoordinates(int degrees) {
    switch (degrees) {
        case 90: return {0, 1, 0, 0, 1, 1, 1, 0};
        case 180: return {1, 1, 0, 1, 1, 0, 0, 0};
        case 270: return {1, 0, 1, 1, 0, 0, 0, 1};
        default: return kFullQuadCoordinates;
    }
}

// Mixes a texture, turned clockwise, into a copy of the input.
const FrameBufferNode* mixIn(OpenglCtx& ctx, const FrameBufferNode& input, const Texture* texture, int turn,
                             float strength, int32_t& code) {
    const FrameBufferNode* target = pingPongTarget(ctx, input.width, input.height, input.texture);
    code = texture && target ? useGeneralProgram(ctx, {.source = {texture->id(), texture->size()}}) : invalidError();
    if (code < 0) return nullptr;
    blendOff();
    if (strength < 1) {
        blit(input, *target);
        glEnable(GL_BLEND);
        glBlendColor(0, 0, 0, strength);
        glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA);
    }
    target->bind();
    ctx.quad.draw(kFullQuadPositions, turnedCoordinates(turn));
    blendOff();
    return target;
}

const FrameBufferNode* renderComputed(OpenglCtx& ctx, const FrameElement& element, const FrameBufferNode& input,
                                      VideoFilterType kind, int32_t& code) {
    const auto* data = findFilterData<ComputedPictureData>(element.filters, kind);
    if (!data) return nullptr;
    const auto texture = uploaded(ctx, data->picture, kind == VFT_ID_HDR ? TexelFormat::Rgba : TexelFormat::Bgra);
    return mixIn(ctx, input, texture.get(), element.sourceRotation, data->strength, code);
}

}  // namespace

const FrameBufferNode* QZHDRFilterRender(OpenglCtx& ctx, const FrameElement& element, const FrameBufferNode& input,
                                         int32_t& code) {
    return renderComputed(ctx, element, input, VFT_ID_HDR, code);
}

const FrameBufferNode* QZDehazeFilterRender(OpenglCtx& ctx, const FrameElement& element, const FrameBufferNode& input,
                                            int32_t& code) {
    return renderComputed(ctx, element, input, VFT_ID_DEHAZE, code);
}

const FrameBufferNode* QZErasureFilterRender(OpenglCtx& ctx, const FrameElement& element, const FrameBufferNode& input,
                                             int32_t& code) {
    return renderComputed(ctx, element, input, VFT_ID_ERASURE, code);
}

const FrameBufferNode* QZAIMattingFilterRender(OpenglCtx& ctx, const FrameElement& element,
                                               const FrameBufferNode& input, int32_t& code) {
    const auto* data = findFilterData<MattingData>(element.filters, VFT_ID_AI_MATTING);
    const auto instance = data ? data->instance.lock() : nullptr;
    if (!instance) return nullptr;
    Image frame{input.width, input.height, apiOpenGLReadPixels(input)};
    unpremultiplyAlpha(frame.pixels);
    Texture& texture = ctx.state<MattedFrame>().texture;
    const bool matted = instance->QZRunMattora(frame.pixels.data(), frame.width, frame.height) > 0;
    premultiplyAlpha(frame);
    const bool ready = matted && texture.upload(TexelFormat::Bgra, input.size(), frame.pixels.data());
    return mixIn(ctx, input, ready ? &texture : nullptr, 0, 1, code);
}

}  // namespace tervyn
