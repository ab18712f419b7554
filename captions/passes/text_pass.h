#pragma once

#include "captions/passes/caption_canvas.h"
#include "captions/passes/caption_render.h"

namespace tervyn {

// Places and animates an item that has been laid out, and draws it between the sprites of its animations. 1 or an error
// code.
int32_t drawCaptionItem(const CaptionCanvas& canvas, const CaptionItem& item, CaptionRender& render,
                        const TextPlace& place, const CaptionPose& pose);

}  // namespace tervyn
