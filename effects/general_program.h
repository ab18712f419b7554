// The general display program, which draws every picture. Each combination of features is a variant of its own,
// because a software renderer pays for a branch on a uniform even when it is not taken. GL thread only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "effects/color_chain.h"
#include "platform/pixel_size.h"
#include "render/context/quad.h"
#include "tervyn_base/frame.h"

namespace tervyn {

// Where a draw binds its source: the four-byte picture, or the luma plane.
inline constexpr int kSourceTextureUnit = 0;

// A four-byte picture, or the two planes of an NV12 one.
struct GeneralSource {
    GLuint texture = 0;  // all channels, or luma
    PixelSize size;
    bool premultiplied = true;  // of a four-byte picture
    GLuint chroma = 0;          // 0 for a four-byte picture
    ColorMatrix matrix = ColorMatrix::Bt601;
    ColorRange range = ColorRange::Video;
};

// How much V adds to red, U and V take from green, and U adds to blue; then luma's black level and gain.
struct YuvConversion {
    std::array<float, 4> chromaWeights;
    float black;
    float gain;
};

const YuvConversion& yuvConversionOf(const GeneralSource& source);

enum class GrayUse : int32_t {
    None = 0,
    Wipe = 1,   // opaque where the gray level is below the progress, clear elsewhere
    Alpha = 2,  // as opaque as the gray image
};

// The program's own adjustments, which follow the colour chain.
struct GeneralTone {
    float vignette = 0;
    float sharpness = 0;
    float whiteBalance = 0;
    float exposure = 0;
    float bright = 0;
    float contrast = 1;
    float saturation = 1;
};

// One draw. The output is premultiplied.
struct GeneralDraw {
    GeneralSource source;
    // Applied to the source's colour before anything else. LUTs of either form go here.
    const ColorChain* colors = nullptr;
    std::array<float, 16> matrix = kPassProjection;
    float alpha = 1;
    int32_t flip = 0;   // 1 mirrors x, 2 mirrors y, 3 both
    bool dark = false;  // blurs and darkens

    GrayUse grayUse = GrayUse::None;
    GLuint grayTexture = 0;
    float progress = 0;  // percent

    // A 512 x 512 lookup image. With it, and with `dark`, an NV12 source is taken as full-range analogue YUV.
    GLuint lookupTexture = 0;
    float lookupIntensity = 1;
    std::optional<GeneralTone> tone;

    // 1 takes alpha from `blendSource`, 2 screens with it, 3 screens with its negative; 4 takes alpha from the
    // source's brightness and 5 from its darkness.
    int32_t blendType = 0;
    GeneralSource blendSource;
};

// Builds the full program, with every feature behind a uniform, to prove that the context can run all variants.
// 1, or kind 25.
int32_t QZLoadGeneralShaderProgram(OpenglCtx& ctx);

// Makes the variant for a draw current and gives it its textures and uniforms. The target, the blending and the quad
// are the caller's. 1 or an error code.
int32_t useGeneralProgram(OpenglCtx& ctx, const GeneralDraw& draw);

// Draws a premultiplied texture over the whole viewport of the bound frame buffer, with the caller's blending.
int32_t QZDrawTexture(OpenglCtx& ctx, GLuint texture, int width, int height, bool upsideDown = false, float alpha = 1);

}  // namespace tervyn
