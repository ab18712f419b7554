// What the frame pipeline asks of the captions of a render object. Each function is called with the object's caption
// lock held, and only when it has a caption list.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "platform/pixel_size.h"
#include "render/base/geometry.h"
#include "render/context/layer_key.h"
#include "tervyn/draw_element.h"

namespace tervyn {

struct FilterNode;
struct FrameBufferNode;
struct OpenglCtx;

// The scene-caption nodes of the scenes whose bound captions are due.
using CaptionHolders = std::span<const FilterNode* const>;

enum class CaptionChoice {
    All,       // those that are bound to no scene, and those of the holders
    BoundOnly  // for a scene's own picture
};

// The layers that hold a caption at the frame time, in the order of adding, but for captions that cannot be seen in the
// output.
std::vector<LayerKey> captionLayers(const OpenglCtx& ctx);

// For each caption that draws in a frame of that size at the frame time, the upright rectangle of the frame, in its
// pixels, outside which it draws nothing; nothing when that cannot be told, as for a caption not laid out since its
// last change or one with a picture.
std::optional<std::vector<Rect>> captionsReach(const OpenglCtx& ctx, PixelSize target);

// Lays out, without drawing them, the captions shown at the frame time whose reach in a frame of the target's size is
// not known and can be, so that what `captionLayers` and `captionsReach` tell does not depend on what was drawn before.
void findCaptionsReach(OpenglCtx& ctx, const FrameBufferNode& target);

// Draws the caption of one layer over `target`, and leaves that bound. 1 or an error code.
int32_t QZRenderCaption(OpenglCtx& ctx, const FrameBufferNode& target, CaptionHolders holders, CaptionChoice choice,
                        LayerKey layer);

// Whether a caption that starts within the first 300 seconds of the timeline, or the next 2, has not been prepared. It
// needs no GL context.
bool hasCaptionToPrepare(OpenglCtx& ctx);

// On the pre-render thread: makes the text renderers and loads the fonts of one such caption. It changes nothing of how
// the caption will look. False when no such caption is left.
bool QZRenderCaptionToCreateSDFTexture(OpenglCtx& ctx);

// What the host learns of the captions of the frame just drawn.
struct CaptionReport {
    std::vector<QZDrawElement> drawElements;  // of the tagged captions
    // The calls that tell the host of each caption whose size on screen has changed, to be made after the lock is
    // released. They tell the sizes that `drawElements` holds, whatever the host changes meanwhile.
    std::vector<std::function<void()>> sizeReports;
};

// Reads each caption once, so that the host is never told of a size before it was given a frame with it. A size counts
// as told once its report has been made; without `checkSizes` none is looked at.
CaptionReport QZCheckCaptionSizeChange(OpenglCtx& ctx, bool checkSizes);

}  // namespace tervyn
