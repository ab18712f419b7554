#pragma once

#include <memory>

#include "engine/base/pixels.h"

namespace tervyn::engine {

// Pixels as the renderer takes them: NV12, or BGRA without padding. Never changed once shared.
struct Picture {
    FramePtr frame;
    PixelSize sourceSize;  // of the source, which a picture may have been scaled from
    int rotation = 0;      // clockwise degrees that turn it upright
    bool opaque = true;
    bool premultiplied = false;
    int32_t cacheKey = 0;
};
using PicturePtr = std::shared_ptr<const Picture>;

// Marks a picture as one that is shown again and again: gives it a cache key and finds out whether
// it is opaque.
void markStill(Picture& picture);

// Hands the usual video formats on with their luma plane as decoded; converts the others.
class PictureConverter {
public:
    Picture convert(const AVFrame& frame);
    Picture convertToBgra(const AVFrame& frame);

private:
    FramePtr interleaveChroma(const AVFrame& frame);

    Scaler scaler_;
    FramePool chromaPool_;
};

}  // namespace tervyn::engine
