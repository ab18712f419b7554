// Where a media's picture lies in the frame, and which part of it shows.
#pragma once

#include <optional>

#include "core/media.h"
#include "platform/image_file.h"

namespace tervyn {

struct MediaPlacement {
    PixelRect display;  // in the frame
    PixelRect clip;     // in the upright source; a right or bottom of 0 is its edge
};

// A rectangle of fractions in pixels.
PixelRect inPixels(const QZRect& rect, PixelSize size);

// The size of the source after its rotation.
PixelSize uprightSize(const Media& media);

// By the media's display mode. Nothing when less than a pixel of the source would show.
std::optional<MediaPlacement> placementOf(const Media& media, PixelSize frame);

// The part of the source that fills the frame behind a media of DisplayMode::FitOverBlur.
PixelRect blurBackgroundClip(const Media& media, PixelSize frame);

// The alpha mode of a placement block for the media's file.
int32_t alphaModeOf(const Media& media);

}  // namespace tervyn
