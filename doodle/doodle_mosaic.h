// The doodle of a single media. It is painted over the media's picture, which its masked strokes reveal filtered.
#pragma once

#include <cstdint>

#include "render/base/geometry.h"
#include "tervyn/doodle.h"

namespace tervyn {

struct FilterNode;
struct FrameBufferNode;
struct OpenglCtx;

// A media holds one of these for as long as it shows a host's block. When a block's last one has gone, frames that
// are still on their way no longer read the host's operations, and what was painted is forgotten. Any thread.
class DoodleMosaicUse {
public:
    explicit DoodleMosaicUse(const DoodleParam* block);
    DoodleMosaicUse(const DoodleMosaicUse&) = delete;
    DoodleMosaicUse& operator=(const DoodleMosaicUse&) = delete;
    // Waits for a frame that is painting the block.
    ~DoodleMosaicUse();

private:
    const DoodleParam* block_;
};

// Gives a target with `input` under the doodles of the list's mosaic nodes, or null when there are none. The host's
// points are fractions of the frame, in which the media lies at `showRect`, turned clockwise by `angle` degrees. `code`
// becomes 1 when there are such nodes, or an error code. GL thread only.
FrameBufferNode* QZDoodleMosaicFilterRender(OpenglCtx& ctx, const FrameBufferNode& input, const Rect& showRect,
                                            float angle, const FilterNode* list, int32_t& code);

}  // namespace tervyn
