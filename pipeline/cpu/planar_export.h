// Export frames that reach the encoder as I420, without a draw, a read-back or a conversion from RGB.
#pragma once

#include <array>
#include <cstdint>

#include "pipeline/cpu/linear_resampler.h"
#include "render/context/texture.h"

namespace tervyn {

struct FrameInfo;
struct OpenglCtx;
struct PixelDestination;

// Kept in the render object. GL thread only.
struct PlanarExport {
    // Where the frame being drawn may go instead of into its target: I420 of `size`, rows without padding. Null
    // unless the frame could take this way.
    uint8_t* pixels = nullptr;
    PixelSize size;
    bool written = false;
    // How many export frames took this way since the context began, which tests read.
    int64_t frames = 0;
};

// What an I420 frame shows where its picture is not: the background, and the part of it that shows through the
// picture.
struct I420Backdrop {
    uint8_t y = 0;
    uint8_t u = 0;
    uint8_t v = 0;
    float opacity = 1;  // of the picture
};

// The backdrop of a picture of `opacity` over a premultiplied background, in the encoder's own conversion of it, so
// that it is what the drawn frame would become.
I420Backdrop backdropOf(const std::array<float, 4>& background, float opacity);

// Whether an export frame may skip RGB: the encoder takes I420, and the frame is one video in the matrix and range
// that the encoder writes, with nothing drawn by the host.
bool mayGoAsI420(const OpenglCtx& ctx, const FrameInfo& frame, const PixelDestination& destination);

// Whether nothing else is laid over the frame at its time.
bool hasNothingOver(OpenglCtx& ctx);

// Puts the picture, filtered onto `grid` as a draw would filter it, into the frame as I420, over `under`. The grid's
// pixels lie inside the frame; the others are the background.
void writeI420(const YuvPlanes& planes, const SampleGrid& grid, const I420Backdrop& under, const PlanarExport& frame);

}  // namespace tervyn
