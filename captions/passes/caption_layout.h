// Decides the size of a caption, and the font size and place of each of its items. See docs/captions.md for the rules.
#pragma once

#include <memory>
#include <optional>

#include "captions/passes/caption_canvas.h"
#include "captions/passes/caption_render.h"
#include "captions/pictures/caption_images.h"

namespace tervyn {

struct CaptionLayout {
    // Null when there is none to draw.
    std::shared_ptr<const CaptionImage> picture;
    // Pixels, without the scale. Empty for a caption that is nothing but its text.
    Size size;
    // The part of a stretching picture that grows with the text, in the picture's pixels.
    std::optional<Rect> stretchRegion;
    // The first item is laid out with the caption, whose size may depend on it.
    std::optional<TextPlace> firstItem;
};

// Also records the caption's measured size. `firstRender` is null for a caption without items.
CaptionLayout layOutCaption(const CaptionCanvas& canvas, Caption& caption, CaptionRender* firstRender);

// Any item but the one that a picture stretches around. Nothing for an item without text.
std::optional<TextPlace> layOutItem(const CaptionCanvas& canvas, const Caption& caption, const CaptionItem& item,
                                    CaptionRender& render, const CaptionLayout& layout);

// The limit that a caption's word-wrap size puts on the lines of an item; empty without one.
Size wrapBox(const Caption& caption, const CaptionItem& item, PixelSize frame);

}  // namespace tervyn
