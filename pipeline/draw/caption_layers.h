// The captions of a frame, under the render object's caption lock. GL thread only.
#pragma once

#include <vector>

#include "captions/caption_pass.h"

namespace tervyn {

struct FrameElement;

// The node that names the element's scene when captions are bound to it, else null.
const FilterNode* captionHolderOf(const FrameElement& element);

// Finds the reach of the captions whose reach in a frame of the picture's size is not known yet, as
// `findCaptionsReach` does.
void findCaptionReaches(OpenglCtx& ctx, const FrameBufferNode& picture);

// The layers that hold a caption at the frame time, bottom first.
std::vector<LayerKey> sortedCaptionLayers(OpenglCtx& ctx);

// Draws the caption of one layer over the frame.
void drawCaptionLayer(OpenglCtx& ctx, LayerKey layer, CaptionHolders holders, const FrameBufferNode& picture);

// Draws the captions bound to a scene into its group, so that they take part in its transition.
void drawBoundCaptions(OpenglCtx& ctx, const FilterNode* holder, const FrameBufferNode& group);

}  // namespace tervyn
