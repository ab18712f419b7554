#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <span>

namespace tervyn {

// How a frame's pixel format is spelled in texture calls.
struct TexelLayout {
    GLint internalFormat;
    GLenum format;
    GLenum type;
    int bytesPerPixel;

    // Knows GL_RED, GL_ALPHA, GL_LUMINANCE, GL_LUMINANCE_ALPHA, GL_RGB565 and GL_RGB; others have four bytes.
    static TexelLayout of(GLenum pixelFormat);
};

// Keeps of each RGBA pixel the channels of the pixel format, tightly packed.
void packRgbaPixels(std::span<const uint8_t> rgba, GLenum pixelFormat, uint8_t* destination);

}  // namespace tervyn
