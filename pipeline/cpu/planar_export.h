// Export frames that reach the encoder as I420, without a draw, a read-back or a conversion from RGB.
#pragma once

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

// Whether an export frame may skip RGB: the encoder takes I420, and the frame is one video in the matrix and range
// that the encoder writes, with nothing drawn by the host.
bool mayGoAsI420(const OpenglCtx& ctx, const FrameInfo& frame, const PixelDestination& destination);

// Whether nothing else is laid over the frame at its time.
bool hasNothingOver(OpenglCtx& ctx);

// Puts the picture, filtered onto `grid` as a draw would filter it, into the frame as I420. The grid covers the frame.
void writeI420(const YuvPlanes& planes, const SampleGrid& grid, const PlanarExport& frame);

}  // namespace tervyn
