// Bringing finished frames from a render target to the CPU. GL thread only.
#pragma once

#include <cstdint>

#include "pipeline/threads/render_object.h"
#include "platform/pixel_size.h"

namespace tervyn {

struct FrameBufferNode;

// Room for packed four-byte pixels. They arrive premultiplied, top row first, and scaled when the sizes differ.
struct PixelDestination {
    PixelSize size;
    ReadBackFormat format = ReadBackFormat::Bgra;
    uint8_t* pixels = nullptr;
    // An export frame may come as I420 instead, in the same room.
    bool mayBeI420 = false;
};

// The preview's read-back, through a pixel-pack buffer that the render object keeps. 1 or kind 17.
int32_t MapPackPixelBufferOjecet(OpenglCtx& ctx, const FrameBufferNode& picture, const PixelDestination& destination);

// The export's read-back. The encoder is waiting for this very frame, so it goes straight into its buffer.
int32_t apiOpenGLReadEncodePixels(const FrameBufferNode& picture, const PixelDestination& destination);

}  // namespace tervyn
