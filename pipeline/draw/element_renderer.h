// Drawing every kind of frame element but groups. GL thread only.
#pragma once

#include <cstdint>

#include "pipeline/draw/canvas.h"
#include "pipeline/draw/element_placement.h"

namespace tervyn {

// Draws a media, an effect layer or composition trees. 1, also when there is nothing to show, or an error code.
int32_t drawElement(OpenglCtx& ctx, const FrameElement& element, Canvas& canvas);

// Runs a media's effects and lays it over the canvas, by its blend or effect mode if it has one.
int32_t drawNormalElement(OpenglCtx& ctx, const FrameElement& element, const Placement& placement, Canvas& canvas);

// The background colour of the scene of `element`, which may be null, or else `fallback`; both are straight, and
// what comes back is premultiplied, as targets hold it.
Canvas::Color sceneBackgroundOf(const FrameElement* element, const Canvas::Color& fallback);

}  // namespace tervyn
