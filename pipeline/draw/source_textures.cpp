/*
 * Gets the pixels of a frame element into textures that the general program can sample. The
 * element's kind decides between an upload into a `SourceTextures` entry and the mapping of a
 * hardware frame, and an `ElementSource` carries the outcome to the draw. An upload may be put
 * off, and then `fillTextures` does it once a draw needs the pixels. Entries outlive a frame:
 * `releaseUnused` ends a round by dropping those that were not claimed in it.
 */
#include "pipeline/draw/source_textures.h"

#include "pipeline/cpu/cpu_video_converter.h"
#include "pipeline/cuda/cuda_interop.h"
#include "render/context/opengl_ctx.h"
#include "tervyn_base/error_code.h"

namespace tervyn {
namespace {

using Entry = SourceTextures::Entry;

constexpr int kFourBytes = 4;

// Besides those that say so, a plain still that does not claim to hold transparency counts as premultiplied.
bool isPremultiplied(const FrameElement& element) {
    // A selector of 1, which tree leaves carry, turns the default off, so such an element needs
    // one of the two flags.
    return element.premultiplied || element.opaque || (element.blendSelector <= 0 && !element.grayImage);
}

bool uploadFourByte(Entry& entry, const FrameElement& element) {
    const TexelFormat format = element.kind == ElementKind::Rgba ? TexelFormat::Rgba : TexelFormat::Bgra;
    // A planar frame of a four-byte kind has its whole picture behind `luma`; its chroma is not
    // read.
    const uint8_t* pixels = element.planar ? element.planar->luma : element.pixels;
    return pixels &&
           entry.texture.upload(format, entry.size, pixels, element.planar ? element.planar->lumaLineSize : 0);
}

// Unplanar pixels are taken as tightly packed: 640 pixels wide means lines of 2560 bytes.
StillPixels stillOf(const FrameElement& element, PixelSize size) {
    const bool bgra = element.kind != ElementKind::Rgba;
    if (element.planar) return {size, element.planar->luma, element.planar->lumaLineSize, bgra};
    return {size, element.pixels, size.width * kFourBytes, bgra};
}

YuvPlanes planesOf(const PlanarFrame& frame) {
    return {{frame.width, frame.height}, frame.luma, frame.chroma, frame.lumaLineSize, frame.chromaLineSize};
}

bool uploadNv12(Entry& entry, const FrameElement& element) {
    if (element.planar) return apiOpenGLCreatePlaneTextures(entry.texture, entry.chroma, planesOf(*element.planar)) > 0;
    return apiOpenGLCreateYUVTextures(entry.texture, entry.chroma, element.width, element.height, element.pixels) > 0;
}

int32_t uploadPixels(OpenglCtx& ctx, const FrameElement& element, ElementSource& source) {
    const PlanarFrame* planar = element.planar;
    const PixelSize size = planar ? PixelSize{planar->width, planar->height} : PixelSize{element.width, element.height};
    const bool isNv12 = element.kind == ElementKind::Nv12;
    const int32_t cacheKey = element.userDraw ? 0 : element.cacheKey;  // The host may have drawn on the pixels.
    // `obtain` takes a keyed entry that has a texture as filled, so a keyed picture has to be
    // uploaded at once and may not wait.
    const bool mayWait =
        planar && isNv12 && cacheKey == 0 && ctx.state<CpuVideoConverter>().isFasterFor(planesOf(*planar));
    const Entry* entry = ctx.state<SourceTextures>().obtain(element.kind, size, cacheKey, [&](Entry& claimed) {
        // Waiting needs existing storage, because the texture ids are read below. The first frame
        // of a size is therefore uploaded right away.
        if (mayWait && claimed.texture) {
            // The entry still holds an older picture at this point. The pointer stays good while
            // others are claimed, as a `std::list` does not move its elements.
            source.unfilled = &claimed;
            return true;
        }
        return isNv12 ? uploadNv12(claimed, element) : uploadFourByte(claimed, element);
    });
    if (!entry) return invalidError();

    source.textures = {entry->texture.id(), size, isPremultiplied(element), entry->chroma.id()};
    // The CPU paths start from `planes`, so NV12 pixels that came without a planar frame leave
    // them unset and are drawn from the textures.
    if (planar && isNv12) {
        source.planes = planesOf(*planar);
        source.textures.matrix = planar->matrix;
        source.textures.range = planar->range;
    }
    // NV12 has no alpha, so it is opaque whatever the element says. Four-byte pixels that the host
    // may have drawn on lose their claim.
    source.opaque = isNv12 || (element.opaque && !element.userDraw);
    if (!isNv12 && source.opaque) source.still = stillOf(element, size);
    return kOk;
}

int32_t mapHardwareFrame(OpenglCtx& ctx, const FrameElement& element, ElementSource& source) {
    // For this kind `pixels` points to a `HardwareFrame` descriptor, not to picture data.
    const auto* frame = reinterpret_cast<const HardwareFrame*>(element.pixels);
    const Texture* texture = frame ? ctx.state<CudaInterop>().textureOf(*frame) : nullptr;
    if (!texture) return 0;
    source.textures = {texture->id(), texture->size()};
    return kOk;
}

}  // namespace

Entry& SourceTextures::claim(ElementKind kind, PixelSize size, int32_t cacheKey) {
    for (Entry& entry : entries_) {
        // A keyed entry can serve several elements of a round, an unkeyed one just a single
        // element. Two unkeyed 1280x720 NV12 frames get two entries, so the second does not
        // overwrite the first before it is drawn.
        if (entry.kind == kind && entry.size == size && entry.cacheKey == cacheKey && (cacheKey != 0 || !entry.used)) {
            entry.used = true;
            return entry;
        }
    }
    return entries_.emplace_back(Entry{.kind = kind, .size = size, .cacheKey = cacheKey, .used = true});
}

void SourceTextures::releaseUnused() {
    // Removal comes before the flags are cleared; the other way round, every entry would go.
    entries_.remove_if([](const Entry& entry) { return !entry.used; });
    for (Entry& entry : entries_) entry.used = false;
}

int32_t ElementSource::fillTextures() const {
    return unfilled ? apiOpenGLCreatePlaneTextures(unfilled->texture, unfilled->chroma, planes) : kOk;
}

int32_t apiOpenGLGetUploadTexture(OpenglCtx& ctx, const FrameElement& element, ElementSource& source) {
    // Stays 0 for a kind without a case, which callers read as nothing to draw.
    int32_t result = 0;
    switch (element.kind) {
        case ElementKind::FourByte:
        case ElementKind::Bgra:
        case ElementKind::Rgba:
        case ElementKind::Nv12: result = uploadPixels(ctx, element, source); break;
        case ElementKind::Hardware: result = mapHardwareFrame(ctx, element, source); break;
        default: break;
    }
    // A mask makes the picture transparent, so `opaque` is withdrawn, but just when its texture
    // could be made; with 0 the picture is drawn unmasked.
    if (result > 0 && element.grayImage && element.grayImage->isMask()) {
        source.mask = grayImageTexture(ctx, *element.grayImage);
        source.opaque = source.opaque && source.mask == 0;
    }
    return result;
}

GLuint grayImageTexture(OpenglCtx& ctx, const GrayImage& image) {
    const PixelSize size{image.width, image.height};
    const Entry* entry =
        ctx.state<SourceTextures>().obtain(ElementKind::Bgra, size, image.cacheKey, [&](Entry& claimed) {
            return apiOpenGLCreateTexture(claimed.texture, size.width, size.height, image.pixels) > 0;
        });
    return entry ? entry->texture.id() : 0;
}

}  // namespace tervyn
