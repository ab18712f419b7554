/*
 * Draws captions one layer at a time, tells how far they reach in the output and prepares those
 * that start soon. Laying out a caption records its reach, which later decides whether it is worth
 * a layer or a draw. The text renderers live in the context's `CaptionRenders`, which layout,
 * drawing and preparation share. A caption is read and changed under its own lock, held by
 * `forEach` or taken here after the list has handed the caption out.
 */
#include "captions/caption_pass.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "captions/caption_list.h"
#include "captions/layout/caption_size.h"
#include "captions/passes/background_pass.h"
#include "captions/passes/caption_reach.h"
#include "captions/passes/caption_renders.h"
#include "captions/passes/text_pass.h"
#include "core/log.h"
#include "render/context/opengl_ctx.h"
#include "tervyn_base/error_code.h"
#include "tervyn_base/filter_node.h"
#include "text/renderer/context_renderer.h"
#include "text/renderer/label_cache.h"

namespace tervyn {
namespace {

constexpr int32_t kNoLabelRenderer = errorCodeAt(5164, ErrorKind::OutOfMemory);
// Times are in microseconds: 300 seconds here, 2 seconds below.
constexpr int64_t kEarlyTimeline = 300'000'000;
constexpr int64_t kLookAhead = 2'000'000;

// True when the node carries the id of the caption's scene, that scene still exists and the time
// lies within the node's span, both ends included.
bool isHeldBy(const Caption& caption, const FilterNode& holder, int64_t time) {
    const auto now = static_cast<float>(time);
    return holder.extra == caption.boundSceneId && !caption.boundScene.expired() && holder.startTime <= now &&
           now <= holder.endTime;
}

// Only text can be bound; a sticker stays in its layer.
bool isChosen(const Caption& caption, CaptionHolders holders, CaptionChoice choice, int64_t time) {
    if (caption.items.empty() || !caption.boundSceneId) return choice == CaptionChoice::All;
    // A bound caption is judged by the holders alone, whatever the choice; with no holders it is
    // not drawn.
    return std::ranges::any_of(holders, [&](const FilterNode* holder) { return isHeldBy(caption, *holder, time); });
}

// Lays out the items of one caption and finds how far they reach.
class ItemLayouts {
public:
    ItemLayouts(const CaptionCanvas& canvas, Caption& caption, CaptionRenders::Items& renders,
                const CaptionLayout& layout)
        : canvas_(canvas), caption_(caption), renders_(renders), layout_(layout), reach_(caption) {}

