// The size of a caption. Templates give it in pixels; the first frame turns it into fractions of the frame, in place.
#pragma once

#include "captions/caption.h"

namespace tervyn {

// Does nothing once the sizes are fractions. `picture` is the size of the caption's picture, or empty.
void normalizeCaptionSize(Caption& caption, PixelSize frame, PixelSize picture);

// The caption's box in pixels, without the scale; empty for one that takes the size of its text.
Size captionBox(const Caption& caption, PixelSize frame);

// Records the size that the caption is drawn at. A wrapped caption that is aligned to an edge moves so that the edge
// stays where it was.
void setMeasuredSize(Caption& caption, Size size, PixelSize frame);

// For a frame of another shape: the caption keeps its own shape, and the share of the frame along its longer side.
void refitCaption(Caption& caption, PixelSize oldFrame, PixelSize newFrame);

inline Size inPixels(Size fractions, PixelSize frame) {
    return {fractions.width * static_cast<float>(frame.width), fractions.height * static_cast<float>(frame.height)};
}

inline Size inFractions(Size pixels, PixelSize frame) {
    return {pixels.width / static_cast<float>(frame.width), pixels.height / static_cast<float>(frame.height)};
}

inline Size sizeOf(PixelSize size) {
    return {static_cast<float>(size.width), static_cast<float>(size.height)};
}

}  // namespace tervyn
