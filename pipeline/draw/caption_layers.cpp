/*
 * Passes a frame's caption work to the caption renderer while holding `captionLock`, and does
 * nothing when the render object has no captions. `sortedCaptionLayers` gives a sorted copy of the
 * layer keys, which `drawBoundCaptions` walks from the bottom up, drawing one layer per call.
 */
#include "pipeline/draw/caption_layers.h"

#include <algorithm>

#include "effects/filter_nodes.h"
#include "render/context/opengl_ctx.h"
#include "tervyn_base/frame.h"

namespace tervyn {
namespace {

// A caption that cannot be drawn is left out of the frame.
void renderCaption(OpenglCtx& ctx, const FrameBufferNode& target, CaptionHolders holders, CaptionChoice choice,
                   LayerKey layer) {
    std::scoped_lock lock(ctx.captionLock);
    if (ctx.captions) QZRenderCaption(ctx, target, holders, choice, layer);
}

}  // namespace

const FilterNode* captionHolderOf(const FrameElement& element) {
    return findFilterNode(element.filters, VFT_ID_SCENE_CAPTION);
}

void findCaptionReaches(OpenglCtx& ctx, const FrameBufferNode& picture) {
    std::scoped_lock lock(ctx.captionLock);
    if (ctx.captions) findCaptionsReach(ctx, picture);
}

std::vector<LayerKey> sortedCaptionLayers(OpenglCtx& ctx) {
    std::scoped_lock lock(ctx.captionLock);
    if (!ctx.captions) return {};
    std::vector<LayerKey> layers = captionLayers(ctx);
    std::ranges::sort(layers);
    return layers;
}

void drawCaptionLayer(OpenglCtx& ctx, LayerKey layer, CaptionHolders holders, const FrameBufferNode& picture) {
    renderCaption(ctx, picture, holders, CaptionChoice::All, layer);
}

void drawBoundCaptions(OpenglCtx& ctx, const FilterNode* holder, const FrameBufferNode& group) {
    // The list is a copy and its lock is already released, so `renderCaption` takes the lock for
    // each layer and checks `captions` anew.
    for (const LayerKey layer : sortedCaptionLayers(ctx)) {
        renderCaption(ctx, group, {&holder, 1}, CaptionChoice::BoundOnly, layer);
    }
}

}  // namespace tervyn
