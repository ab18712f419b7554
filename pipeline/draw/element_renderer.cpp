/*
 * Draws one element onto a canvas. drawElement sends composition trees and effect layers to their
 * own renderers and gives media to drawNormalElement, which uploads the source, applies its
 * effects and then picks a route: straight to I420 for an export, through a separate layer for a
 * blend or effect mode, or directly onto the canvas. The canvas tracks what has been drawn so far,
 * and the routes read that to skip blending or background work, so they have to ask it before they
 * call touch or overwrite.
 */
#include "pipeline/draw/element_renderer.h"

#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "effects/filter_nodes.h"
#include "effects/filter_renders.h"
#include "pipeline/draw/effect_chain.h"
#include "pipeline/draw/target_draw.h"
#include "pipeline/draw/tree_renderer.h"
#include "render/context/opengl_ctx.h"
#include "tervyn_base/error_code.h"

namespace tervyn {
namespace {

// An element with its effects done, and the quad that shows it.
struct PlacedPicture {
    const WorkingPicture& picture;
    const Placement& placement;
    QuadCorners positions;
    PixelBox covered;
    bool dark;

    int32_t draw(OpenglCtx& ctx) const { return picture.draw(ctx, placement, positions, dark); }
};

FrameBufferNode* targetLike(OpenglCtx& ctx, int64_t key, const FrameBufferNode& model) {
    return apiOpenGLEnsureFrameBuffer(ctx, key, model.width, model.height);
}

bool hasSlantedEdges(const Placement& placement) {
    // Turns by 0, 90, 180 or 270 degrees, in either direction, leave the edges along the pixel
    // grid; 90.5 leaves a remainder of 0.5 and counts as slanted.
    return std::fmod(placement.rotation, 90.0f) != 0;
}

// Fewer samples bound the cost of large frames.
int sampleCountFor(PixelSize size) {
    // Compares areas, so portrait and landscape frames are treated alike: 360 by 640 takes 6
    // samples, 720 by 1280 takes 4 and 1080 by 1920 takes 2.
    if (size.area() <= PixelSize{640, 360}.area()) return 6;
    return size.area() <= PixelSize{1280, 720}.area() ? 4 : 2;
}

int32_t drawWithSmoothEdges(OpenglCtx& ctx, const PlacedPicture& placed, const FrameBufferNode& destination) {
    const FrameBufferNode* multisampled = apiOpenGLEnsureMultisampleTarget(ctx, destination.width, destination.height,
                                                                           sampleCountFor(destination.size()));
    const FrameBufferNode* resolved = targetLike(ctx, target_key::kResolve, destination);
    if (!multisampled || !resolved) return invalidError();

    // Stays in force to the end of the function. The resolve target holds fresh pixels inside this
    // box alone, so drawing it without the scissor would also lay its old content over the
    // destination.
    const Scissor scissor(placed.covered);
    multisampled->clear();
    blendOff();
    if (const int32_t result = placed.draw(ctx); result < 0) return result;
    // Averages the samples into a plain texture, which the last step can then blend over what the
    // destination already holds.
    blit(*multisampled, placed.covered, *resolved, placed.covered);
    return apiOpenGLDrawTarget(ctx, *resolved, destination);
}

// An export frame that may go as I420 does so when this picture is all that it shows over its background and what is
// laid over it can be told apart. The parts that captions draw on are then put into the canvas too, for them to be
// drawn over; as they are copied there without the background, the picture must hide all of it then.
bool goesAsI420(OpenglCtx& ctx, const PlacedPicture& placed, Canvas& canvas) {
    auto& planar = ctx.state<PlanarExport>();
    // An overlay without a value means that captions do not lie over every picture, which rules
    // this route out; an empty one means that nothing is laid over the picture.
    if (!planar.pixels || placed.dark || !placed.picture.isOpaque() || !canvas.isUntouched() || !planar.overlay) {
        return false;
    }
    const bool hidesBackground = coversTarget(placed.positions) && placed.placement.opacity == 1;
    if (!planar.overlay->empty() && !hidesBackground) return false;
    const I420Backdrop under = backdropOf(canvas.background(), placed.placement.opacity);
    // The picture may still refuse. Nothing has touched the canvas by then, so the caller can go
    // on with the normal route.
    planar.written = placed.picture.goesAsI420(ctx, placed.placement, under, planar);
    if (!planar.written) return false;
    canvas.overwrite();  // which spares the target its background
    for (const PixelBox& part : *planar.overlay)
        placed.picture.copyPart(ctx, placed.placement, canvas.overwrite(), part);
    return planar.written;
}

int32_t RenderNormalFrame(OpenglCtx& ctx, const PlacedPicture& placed, Canvas& canvas) {
    const PixelRect& show = placed.placement.show;
    const PixelRect& clip = placed.placement.clipBeforeEffects;
    QZLogPrint(SdkLogLevel::Debug,
               "%s show:%.3f %.3f %.3f %.1f texture:%.3f %.3f %.3f %.3f transparency:%d timeline_pts:%lld\n", __func__,
               show.left, show.top, show.right, show.bottom, clip.left, clip.top, clip.right, clip.bottom,
               static_cast<int>(std::lround((1 - placed.placement.opacity) * 100)),
               static_cast<long long>(ctx.frameTime));
    if (hasSlantedEdges(placed.placement)) return drawWithSmoothEdges(ctx, placed, canvas.touch());

    // Blending is needless when nothing lies below or when the picture hides what does. Being
    // opaque is not enough for that: at an opacity of 0.5 the canvas still shows through.
    const bool replaces = canvas.isBlank() || (placed.picture.isOpaque() && placed.placement.opacity == 1);
    // The background may be skipped when the quad reaches every edge of the target; otherwise the
    // pixels around it would keep whatever the target held before.
    const bool replacesAll = replaces && coversTarget(placed.positions);
    const FrameBufferNode& destination = replacesAll ? canvas.overwrite() : canvas.touch();
    // A copy has no way to apply the dark look, so a dark picture goes through the shader.
    if (replaces && !placed.dark && placed.picture.canBeCopied(ctx, placed.placement)) {
        return placed.picture.copy(ctx, placed.placement, destination);
    }
    destination.bind();
    replaces ? blendOff() : blendOver();
    return placed.draw(ctx);
}

// The result goes into a third target and then back, so the picture stays where the next element expects it.
int32_t composite(OpenglCtx& ctx, const FrameBufferNode& layer, const FilterNode& mode, PixelBox box,
                  const FrameBufferNode& picture) {
    // GL must not sample a texture while rendering into it, and the blend reads both the picture
    // and the layer.
    const FrameBufferNode* result = targetLike(ctx, target_key::kSecond, picture);
    if (!result) return invalidError();
    {
        const Scissor scissor(box);
        if (const int32_t code = renderBlend(ctx, picture.texture, layer.texture, mode, *result); code < 0) return code;
    }
    // Restricted to the box, since the pixels of the result target outside it were not written by
    // this blend.
    blit(*result, box, picture, box);
    return kOk;
}

int32_t drawThroughLayer(OpenglCtx& ctx, const PlacedPicture& placed, const FilterNode* blendMode,
                         const FilterNode* effectMode, const FrameBufferNode& picture) {
    const FrameBufferNode* layer = targetLike(ctx, target_key::kLayer, picture);
    if (!layer) return invalidError();
    Canvas alone(*layer);
    int32_t result = RenderNormalFrame(ctx, placed, alone);
    // With both modes present, the blend goes first and the effect mode then works on the blended
    // picture, reading the same layer again.
    if (result > 0 && blendMode) result = composite(ctx, *layer, *blendMode, placed.covered, picture);
    // An effect mode moves the layer's pixels, so it is not confined to those that the element covers.
    if (result > 0 && effectMode) result = composite(ctx, *layer, *effectMode, picture.bounds(), picture);
    return result;
}

}  // namespace

int32_t drawNormalElement(OpenglCtx& ctx, const FrameElement& element, const Placement& placement, Canvas& canvas) {
    const QuadCorners positions = apiOpenGLPixelRectToVertices(placement.show, canvas.size(), placement.rotation);
    const PixelBox covered = coveredPixels(positions, canvas.size());
    // Checked before the upload, so an element that is off the target or fully transparent costs
    // no texture work.
    if (covered.empty() || placement.opacity == 0) return kOk;

    ElementSource source;
    // Zero means that there is no picture to draw, which counts as success; negative codes are
    // passed on.
    if (const int32_t result = apiOpenGLGetUploadTexture(ctx, element, source); result <= 0) {
        return result < 0 ? result : kOk;
    }
    WorkingPicture working(source, element.sourceRotation);
    if (!ctx.fusesPasses && !working.flatten(ctx)) return invalidError();
    ApplyElementEffects(ctx, element, placement, working);
    const bool dark = findFilterNode(element.filters, VFT_ID_DARK) != nullptr;
    if (dark && !working.flatten(ctx)) return invalidError();

    const PlacedPicture placed{working, placement, positions, covered, dark};
    const FilterNode* blendMode = findFilterNode(element.filters, VFT_ID_BLEND_MODE);
    const FilterNode* effectMode = findFilterNode(element.filters, VFT_ID_EFFECT_MODE);
    // Has to come before the two routes below, since they touch the canvas and an I420 export
    // needs an untouched one. Modes rule it out, as they mix with what the canvas holds.
    if (!blendMode && !effectMode && goesAsI420(ctx, placed, canvas)) return kOk;
    if (blendMode || effectMode) return drawThroughLayer(ctx, placed, blendMode, effectMode, canvas.touch());
    return RenderNormalFrame(ctx, placed, canvas);
}

int32_t drawElement(OpenglCtx& ctx, const FrameElement& element, Canvas& canvas) {
    if (element.trees) {
        RenderNodeTree(ctx, element.trees, canvas.touch());  // An overlay that cannot be drawn is left out.
        return kOk;
    }
    if (element.kind == ElementKind::MainPicture) return applyEffectLayer(ctx, element, canvas.touch());
    return drawNormalElement(ctx, element, keyFramedPlacement(ctx, element), canvas);
}

Canvas::Color sceneBackgroundOf(const FrameElement* element, const Canvas::Color& fallback) {
    const auto* color = element ? findFilterData<QZColor>(element->filters, VFT_ID_SCENE_BACKGROUND) : nullptr;
    const Canvas::Color straight =
        color ? Canvas::Color{color->red, color->green, color->blue, color->alpha} : fallback;
    const float alpha = std::clamp(straight[3], 0.0f, 1.0f);
    // Clamping before the multiplication keeps each channel at or below alpha, as premultiplied
    // colours require: a red of 1.2 at alpha 0.5 gives 0.5, not 0.6.
    const auto channel = [&](float value) { return std::clamp(value, 0.0f, 1.0f) * alpha; };
    return {channel(straight[0]), channel(straight[1]), channel(straight[2]), alpha};
}

}  // namespace tervyn
