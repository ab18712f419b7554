#pragma once

#include "captions/passes/caption_layout.h"

namespace tervyn {

// Draws the picture of a layout that has one: plain, stretched, or through the sticker animation of the frame time.
// 1 or an error code.
int32_t RenderCaptionBackgroundImage(const CaptionCanvas& canvas, const Caption& caption, const CaptionLayout& layout,
                                     const CaptionPose& pose);

}  // namespace tervyn
