// What the frame pipeline asks of the captions of a render object. Each function is called with the object's caption
// lock held, and only when it has a caption list.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "render/context/layer_key.h"
#include "tervyn/draw_element.h"

namespace tervyn {

struct FrameBufferNode;
struct OpenglCtx;

// The layers that hold a caption at the frame time, in any order.
std::vector<LayerKey> captionLayers(const OpenglCtx& ctx);

// Draws the captions of one layer over `target`. `boundScene` is the identity of the scene whose bound captions are
// due, or null; `requireItems` leaves out the captions without items.
int32_t QZRenderCaption(OpenglCtx& ctx, const FrameBufferNode& target, const void* boundScene, bool requireItems,
                        LayerKey layer);

// On the pre-render thread, while no frame is being drawn: builds the labels of one caption that starts within the
// first 300 seconds of the timeline or the next 2. False when no such caption is left.
bool prepareNextCaption(OpenglCtx& ctx);

// The tagged captions of the frame just drawn.
std::vector<QZDrawElement> captionDrawElements(const OpenglCtx& ctx);

// Records the captions whose size on screen has changed and gives the calls that tell the host, to be made after the
// lock is released.
std::vector<std::function<void()>> QZCheckCaptionSizeChange(OpenglCtx& ctx);

}  // namespace tervyn
