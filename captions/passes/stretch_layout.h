#pragma once

#include "captions/passes/caption_layout.h"

namespace tervyn {

// Lays the first item out and stretches the caption's picture around it. Nothing for a caption without such a picture.
std::optional<CaptionLayout> ProcessStretchBackgroundImage(const CaptionCanvas& canvas, Caption& caption,
                                                           CaptionRender& render);

}  // namespace tervyn
