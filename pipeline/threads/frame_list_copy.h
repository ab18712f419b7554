#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "tervyn_base/frame.h"

namespace tervyn {

// A frame as the render thread gets it. Nothing changes it once it is made, so it can be drawn more than once.
struct FrameList {
    // Pixels that never change are named by their cache key and their length in bytes.
    using PictureKey = std::pair<int32_t, size_t>;

    FrameInfo info{};
    // Every record and pixel block that `info` leads to; empty when it borrows the media engine's list.
    std::vector<std::shared_ptr<void>> storage;
    std::map<PictureKey, std::shared_ptr<uint8_t[]>> stillPictures;
};

// Copies a frame with all that it points to, so that the engine may reuse its buffers. Still pictures are shared with
// `previous` instead of being copied again. 1, or kind 16 when memory runs out even after trimming the image cache.
int32_t QZGLCopyFrameList(FrameList& copy, const FrameInfo& frame, const FrameList* previous);

// Whether a frame holds a packed 4:2:0 picture that only a copy brings to a width fit for upload.
bool needsRepacking(const FrameInfo& frame);

}  // namespace tervyn
