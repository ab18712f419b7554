// The captions of a frame, under the render object's caption lock. GL thread only.
#pragma once

#include <vector>

#include "render/context/layer_key.h"

namespace tervyn {

struct FrameBufferNode;
struct FrameElement;
struct OpenglCtx;

// The identity of the element's scene when captions are bound to it, else null.
const void* captionSceneOf(const FrameElement& element);

// The layers that hold a caption at the frame time, bottom first and each once.
std::vector<LayerKey> sortedCaptionLayers(OpenglCtx& ctx);

// Draws the captions of one layer over the frame; `boundScene` may be null.
void drawCaptionLayer(OpenglCtx& ctx, LayerKey layer, const void* boundScene, const FrameBufferNode& picture);

// Draws the captions bound to a scene into its group, so that they take part in its transition.
void drawBoundCaptions(OpenglCtx& ctx, const void* scene, const FrameBufferNode& group);

}  // namespace tervyn
