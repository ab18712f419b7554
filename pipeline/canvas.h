#pragma once

#include <array>
#include <cstdint>

#include "render/context/target_pool.h"
#include "tervyn_base/frame.h"

namespace tervyn {

// A picture that elements are stacked on: the frame's, or a group's. GL thread only.
class Canvas {
public:
    // Clears `target` to the scene background of `first`, the lowest element, or else to `background`.
    Canvas(OpenglCtx& ctx, const FrameBufferNode& target, const FrameElement* first,
           const std::array<float, 4>& background);

    // Whether it is still transparent all over, so that replacing it is the same as drawing over it.
    bool isBlank() const { return blank_; }

    // The target, for drawing on it.
    const FrameBufferNode& touch();

    // Draws a media, an effect layer or composition trees. 1 or an error code.
    int32_t draw(const FrameElement& element);

private:
    OpenglCtx& ctx_;
    const FrameBufferNode& target_;
    const FrameElement* first_;
    bool blank_;
};

}  // namespace tervyn
