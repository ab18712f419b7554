#pragma once

#include "pipeline/draw/quad_geometry.h"
#include "tervyn_base/frame.h"

namespace tervyn {

struct OpenglCtx;

// Where and how an element lies on the output at the frame time.
struct Placement {
    PixelRect show{};  // in output pixels
    float rotation = 0;
    float opacity = 1;
    int mirror = 0;
    int turn = 0;
    // The part of the upright picture that shows, as fractions. The element's own clip comes before its effects, which
    // work on what it leaves; that of key frames replaces it and comes after them.
    PixelRect clipBeforeEffects = kWholeClip;
    PixelRect clipAfterEffects = kWholeClip;
};

// The placement that the media engine gave an element.
Placement enginePlacement(const OpenglCtx& ctx, const FrameElement& element);

// The same, except for what a pair of key frames around the frame time says.
Placement keyFramedPlacement(const OpenglCtx& ctx, const FrameElement& element);

float opacityOf(int transparencyPercent);

}  // namespace tervyn
