#pragma once

#include <cstdint>

#include "platform/pixel_size.h"
#include "render/gl/gl_object.h"

namespace tervyn {

// Byte layout of the pixels that fill a texture.
enum class TexelFormat { Red, RedGreen, Rgba, Bgra };

// Owns one 2D texture with linear filtering, clamped to its edge. GL thread only.
class Texture {
public:
    // Fills the texture, keeping its storage when format and size are those of the last upload.
    // `lineSize` is the distance of two rows in bytes, 0 for packed rows; null `pixels` only
    // allocate. False when the size is empty or above what the driver can hold.
    bool upload(TexelFormat format, PixelSize size, const void* pixels, int lineSize = 0);

    GLuint id() const { return name_.id(); }
    PixelSize size() const { return size_; }
    explicit operator bool() const { return id() != 0; }
    // Gives the name up without deleting it.
    GLuint release() { return name_.release(); }

private:
    GlTexture name_;
    TexelFormat format_ = TexelFormat::Rgba;
    PixelSize size_;
};

// While it lives, one texture unit reads the nearest texel. Where every sample falls on a texel's centre that gives
// the pixels of linear filtering, at a good deal less cost to a software renderer.
class PointSampling {
public:
    // What a render object keeps for it.
    struct Sampler {
        Sampler();
        GlSampler name = GlSampler::create();
    };

    PointSampling(const Sampler& sampler, int unit);
    PointSampling(const PointSampling&) = delete;
    PointSampling& operator=(const PointSampling&) = delete;
    ~PointSampling();

private:
    GLuint unit_;
};

// The longest side that a texture or render target of the current context can have.
int maxTextureSide();

// Makes `texture` the one that samplers read on texture unit `unit`.
void bindTexture(int unit, GLuint texture);

// Fills `texture` from packed blue-green-red-alpha pixels. 1, or kind 17 for missing pixels or an
// unusable size.
int32_t apiOpenGLCreateTexture(Texture& texture, int width, int height, const void* pixels);

// Fills both textures from a packed NV12 picture: the luma plane, then the interleaved chroma plane.
int32_t apiOpenGLCreateYUVTextures(Texture& luma, Texture& chroma, int width, int height, const uint8_t* pixels);

// The two planes of an NV12 picture; a line size of 0 means packed rows.
struct YuvPlanes {
    PixelSize size;
    const uint8_t* luma = nullptr;
    const uint8_t* chroma = nullptr;
    int lumaLineSize = 0;
    int chromaLineSize = 0;
};

// The pixels of a still of four bytes a pixel, as the host gave them.
struct StillPixels {
    PixelSize size;
    const uint8_t* pixels = nullptr;
    int lineSize = 0;
    bool bgra = false;  // else red first
};

int32_t apiOpenGLCreatePlaneTextures(Texture& luma, Texture& chroma, const YuvPlanes& planes);

}  // namespace tervyn
