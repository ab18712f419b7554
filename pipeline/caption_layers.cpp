/*
 * Finds the caption layers of a frame and draws them one at a time, blended over what the target
 * holds. The caption lock is taken separately for the list and for each layer, so captions may
 * change in between.
 */
#include "pipeline/caption_layers.h"

#include <algorithm>

#include "captions/caption_pass.h"
#include "effects/filter_nodes.h"
#include "render/context/opengl_ctx.h"
#include "tervyn_base/frame.h"

namespace tervyn {
namespace {

void renderCaptions(OpenglCtx& ctx, const FrameBufferNode& target, const void* scene, bool requireItems,
                    LayerKey layer) {
    std::scoped_lock lock(ctx.captionLock);
    // Tested again under this lock, because the captions may have gone since the layers were
    // listed.
    if (!ctx.captions) return;
    target.bind();
    blendOver();
    QZRenderCaption(ctx, target, scene, requireItems, layer);
}

}  // namespace

const void* captionSceneOf(const FrameElement& element) {
    const FilterNode* holder = findFilterNode(element.filters, VFT_ID_SCENE_CAPTION);
    return holder ? holder->extra : nullptr;
}

std::vector<LayerKey> sortedCaptionLayers(OpenglCtx& ctx) {
    std::scoped_lock lock(ctx.captionLock);
    if (!ctx.captions) return {};
    std::vector<LayerKey> layers = captionLayers(ctx);
    std::ranges::sort(layers);
    // unique drops only equal neighbours, hence the sort before it: 3, 1, 3 becomes 1, 3, 3 and
    // then 1, 3.
    layers.erase(std::ranges::unique(layers).begin(), layers.end());
    return layers;
}

void drawCaptionLayer(OpenglCtx& ctx, LayerKey layer, const void* boundScene, const FrameBufferNode& picture) {
    renderCaptions(ctx, picture, boundScene, false, layer);
}

void drawBoundCaptions(OpenglCtx& ctx, const void* scene, const FrameBufferNode& group) {
    // The list is a copy and its lock is released before the first layer is drawn.
    for (const LayerKey layer : sortedCaptionLayers(ctx)) renderCaptions(ctx, group, scene, true, layer);
}

}  // namespace tervyn
