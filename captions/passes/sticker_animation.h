#pragma once

#include "captions/passes/animation_draw.h"
#include "captions/pictures/caption_images.h"

namespace tervyn {

struct PlacedPicture {
    const CaptionImage& image;
    Rect rect;
    QuadPose pose;
    float opacity = 1;
};

// Draws a caption's picture as an animation's script says: through the package's program or, when the script asks for
// it, stroke by stroke under the package's pen. 1, 0 for a package without a script, or an error code.
int32_t RenderStickerAnimation(const CaptionCanvas& canvas, const PlacedPicture& picture, const AnimationNode& node);

}  // namespace tervyn
