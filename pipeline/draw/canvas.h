#pragma once

#include <array>
#include <utility>

#include "render/context/target_pool.h"

namespace tervyn {

// A target that pictures are stacked on. Its background is filled in as late as possible, and not at all when the
// lowest picture hides it. GL thread only.
class Canvas {
public:
    using Color = std::array<float, 4>;

    explicit Canvas(const FrameBufferNode& target, const Color& background = {})
        : target_(target), background_(background) {}

    PixelSize size() const { return target_.size(); }
    // Whether it is still transparent all over, so that replacing its pixels is the same as drawing over them.
    bool isBlank() const { return untouched_ && background_ == Color{}; }
    // Whether nothing has been drawn on it yet.
    bool isUntouched() const { return untouched_; }
    // Premultiplied.
    const Color& background() const { return background_; }

    // The target, for drawing on it or reading it.
    const FrameBufferNode& touch() {
        if (std::exchange(untouched_, false))
            target_.clear(background_[0], background_[1], background_[2], background_[3]);
        return target_;
    }

    // The target, for a caller that replaces every pixel.
    const FrameBufferNode& overwrite() {
        untouched_ = false;
        return target_;
    }

private:
    const FrameBufferNode& target_;
    Color background_;
    bool untouched_ = true;
};

}  // namespace tervyn
