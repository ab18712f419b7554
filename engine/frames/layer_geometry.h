#pragma once

#include "engine/frames/frame_plan.h"

namespace tervyn::engine {

// Where a layer lies at its time: motion, clip lists, zooms and wipes applied.
struct Geometry {
    PixelRect show;  // fractions of the frame
    PixelRect clip;  // fractions of the upright picture
    float rotation;

    bool isVisible() const { return show.width() > 0 && show.height() > 0 && clip.width() > 0 && clip.height() > 0; }
};

inline constexpr PixelRect kWholeRect{0, 0, 1, 1};

// The source size is that of the upright source, which the layer's clips refer to.
Geometry geometryOf(const Layer& layer, const FramePlan& plan, PixelSize sourceSize);

// Fractions as pixels of the size.
PixelRect inPixels(const PixelRect& fractions, PixelSize size);

}  // namespace tervyn::engine
