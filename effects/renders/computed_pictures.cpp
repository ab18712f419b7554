// Pictures that the CPU makes: dehazed, erased and matted ones.
#include <bit>
#include <map>

#include "effects/general_program.h"
#include "effects/renders/pass.h"
#include "effects/retouch/matting_instance.h"
#include "effects/retouch_data.h"
#include "effects/retouch_renders.h"
#include "render/context/texture.h"

namespace tervyn {
namespace {

// A picture is uploaded once, and stays until room is needed by a frame that does not show it.
class UploadedPictures {
public:
    // The texture for a draw whose longer side is `drawnSide`; null when the picture is gone or too large.
    const Texture* get(SharedRef<Image> picture, TexelFormat format, int drawnSide, int64_t frameTime) {
        // The drawn side is part of the key because it decides the mipmap level, so one picture
        // drawn at two sizes gets two textures.
        const Key key{picture.id, drawnSide};
        if (!entries_.contains(key)) {
            const auto pixels = picture.lock();
            if (!pixels) return nullptr;
            // Room is made before the new entry exists, so the new entry cannot be thrown out
            // before its drawnAt is set.
            makeRoom(frameTime);
            // A failed upload is stored too, with an empty texture. Later draws then return null
            // without trying the upload again for as long as the entry lives.
            entries_[key] = {picture, upload(*pixels, format, drawnSide)};
        }
        Entry& entry = entries_[key];
        entry.drawnAt = frameTime;
        // The pointer stays good while other entries come and go, as a map does not move its
        // elements. It ends when makeRoom drops this entry.
        return entry.texture ? &entry.texture : nullptr;
    }

private:
    // This is a soft limit: entries drawn in the current frame are kept even when there are more
    // of them.
    static constexpr size_t kKept = 6;

    using Key = std::pair<uint64_t, int>;
    struct Entry {
        SharedRef<Image> picture{};
        Texture texture;
        int64_t drawnAt = 0;
    };

    // Linear filtering skips pixels once it reduces by more than half, so a large picture is read from a mipmap.
    static Texture upload(const Image& picture, TexelFormat format, int drawnSide) {
        Texture texture;
        if (!texture.upload(format, {picture.width, picture.height}, picture.pixels.data())) return texture;
        const unsigned reduction = std::max(picture.width, picture.height) / drawnSide;
        // The reduction is a whole number, rounded down. 4000 pixels drawn at 1000 give 4 and
        // level 2, which is 1000 wide. Drawn at 1080 they give 3 and level 1, which is 2000 wide
        // and leaves less than a halving to the linear filter. Below 2 the full picture is used.
        if (const GLint level = std::bit_width(reduction / 2); level > 0) {
            bindTexture(0, texture.id());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
            glGenerateMipmap(GL_TEXTURE_2D);
            // The base level may only be raised after the mipmaps are made, since glGenerateMipmap
            // builds them from the base level.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, level);
        }
        return texture;
    }

    void makeRoom(int64_t frameTime) {
        const bool full = entries_.size() >= kKept;
        // Entries whose picture is gone are dropped at each call, the others only when the cache
        // is full and this frame has not drawn them.
        std::erase_if(entries_, [&](const auto& item) {
            return !item.second.picture.lock() || (full && item.second.drawnAt != frameTime);
        });
    }

    std::map<Key, Entry> entries_;
};

// A type of its own, because ctx.state finds its objects by type. The texture is reused from frame
// to frame.
struct MattedFrame {
    Texture texture;
};

// Holds an x, y pair of texture coordinates for each corner. Angles other than these three,
// negative ones included, count as not turned.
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
    // A null texture is allowed and ends here as an error, so callers can pass on a failed upload
    // unchecked.
    code = texture && target ? useGeneralProgram(ctx, {.source = {texture->id(), texture->size()}}) : invalidError();
    if (code < 0) return nullptr;
    blendOff();
    if (strength < 1) {
        // The input is copied first and the texture blended over it by the constant alpha. A
        // strength of 0.25 gives a quarter of the texture and three quarters of the input, in
        // alpha too. At 1 the texture replaces everything and the copy is not needed.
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
    // Without such a filter the code is left as the caller set it, which tells this null from a
    // failed one.
    if (!data) return nullptr;
    const TexelFormat format = kind == VFT_ID_HDR ? TexelFormat::Rgba : TexelFormat::Bgra;
    // The longer side is the same before and after a quarter turn, so the rotation does not matter
    // here.
    const int drawnSide = std::max(input.width, input.height);
    const Texture* texture = ctx.state<UploadedPictures>().get(data->picture, format, drawnSide, ctx.frameTime);
    return mixIn(ctx, input, texture, element.sourceRotation, data->strength, code);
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
    // The matting works in place on straight colours, while targets hold premultiplied ones. The
    // pixels must therefore be converted back before the upload.
    unpremultiplyAlpha(frame.pixels);
    Texture& texture = ctx.state<MattedFrame>().texture;
    const bool matted = instance->QZRunMattora(frame.pixels.data(), frame.width, frame.height) > 0;
    premultiplyAlpha(frame);
    const bool ready = matted && texture.upload(TexelFormat::Bgra, input.size(), frame.pixels.data());
    // The pixels were read from the input, which already has its final orientation, so no turn is
    // applied. Failed matting passes null and is reported as an error.
    return mixIn(ctx, input, ready ? &texture : nullptr, 0, 1, code);
}

}  // namespace tervyn
