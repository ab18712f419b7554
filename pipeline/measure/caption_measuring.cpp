/*
 * Measures a caption by drawing a private copy of it once on a tiny preview render object and
 * reading the size that the copy then holds. The copy goes alone into a list, which is published
 * to the render object for one frame at the caption's start time and taken back once that frame
 * has been waited for. One mutex covers the whole exchange, so that concurrent measures cannot
 * replace each other's list and a release cannot stop the thread in the middle of one.
 */
#include "pipeline/measure/caption_measuring.h"

#include "captions/caption_list.h"
#include "core/numeric.h"
#include "pipeline/threads/render_object.h"
#include "pipeline/threads/render_thread.h"
#include "render/context/opengl_ctx.h"
#include "tervyn_base/frame.h"

namespace tervyn {
namespace {

constexpr PixelSize kDefaultFrame{360, 640};
// Sizes come from the layout, so the picture itself may be as small as can be.
constexpr int kTargetSide = 2;

struct Measuring {
    std::mutex turn;
    RenderThread thread;
};

// Never destroyed: a host may exit without ending the thread.
Measuring& measuring() {
    static auto* const state = new Measuring;
    return *state;
}

std::shared_ptr<OpenglCtx> QZCaptionMeasureThread(RenderThread& thread) {
    // The first measure starts the thread, and so does the first one after a release; the object
    // stays null if that fails.
    if (!thread.object()) thread.start({.width = kTargetSide, .height = kTargetSide, .preview = true});
    return thread.object();
}

// The frame is 16:9 at the caption's own measuring width: 1920 gives 1080, and a width of 1 gives
// a height of 1 instead of 0.
PixelSize frameOf(const Caption& caption) {
    const int width = caption.measureWidth;
    return width > 0 ? PixelSize{width, std::max(static_cast<int>(int64_t{width} * 9 / 16), 1)} : kDefaultFrame;
}

std::shared_ptr<Caption> copyToMeasure(const Caption& caption) {
    const std::scoped_lock lock(caption.mutex);
    std::shared_ptr<Caption> copy = caption.copy();
    // A template may leave the times to its host.
    copy->param.nEndTime = std::max(copy->param.nEndTime, copy->param.nStartTime);
    return copy;
}

void publish(OpenglCtx& ctx, std::shared_ptr<CaptionList> list) {
    const std::scoped_lock lock(ctx.captionLock);
    ctx.captions = std::move(list);
}

}  // namespace

Size MeasureCaptionSize(const Caption& caption) {
    const std::shared_ptr<Caption> copy = copyToMeasure(caption);
    const FrameInfo frame{.time = boundedTime(copy->param.nStartTime), .flags = kFrameMustDraw};
    auto list = std::make_shared<CaptionList>(frameOf(*copy));
    list->add(copy->layer.order, copy);

    const std::scoped_lock turn(measuring().turn);
    const std::shared_ptr<OpenglCtx> ctx = QZCaptionMeasureThread(measuring().thread);
    if (!ctx) return {};
    publish(*ctx, std::move(list));
    const bool drawn = apiOpenGLPreviewRenderFrame(*ctx, &frame) > 0 && apiOpenGLWaitForFrame(*ctx) > 0;
    // Taken back whether or not the drawing worked, so that the render object does not hold on to
    // the copy.
    publish(*ctx, nullptr);
    const std::scoped_lock lock(copy->mutex);
    return drawn ? copy->measuredSize : Size{};
}

void releaseCaptionMeasuring() {
    const std::scoped_lock turn(measuring().turn);
    measuring().thread.stop();
}

}  // namespace tervyn
