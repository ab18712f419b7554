// The fixed orders in which effects run. A chain never fails a frame: at a step that fails it stops, and the picture so
// far is what shows. GL thread only.
#pragma once

#include <cstdint>

#include "pipeline/draw/working_picture.h"

namespace tervyn {

// Runs the effects of a media on its upright picture, and cuts it to the placement's clip on the way.
void ApplyElementEffects(OpenglCtx& ctx, const FrameElement& element, const Placement& placement,
                         WorkingPicture& picture);

// Runs the effects of an effect layer on all that `picture` holds. 1, or kind 17 when the result cannot be drawn.
int32_t applyEffectLayer(OpenglCtx& ctx, const FrameElement& element, const FrameBufferNode& picture);

}  // namespace tervyn
