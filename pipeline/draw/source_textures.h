#pragma once

#include <cstdint>
#include <list>

#include "effects/general_program.h"
#include "render/context/texture.h"
#include "tervyn_base/frame.h"

namespace tervyn {

// The textures made from the pixels of frame elements. A picture with a cache key is uploaded once; any other goes into
// the storage that a picture of its kind and size had in the frame before. GL thread only.
class SourceTextures {
public:
    struct Entry {
        ElementKind kind;
        PixelSize size;
        int32_t cacheKey = 0;
        Texture texture;  // all channels, or luma
        Texture chroma;
        bool used = false;
    };

    // The entry for a picture. `upload` fills it and says whether that worked; it is not called for pixels that are
    // there already. Null when it failed.
    template <typename Upload>
    const Entry* obtain(ElementKind kind, PixelSize size, int32_t cacheKey, Upload upload) {
        Entry& entry = claim(kind, size, cacheKey);
        if (cacheKey != 0 && entry.texture) return &entry;
        if (upload(entry)) return &entry;
        entry.texture = {};
        return nullptr;
    }

    // Releases the textures that nobody asked for since the last call.
    void releaseUnused();

private:
    Entry& claim(ElementKind kind, PixelSize size, int32_t cacheKey);

    std::list<Entry> entries_;
};

// An element's picture as the general program reads it.
struct ElementSource {
    GeneralSource textures;
    GLuint mask = 0;  // its alpha is the picture's
    bool opaque = false;
    YuvPlanes planes;   // of a video frame: what its textures are filled from
    StillPixels still;  // of an opaque still: what its texture was filled from
    // A frame that the CPU may convert is not uploaded until a draw wants it.
    SourceTextures::Entry* unfilled = nullptr;

    // To be called before `textures` are read. 1, or kind 17.
    int32_t fillTextures() const;
};

// Brings an element's pixels into textures. 1; 0 for an element that has no picture to draw (a kind without textures,
// or a hardware frame without a driver); kind 17 when its pixels are missing or too large.
int32_t apiOpenGLGetUploadTexture(OpenglCtx& ctx, const FrameElement& element, ElementSource& source);

// The texture of a mask or of a transition's gray map; 0 when it has no usable pixels.
GLuint grayImageTexture(OpenglCtx& ctx, const GrayImage& image);

}  // namespace tervyn
