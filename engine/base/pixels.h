// Converting frames between pixel formats. An object of these classes serves one thread.
#pragma once

#include <tuple>

#include "engine/base/av.h"

namespace tervyn::engine {

// Recycles the memory of frames, which may outlive it.
class FramePool {
public:
    // Rows have no padding.
    FramePtr get(PixelSize size, AVPixelFormat format);
    AVBufferRef* getBlock(size_t bytes);

private:
    Owned<AVBufferPool, av_buffer_pool_uninit> pool_;
    size_t blockSize_ = 0;
};

// A copy of rows without padding.
FramePtr copyFrame(PixelSize size, AVPixelFormat format, const uint8_t* pixels);

bool isFullRange(const AVFrame& frame);
bool hasAlpha(const AVFrame& frame);

// Converts and scales, honouring the frame's matrix and range. Between YUV formats both are kept;
// YUV made from RGB is BT.601, in full range only for the JPEG formats.
class Scaler {
public:
    FramePtr convert(const AVFrame& frame, PixelSize size, AVPixelFormat format);

private:
    using Setup = std::tuple<PixelSize, int, AVColorSpace, bool, PixelSize, AVPixelFormat>;

    void prepare(const AVFrame& frame, const AVFrame& target);

    Owned<SwsContext, sws_freeContext> context_;
    Setup setup_;
    FramePool pool_;
};

// Writes a frame, turned clockwise and scaled to the size, as BGRA.
void drawUpright(Scaler& scaler, const AVFrame& frame, int rotation, PixelSize size, uint8_t* pixels);

}  // namespace tervyn::engine
