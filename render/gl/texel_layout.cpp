/*
 * Translates a frame's pixel format into arguments for GL texture calls and packs RGBA bytes to
 * match, so both halves have to agree on the bytes per pixel.
 */
#include "render/gl/texel_layout.h"

#include <GLES2/gl2ext.h>

#include <cstring>
#include <vector>

namespace tervyn {
namespace {

enum Channel : size_t { Red, Green, Blue, Alpha, ChannelCount };

std::vector<Channel> channelsOf(GLenum pixelFormat) {
    switch (pixelFormat) {
        case GL_RED:
        // Grey is taken from red alone; green and blue are dropped.
        case GL_LUMINANCE: return {Red};
        case GL_ALPHA: return {Alpha};
        case GL_LUMINANCE_ALPHA: return {Red, Alpha};
        case GL_RGB: return {Red, Green, Blue};
        case GL_BGRA_EXT: return {Blue, Green, Red, Alpha};
        default: return {Red, Green, Blue, Alpha};
    }
}

void packRgb565(std::span<const uint8_t> rgba, uint8_t* destination) {
    for (size_t i = 0; i < rgba.size(); i += ChannelCount, destination += sizeof(uint16_t)) {
        // Keeps the top 5, 6 and 5 bits: (255, 128, 8) becomes 31 << 11 | 32 << 5 | 1 = 0xFC01.
        const auto word =
            static_cast<uint16_t>(rgba[i + Red] >> 3 << 11 | rgba[i + Green] >> 2 << 5 | rgba[i + Blue] >> 3);
        // The destination is a byte pointer and need not be aligned for uint16_t.
        std::memcpy(destination, &word, sizeof word);
    }
}

}  // namespace

TexelLayout TexelLayout::of(GLenum pixelFormat) {
    const auto unsized = static_cast<GLint>(pixelFormat);
    switch (pixelFormat) {
        case GL_RED: return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1};
        case GL_ALPHA:
        case GL_LUMINANCE: return {unsized, pixelFormat, GL_UNSIGNED_BYTE, 1};
        case GL_LUMINANCE_ALPHA: return {unsized, pixelFormat, GL_UNSIGNED_BYTE, 2};
        case GL_RGB565: return {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2};
        case GL_RGB: return {unsized, pixelFormat, GL_UNSIGNED_BYTE, 3};
        default: return {unsized, pixelFormat, GL_UNSIGNED_BYTE, 4};
    }
}

// The input length must be a multiple of 4, and the destination needs bytesPerPixel bytes for each
// pixel.
void packRgbaPixels(std::span<const uint8_t> rgba, GLenum pixelFormat, uint8_t* destination) {
    if (pixelFormat == GL_RGB565) return packRgb565(rgba, destination);
    const std::vector<Channel> channels = channelsOf(pixelFormat);
    for (size_t i = 0; i < rgba.size(); i += ChannelCount) {
        for (const Channel channel : channels) *destination++ = rgba[i + channel];
    }
}

}  // namespace tervyn