    std::optional<TextPlace> layOut(size_t index, const CaptionItem& item) {
        CaptionRender& render = renders_[index];
        // `layOutCaption` has already laid out the first item, so its place is reused. An item
        // that gets no place adds nothing to the reach.
        auto place = index == 0 ? layout_.firstItem : layOutItem(canvas_, caption_, item, render, layout_);
        if (place) reach_.add(item, render, *place, canvas_.frame);
        return place;
    }
    // To be called once every item has gone through `layOut`; earlier, the reach would cover only
    // some of them.
    void recordReach() { caption_.reach = reach_.result(canvas_.frame); }

private:
    const CaptionCanvas& canvas_;
    Caption& caption_;
    CaptionRenders::Items& renders_;
    const CaptionLayout& layout_;
    ReachFinder reach_;
};

// An item that cannot be drawn does not keep the others from it.
int32_t drawCaption(const CaptionCanvas& canvas, Caption& caption, CaptionRenders::Items& renders) {
    const CaptionLayout layout = layOutCaption(canvas, caption, renders.empty() ? nullptr : &renders.front());
    const CaptionPose pose = EvaluateCaptionKeyFrames(caption, canvas.frame, canvas.time());
    // A NaN or infinite number from the host ends the draw here, before anything reaches the
    // target.
    if (!pose.isFinite()) return invalidError();

    // Laying every item out before drawing any keeps a caption that turns out not to be seen from being drawn at all.
    // Each label has to stay in the cache from its layout to its draw for that.
    ItemLayouts items(canvas, caption, renders, layout);
    // With more items than the cache holds, the first labels could be gone before their draw. Each
    // item is then laid out just before it is drawn, and the reach is known only after the loop,
    // too late to skip the caption.
    const bool laysOutFirst = caption.items.size() <= LabelCacheInernal::kCapacity;
    std::vector<std::optional<TextPlace>> places;
    if (laysOutFirst) {
        for (const CaptionItem& item : caption.items) places.push_back(items.layOut(places.size(), item));
        items.recordReach();
        // The caller asked this before the layout; the reach just recorded can change the answer.
        if (drawsNothingIn(caption, canvas.frame, canvas.time())) return kOk;
    }
    if (layout.picture) RenderCaptionBackgroundImage(canvas, caption, layout, pose);

    int32_t firstError = kOk;
    size_t index = 0;
    for (CaptionItem& item : caption.items) {
        const auto place = laysOutFirst ? places[index] : items.layOut(index, item);
        const int32_t result = place ? drawCaptionItem(canvas, item, renders[index], *place, pose) : kOk;
        // Success is above 0, so the result is replaced until the first failure and then kept: 1,
        // error, 1 returns the error, though the third item is still drawn.
        if (firstError > 0) firstError = result;
        ++index;
    }
    if (!laysOutFirst) items.recordReach();
    return firstError;
}

bool knowsReach(const Caption& caption, PixelSize frame) {
    // A reach holds for one frame size only, so a target of another shape makes it unknown again.
    return caption.reach && caption.reach->frame == frame;
}

void layOutForReach(const CaptionCanvas& canvas, Caption& caption, CaptionRenders::Items& renders) {
    const CaptionLayout layout = layOutCaption(canvas, caption, renders.empty() ? nullptr : &renders.front());
    ItemLayouts items(canvas, caption, renders, layout);
    size_t index = 0;
    // The places are dropped. The number of items does not matter here, since each one is added to
    // the reach right after its own layout.
    for (const CaptionItem& item : caption.items) items.layOut(index++, item);
    items.recordReach();
}

bool startsSoon(const Caption& caption, int64_t time) {
    const int64_t start = caption.param.nStartTime;
    // At 400 s, a caption starting at 401.5 s qualifies, while one starting at 403 s is too far
    // off and one at 399 s has already begun. A start within the first 300 s qualifies at any
    // time.
    return start <= kEarlyTimeline || (start >= time && start - time <= kLookAhead);
}

std::shared_ptr<Caption> captionToPrepare(OpenglCtx& ctx) {
    const CaptionRenders& renders = ctx.state<CaptionRenders>();
    std::shared_ptr<Caption> found;
    ctx.captions->forEach([&](const std::shared_ptr<Caption>& caption) {
        // `forEach` cannot be stopped early, so `found` keeps the first match, the one of lowest
        // order. The caption's lock is released again before the pointer is returned.
        if (!found && startsSoon(*caption, ctx.frameTime) && !renders.covers(*caption)) found = caption;
    });
    return found;
}

void logStep(SdkLogLevel level, const char* function, const OpenglCtx& ctx, const Caption& caption, const char* step) {
    QZLogPrint(level, "%s(%p) pCaptionList:%p %s\n", function, address(ctx), address(caption), step);
}

}  // namespace

std::vector<LayerKey> captionLayers(const OpenglCtx& ctx) {
    const PixelSize frame = ctx.captions->layoutFrame(ctx.outputSize);
    std::vector<LayerKey> layers;
    ctx.captions->forEach([&](const std::shared_ptr<Caption>& caption) {
        const bool isSeen = caption->showsAt(ctx.frameTime) && !drawsNothingIn(*caption, frame, ctx.frameTime);
        if (isSeen) layers.push_back(caption->layer);
    });
    return layers;
}

std::optional<std::vector<Rect>> captionsReach(const OpenglCtx& ctx, PixelSize target) {
    const PixelSize frame = ctx.captions->layoutFrame(target);
    // Reaches are in pixels of the layout frame. From 1920x1080 to a 960x540 target the zoom is
    // 0.5, so an x of 200 becomes 100.
    const Vec2 zoom{sizeOf(target).width / sizeOf(frame).width, sizeOf(target).height / sizeOf(frame).height};
    // Starts as an empty list, which means that nothing is drawn; an empty optional means that the
    // reach cannot be told.
    std::optional<std::vector<Rect>> reach(std::in_place);
    ctx.captions->forEach([&](const std::shared_ptr<Caption>& caption) {
        if (!reach || !caption->showsAt(ctx.frameTime)) return;
        const std::optional<Rect> own = reachedRect(*caption, frame, ctx.frameTime);
        if (!own) {
            // One unknown reach makes the whole answer unknown, and the remaining captions are
            // skipped.
            reach.reset();
        } else if (!own->isEmpty()) {
            reach->push_back({own->x * zoom.x, own->y * zoom.y, own->width * zoom.x, own->height * zoom.y});
        }
    });
    return reach;
}

void findCaptionsReach(OpenglCtx& ctx, const FrameBufferNode& target) {
    SDFRendererImpl* labels = labelRendererOf(ctx);
    if (!labels) return;
    const PixelSize frame = ctx.captions->layoutFrame(target.size());
    CaptionRenders& renders = ctx.state<CaptionRenders>();
    const CaptionCanvas canvas{ctx, target, frame, ctx.captions->ownFrame(), *labels};
    labels->setViewSize(target.width, target.height);
    ctx.captions->forEach([&](const std::shared_ptr<Caption>& caption) {
        // Only captions that are shown, not yet measured for this frame and able to foretell their
        // reach are worth a layout.
        if (knowsReach(*caption, frame) || !caption->showsAt(ctx.frameTime) || !ReachFinder(*caption).foretells())
            return;
        layOutForReach(canvas, *caption, renders.of(caption, *labels));
    });
    labels->getReleasePool()->clear();
}

int32_t QZRenderCaption(OpenglCtx& ctx, const FrameBufferNode& target, CaptionHolders holders, CaptionChoice choice,
                        LayerKey layer) {
    // The caption may have been removed since the layers were listed; that counts as success, not
    // as an error.
    const std::shared_ptr<Caption> caption = ctx.captions->find(layer.order);
    if (!caption) return kOk;
    // `find` has released the list's lock by now, so the list stays usable by other threads while
    // this caption is drawn.
    const std::scoped_lock lock(caption->mutex);
    if (!caption->showsAt(ctx.frameTime) || !isChosen(*caption, holders, choice, ctx.frameTime)) return kOk;
    const PixelSize frame = ctx.captions->layoutFrame(target.size());
    if (drawsNothingIn(*caption, frame, ctx.frameTime)) return kOk;
    SDFRendererImpl* labels = labelRendererOf(ctx);
    if (!labels) return kNoLabelRenderer;

    CaptionRenders& renders = ctx.state<CaptionRenders>();
    // Asked before `of` is called below, so that the first draw with new renders is logged at Info
    // and the repeated ones only at Debug.
    const SdkLogLevel level = renders.covers(*caption) ? SdkLogLevel::Debug : SdkLogLevel::Info;
    logStep(level, __func__, ctx, *caption, "start");
    const CaptionCanvas canvas{ctx, target, frame, ctx.captions->ownFrame(), *labels};
    labels->setViewSize(target.width, target.height);
    // The result is kept rather than returned at once, so that the steps after it also run when
    // the draw has failed.
    const int32_t result = drawCaption(canvas, *caption, renders.of(caption, *labels));
    canvas.resume();
    labels->getReleasePool()->clear();
    logStep(level, __func__, ctx, *caption, "end");
    return result;
}

bool hasCaptionToPrepare(OpenglCtx& ctx) {
    return captionToPrepare(ctx) != nullptr;
}

bool QZRenderCaptionToCreateSDFTexture(OpenglCtx& ctx) {
    const std::shared_ptr<Caption> caption = captionToPrepare(ctx);
    // Without a caption the renderer is not even asked for. A missing renderer also ends in false,
    // so a caller that repeats until false stops then too.
    SDFRendererImpl* labels = caption ? labelRendererOf(ctx) : nullptr;
    if (!labels) return false;

    // The search let go of the caption, so it is locked anew while its items are read.
    const std::scoped_lock lock(caption->mutex);
    logStep(SdkLogLevel::Info, __func__, ctx, *caption, "start");
    ctx.state<CaptionRenders>().of(caption, *labels);
    for (const CaptionItem& item : caption->items) loadFontsOf(item);
    logStep(SdkLogLevel::Info, __func__, ctx, *caption, "end");
    return true;
}

}  // namespace tervyn
