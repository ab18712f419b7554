#pragma once

#include <array>
#include <cstdint>

#include "pipeline/threads/render_object.h"

namespace tervyn {

struct FrameBufferNode;
struct FrameElement;

struct FrameOptions {
    std::array<float, 4> background{};  // red, green, blue, alpha
    int32_t highestLevel = 0;
    int32_t highestOrder = 0;
    NextLevelLookup nextLevel;
};

// Draws one frame into `picture`, a pooled target of the render object's output size: the background, then layer by
// layer the elements and the captions, and the doodles on top. 1, or the code of the first element that could not be
// drawn.
int32_t RenderFrameList(OpenglCtx& ctx, const FrameElement* elements, const FrameOptions& options,
                        const FrameBufferNode& picture);

}  // namespace tervyn
