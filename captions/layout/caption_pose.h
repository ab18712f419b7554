#pragma once

#include <cstdint>
#include <optional>

#include "captions/caption.h"

namespace tervyn {

// Where a caption is at one time, in pixels of the frame. It is scaled and turned about its centre.
struct CaptionPose {
    Vec2 center;
    std::optional<Size> size;  // of its picture, when key frames set one
    float angle = 0;           // degrees, counter-clockwise
    float scale = 1;
    float textOpacity = 1;
    float pictureOpacity = 1;

    // False when a host's number makes it meaningless.
    bool isFinite() const;
    // The unturned rectangle of a picture of the given unscaled size.
    Rect rectOf(Size picture) const;
};

// The caption's own values or, with key frames, theirs. It depends on the time alone, not on the frames drawn before.
CaptionPose EvaluateCaptionKeyFrames(const Caption& caption, PixelSize frame, int64_t time);

}  // namespace tervyn
