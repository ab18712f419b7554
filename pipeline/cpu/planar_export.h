// Export frames that reach the encoder as I420, without a draw, a read-back or a conversion from RGB.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "pipeline/cpu/linear_resampler.h"
#include "render/context/texture.h"

namespace tervyn {

struct FrameBufferNode;
struct FrameInfo;
struct OpenglCtx;
struct PixelDestination;

// Kept in the render object. GL thread only.
struct PlanarExport {
    // Where the frame being drawn may go instead of into its target: I420 of `size`, rows without padding. Null
    // unless the frame could take this way.
    uint8_t* pixels = nullptr;
    PixelSize size;
    // The parts of the frame that captions laid over the picture draw on, one for each, with even edges; they alone
    // are drawn and read back. None when nothing is laid over it, and unset when what is cannot be told apart, or
    // covers the frame, which keeps the frame from this way.
    std::optional<std::vector<PixelBox>> overlay;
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

// The parts of a frame of that size that are laid over its pictures at its time, as `PlanarExport::overlay` tells them.
std::optional<std::vector<PixelBox>> overlayOf(OpenglCtx& ctx, PixelSize frame);

// Puts the picture, filtered onto `grid` as a draw would filter it, into the frame as I420, over `under`. The grid's
// pixels lie inside the frame; the others are the background.
void writeI420(const YuvPlanes& planes, const SampleGrid& grid, const I420Backdrop& under, const PlanarExport& frame);

// Reads the parts of the overlay back from the target that they were drawn in and puts them into the frame as I420, as
// the encoder converts a whole frame that was drawn. 1 or kind 17.
int32_t writeOverlay(OpenglCtx& ctx, const FrameBufferNode& target, const PlanarExport& frame);

}  // namespace tervyn
