/*
 * Carries out the render jobs: a preview frame, a snapshot and an export frame. Each sets the
 * frame's time and sizes in the context, draws the elements into the main target and then delivers
 * that target: to the host's sink and the window, to a pixel buffer, or to the encoder's pixels,
 * which an export may also fill directly as I420. Host callbacks run between setCallingHost(true)
 * and setCallingHost(false). Since a callback may end the loop, isEnding() is asked again before
 * work goes on.
 */
#include "pipeline/threads/render_jobs.h"

#include <algorithm>

#include "captions/caption_pass.h"
#include "core/log.h"
#include "pipeline/cpu/planar_export.h"
#include "pipeline/cpu/read_back.h"
#include "pipeline/draw/draw_elements.h"
#include "pipeline/draw/element_renderer.h"
#include "pipeline/threads/render_loop.h"
#include "platform/clock.h"
#include "platform/early_exit.h"
#include "render/context/gl_errors.h"
#include "render/context/opengl_ctx.h"
#include "tervyn_base/error_code.h"
#include "tervyn_base/slide.h"

namespace tervyn {
namespace {

// Kept in the context's state, so that its memory is reused from frame to frame.
struct SinkBuffer {
    std::vector<uint8_t> pixels;
};

// After a failure `picture` may be null, so `result` has to be checked before it is used.
struct DrawnFrame {
    int32_t result = kOk;
    const FrameBufferNode* picture = nullptr;
    bool asI420 = false;
};

// Taking the caption lock also waits for the pre-render thread, which starts nothing new during a frame.
void beginFrame(OpenglCtx& ctx, const RenderJob& job, PixelSize size) {
    const FrameInfo& info = job.frame->info;
    const PixelSize stated{info.width, info.height};
    std::scoped_lock lock(ctx.captionLock);
    ctx.frameTime = info.time;
    ctx.outputSize = size;
    // The size stated by the frame itself wins over the job's. Element rectangles are counted in
    // this size and scaled from it to `outputSize`.
    ctx.requestedSize = stated.empty() ? job.settings.requestedSize : stated;
}

DrawnFrame drawFrame(OpenglCtx& ctx, const RenderJob& job, PixelSize size) {
    beginFrame(ctx, job, size);
    const FrameBufferNode* picture = apiOpenGLEnsureFrameBuffer(ctx, target_key::kMain, size.width, size.height);
    if (!picture) return {invalidError()};
    const int32_t result = RenderFrameList(ctx, job.frame->info.elements, job.settings.frame, *picture);
    if (result < 0) QZLogPrint(SdkLogLevel::Error, "%s(%p) RenderFrameList ret:%d\n", "PreviewRender", &ctx, result);
    keepExitHandlerEarly();
    return {result, picture};
}

// The frame goes into the destination as I420 if its one picture can, else into its target as usual.
DrawnFrame drawAsI420(OpenglCtx& ctx, const RenderJob& job, const PixelDestination& destination) {
    // Lives in the context, where the drawing code can reach it. It outlasts the frame, so
    // `written` must be reset, or an earlier frame's success would count for this one.
    auto& planar = ctx.state<PlanarExport>();
    planar.pixels = destination.pixels;
    planar.size = destination.size;
    planar.written = false;
    // Nothing else may write there once the caller has its frame.
    struct Disarm {
        PlanarExport& planar;
        ~Disarm() { planar.pixels = nullptr; }
    } disarm{planar};
    DrawnFrame frame = drawFrame(ctx, job, destination.size);
    // If nothing was written as I420, the frame is in its target as after any other drawing, and
    // the caller reads it back from there.
    frame.asI420 = frame.result >= 0 && planar.written;
    if (frame.asI420) frame.result = writeOverlay(ctx, *frame.picture, planar);
    planar.frames += frame.asI420 ? 1 : 0;
    return frame;
}

void showInWindow(const RenderLoop& loop, const FrameBufferNode& picture, PixelSize window, PixelBox place,
                  const std::array<float, 4>& background) {
    // Binds the window for both reading and drawing; the later binding changes the reading side
    // alone, so the window remains what the blit draws to. The clear colours the margins around
    // `place`, which the blit does not cover.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, window.width, window.height);
    glClearColor(background[0], background[1], background[2], background[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    // A window counts its rows from the bottom.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, picture.frameBuffer);
    glBlitFramebuffer(0, 0, picture.width, picture.height, place.x, place.y + place.height, place.x + place.width,
                      place.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (!loop.context->swapBuffers()) QZLogWrite(SdkLogLevel::Error, "PreviewRender SwapBuffers Failed");
    logGlErrors();
}

int32_t handToSink(OpenglCtx& ctx, const RenderJob& job, const FrameBufferNode& picture,
                   std::span<const DrawElement> elements) {
    std::vector<uint8_t>& pixels = ctx.state<SinkBuffer>().pixels;
    // The sink gets a pointer into this buffer, which the next frame overwrites, so the pixels
    // hold good only during the call.
    pixels.resize(picture.size().byteCount());
    const ReadBackFormat format = job.settings.sinkFormat;
    const int32_t result = MapPackPixelBufferOjecet(ctx, picture, {picture.size(), format, pixels.data()});
    if (result < 0) return result;

    QZLogPrint(SdkLogLevel::Info, "%s(%p) cbPlaybackData time:%lld\n", "PreviewRender", &ctx,
               static_cast<long long>(ctx.frameTime));
    ctx.loop->setCallingHost(true);
    job.settings.sink({format, picture.width, picture.height, pixels.data(), elements});
    ctx.loop->setCallingHost(false);
    return kOk;
}

void reportCaptionSizes(OpenglCtx& ctx, const std::vector<std::function<void()>>& reports) {
    // Without reports the flag is not raised at all. A report may end the project, and those after
    // it are then skipped.
    ctx.loop->setCallingHost(!reports.empty());
    for (const auto& report : reports) {
        if (ctx.loop->isEnding()) break;
        report();
    }
    ctx.loop->setCallingHost(false);
}

// A portrait request of a landscape project is drawn at the project's height, not squeezed from its whole width.
PixelSize exportSize(PixelSize output, PixelSize asked) {
    // For an output of 1920 x 1080 and a request of 720 x 1280 the width becomes 1080 * 720 / 1280
    // = 607, before it is made even, and the height stays 1080.
    if (asked.width < asked.height && output.width > output.height) {
        output.width = static_cast<int>(int64_t{output.height} * asked.width / asked.height);
    }
    constexpr int kSmallestSide = 2;
    return PixelSize{std::max(output.width, kSmallestSide), std::max(output.height, kSmallestSide)}.even();
}

}  // namespace

PixelBox fitIntoWindow(PixelSize window, float displayRatio) {
    // Written as a negation so that a ratio that is not a number is turned away too.
    if (window.empty() || !(displayRatio > 0)) return {};
    // The margin keeps a ratio such as 16 / 9, which a float only comes near, from costing a row.
    constexpr double kMargin = 1e-3;
    const double ratio = displayRatio;
    // The largest size of that ratio which fits both ways: a window of 1000 x 1000 at 16 / 9 gives
    // 1000 x 562, placed at x 0 and y 219, with equal margins above and below.
    const PixelSize size = PixelSize{static_cast<int>(std::min<double>(window.width, window.height * ratio + kMargin)),
                                     static_cast<int>(std::min<double>(window.height, window.width / ratio + kMargin))}
                               .even();
    return {(window.width - size.width) / 2, (window.height - size.height) / 2, size.width, size.height};
}

// Lets the host draw on the pixels of the elements that ask for it, which changes the frame's own
// memory in place. False means that the loop is ending and the frame should not be drawn. The
// check comes before each element, because the previous callback may have ended the loop.
bool runUserDrawing(OpenglCtx& ctx, const RenderJob& job) {
    for (const FrameElement* element = job.frame->info.elements; element; element = element->next) {
        if (ctx.loop->isEnding()) return false;
        // A four-byte picture that came as a planar frame has its pixels in the luma plane, and
        // `pixels` is then null in a copied frame.
        uint8_t* pixels = element->planar ? element->planar->luma : element->pixels;
        const bool isBgra = element->kind == ElementKind::Bgra || element->kind == ElementKind::FourByte;
        if (!element->userDraw || !isBgra || !pixels) continue;
        ctx.loop->setCallingHost(true);
        element->userDraw(element->userDrawUser, element->width, element->height, element->drawRotation, pixels,
                          element->userDrawTime);
        ctx.loop->setCallingHost(false);
    }
    return !ctx.loop->isEnding();
}

int32_t PreviewRender(OpenglCtx& ctx, const RenderJob& job) {
    const RenderLoop& loop = *ctx.loop;
    const long long time = job.frame->info.time;
    const int64_t startMs = QZGetSystemTimeMs();
    QZLogPrint(SdkLogLevel::Debug, "%s(%p) Start pts:%lld\n", __func__, &ctx, time);

    // A window whose size cannot be had counts as empty, which gives an empty place and ends the
    // job without an error.
    const PixelSize window = loop.window ? windowClientSize(loop.window).value_or(PixelSize{}) : PixelSize{};
    const PixelBox place = fitIntoWindow(window, job.settings.displayRatio);
    if (loop.window && place.empty()) return kOk;  // The window is gone, or too small to show anything.

    // Drawn at the size of its place in the window, so that showing it there takes no scaling.
    const DrawnFrame frame = drawFrame(ctx, job, loop.window ? place.size() : job.settings.outputSize);
    if (frame.result < 0) return frame.result;
    // A host's callback during the frame (a fill report, the frame sink) may have destroyed the project, and with it
    // the window and the captions; then neither the host nor the window is given the frame.
    if (ctx.loop->isEnding()) return kOk;
    // Taken before the host is given the frame, which it may change from the sink.
    const FrameReport report = reportFrame(ctx, job.frame->info.elements, !loop.isFrozen());
    if (job.settings.sink) {
        if (const int32_t result = handToSink(ctx, job, *frame.picture, report.drawElements); result < 0) {
            return result;
        }
        // The sink has just run and may have ended the project, so the window must not be touched
        // before this check.
        if (ctx.loop->isEnding()) return kOk;
    }
    if (loop.window) {
        showInWindow(loop, *frame.picture, window, place,
                     sceneBackgroundOf(job.frame->info.elements, job.settings.frame.background));
    }
    // Comes last, when the frame has been delivered, because a report may end the project as well.
    reportCaptionSizes(ctx, report.captionSizeReports);
    QZLogPrint(SdkLogLevel::Debug, "%s(%p) Out pts:%lld time:%lld\n", __func__, &ctx, time,
               static_cast<long long>(QZGetSystemTimeMs() - startMs));
    return kOk;
}

int32_t renderSnapshot(OpenglCtx& ctx, const RenderJob& job) {
    const DrawnFrame frame = drawFrame(ctx, job, job.destination->size);
    return frame.result < 0 ? frame.result : MapPackPixelBufferOjecet(ctx, *frame.picture, *job.destination);
}

int32_t QZRenderExportFrame(OpenglCtx& ctx, const RenderJob& job) {
    const PixelDestination& destination = *job.destination;
    const PixelSize size = exportSize(job.settings.outputSize, destination.size);
    // Writing straight into the destination needs a frame of exactly its size. A request that
    // exportSize changes, such as a portrait one of a landscape project, goes through the target.
    const bool mayBeI420 = size == destination.size && mayGoAsI420(ctx, job.frame->info, destination);
    const DrawnFrame frame = mayBeI420 ? drawAsI420(ctx, job, destination) : drawFrame(ctx, job, size);
    if (frame.result < 0) return frame.result;
    // A code of its own tells the caller that the destination holds I420 and not the pixels of the
    // usual read-back.
    if (frame.asI420) return kEncodedAsI420;
    const int32_t result = apiOpenGLReadEncodePixels(*frame.picture, *job.destination);
    if (result < 0) QZLogPrint(SdkLogLevel::Error, "MapPackPixelBufferOjecet error:%d\n", result);
    return result;
}

}  // namespace tervyn
