/*
 * Takes a render object from creation through its loop to release, and turns what other threads
 * ask into calls on its RenderLoop. Creation, initialization, loop and release belong on one
 * thread, where the GL context is current. Both loops share runLoop and differ in what they do
 * with a job. Settings are changed in the loop under its lock, and each job carries its own copy.
 * Release follows either a failed initialization or the end of the loop.
 */
#include "pipeline/threads/render_object.h"

#include <atomic>
#include <exception>
#include <new>
#include <system_error>

#include "core/error.h"
#include "core/log.h"
#include "effects/general_program.h"
#include "pipeline/threads/caption_thread.h"
#include "pipeline/threads/render_jobs.h"
#include "pipeline/threads/render_loop.h"
#include "platform/early_exit.h"
#include "render/context/gl_errors.h"
#include "render/context/gl_turn.h"
#include "render/context/opengl_ctx.h"

namespace tervyn {
namespace {

std::atomic<int> liveRenderObjects;
std::atomic<const std::string*> glVersion;

void recordGlVersion() {
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!text) return;
    static const auto* first = new std::string(text);  // outlives the threads that run while the process exits
    glVersion = first;
}

float ratioOf(PixelSize size) {
    // The casts keep the fraction: 1920 x 1080 gives about 1.78, where integer division would give
    // 1.
    return static_cast<float>(size.width) / static_cast<float>(size.height);
}

void ReleaseOpenGLContext(OpenglCtx& ctx) {
    QZLogPrint(SdkLogLevel::Debug, "%s obj:%p nGLCount:%d\n", __func__, &ctx, --liveRenderObjects);
    {
        // The order matters: GL resources are released and glFinish is called while the context
        // still exists. The loop's end comes last, because it wakes the callers of stop, who count
        // on the release being done.
        std::scoped_lock lock(ctx.captionLock);
        ctx.releaseResources();
    }
    glFinish();
    ctx.loop->context.reset();
    ctx.loop->end();
}

// A frame that throws has failed; the loop goes on with the next.
template <typename Work>
int32_t guarded(Work work) {
    // bad_alloc is caught first because it is itself a std::exception. Anything thrown that does
    // not derive from std::exception passes through.
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return errorCode(ErrorKind::OutOfMemory);
    } catch (const std::exception& error) {
        QZLogPrint(SdkLogLevel::Error, "render failed: %s\n", error.what());
        return errorCode(ErrorKind::StepFailed);
    }
}

std::jthread startCaptionThread(OpenglCtx& ctx) {
    try {
        return std::jthread([&ctx] { QZCaptionContextThread(ctx); });
    } catch (const std::system_error&) {
        return {};  // Captions are then built when they first show.
    }
}

void runPreviewJobs(OpenglCtx& ctx) {
    // Joined on leaving this function, when takeJob has returned without the GL turn. The thread
    // gets no stop token, so the join lasts until QZCaptionContextThread returns by itself.
    const std::jthread captionThread = startCaptionThread(ctx);
    while (const std::optional<RenderJob> job = ctx.loop->takeJob()) {
        const bool draws = runUserDrawing(ctx, *job);
        // A taken request must be answered even when nothing is drawn, because awaitPixels then
        // waits without a time limit. Answering before the preview is drawn spares the snapshot's
        // caller that wait.
        if (job->destination)
            ctx.loop->deliver(draws ? guarded([&] { return renderSnapshot(ctx, *job); }) : invalidError());
        // The snapshot's fill reports may have destroyed the project, and the host freed its doodles.
        const bool drawsAgain = draws && !ctx.loop->isEnding();
        // Must follow every job, drawn or not, or `drawing_` would stay set and the renderer would
        // never be idle again.
        ctx.loop->finishJob(drawsAgain ? guarded([&] { return PreviewRender(ctx, *job); }) : kOk);
    }
}

void runExportJobs(OpenglCtx& ctx) {
    while (const std::optional<RenderJob> job = ctx.loop->takeJob()) {
        const bool draws = runUserDrawing(ctx, *job);
        if (job->destination)
            ctx.loop->deliver(draws ? guarded([&] { return QZRenderExportFrame(ctx, *job); }) : invalidError());
        // The frame's own code has gone to its caller through deliver, so waitUntilIdle gets kOk
        // here.
        ctx.loop->finishJob(kOk);
    }
}

int32_t runLoop(OpenglCtx& ctx, const char* name, void (*runJobs)(OpenglCtx&)) {
    QZLogPrint(SdkLogLevel::Debug, "%s obj:%p IN\n", name, &ctx);
    keepExitHandlerEarly();
    ctx.loop->start();
    runJobs(ctx);
    {
        // The loop ended without the turn, so that a caption thread that waited for it could end too; and the thread
        // that ran the loop may outlive it, so it lets go again.
        const GlTurnScope turn;
        ReleaseOpenGLContext(ctx);
    }
    QZLogPrint(SdkLogLevel::Debug, "%s obj:%p OUT\n", name, &ctx);
    return kOk;
}

}  // namespace

std::shared_ptr<OpenglCtx> apiOpenGLCreateWindows(WindowHandle window, int width, int height, bool preview,
                                                  double displayRatio) {
    QZLogWrite(SdkLogLevel::Debug, "apiOpenGLCreateWindows IN\n");
    if (!preview) window = 0;
    std::unique_ptr<EglContext> context = EglContext::create(window);
    if (!context) {
        setLastError(errorCode(ErrorKind::GlContext));
        return nullptr;
    }
    recordGlVersion();

    RenderSettings settings;
    settings.requestedSize = {width, height};
    settings.outputSize = preview ? settings.requestedSize : settings.requestedSize.even();
    // Without a window the passed ratio is ignored: 1280 x 720 off-screen gives about 1.78. This
    // covers exports too, whose window was set to 0 above.
    settings.displayRatio = window ? static_cast<float>(displayRatio) : ratioOf(settings.requestedSize);

    auto ctx = std::make_shared<OpenglCtx>();
    ctx->requestedSize = settings.requestedSize;
    ctx->outputSize = settings.outputSize;
    ctx->loop = std::make_shared<RenderLoop>(window, std::move(context), std::move(settings));
    QZLogPrint(SdkLogLevel::Debug, "apiOpenGLCreateWindows preview:%d glutInit:%d nGLCount:%d obj:%p\n", preview, 0,
               liveRenderObjects++, ctx.get());
    return ctx;
}

// The shader program is loaded only if the quad was created. A failure, a caught exception
// included, releases the object here and leaves its loop ended, so that other threads do not wait
// for frames that never come.
int32_t apiOpenGLInitialize(OpenglCtx& ctx) {
    const int32_t result =
        guarded([&] { return ctx.quad.create() ? QZLoadGeneralShaderProgram(ctx) : errorCode(ErrorKind::GlContext); });
    logGlErrors();
    if (result < 0) ReleaseOpenGLContext(ctx);
    return result;
}

int32_t apiOpenGLPreviewRenderStart(OpenglCtx& ctx) {
    return runLoop(ctx, __func__, runPreviewJobs);
}

int32_t apiOpenGLEncodeRenderStart(OpenglCtx& ctx) {
    return runLoop(ctx, "apiOpenGLEncodeRenderScreen", runExportJobs);
}

int32_t apiOpenGLlDestroyWindows(OpenglCtx& ctx) {
    QZLogPrint(SdkLogLevel::Debug, "%s obj:%p nGLRenderStatus start\n", __func__, &ctx);
    ctx.loop->stop();
    QZLogPrint(SdkLogLevel::Debug, "%s obj:%p nGLRenderStatus end\n", __func__, &ctx);
    return kOk;
}

void apiOpenGLStopDrawing(OpenglCtx& ctx) {
    ctx.loop->stopDrawing();
}

int32_t apiOpenGLPreviewRenderFrame(OpenglCtx& ctx, const FrameInfo* frame) {
    // A null frame counts as success. An exception during the copy becomes a code instead of
    // reaching the thread that brought the frame.
    return frame ? guarded([&] { return ctx.loop->offerPreviewFrame(*frame); }) : kOk;
}

int32_t apiOpenGLWaitForFrame(OpenglCtx& ctx) {
    return ctx.loop->waitUntilIdle();
}

int32_t QZRenderEncodeFrame(OpenglCtx& ctx, const FrameInfo* frame, int width, int height, ReadBackFormat format,
                            uint8_t* destination, bool mayBeI420) {
    const PixelSize size{width, height};
    if (!frame || size.empty() || !destination) return invalidError();
    // Changed before the frame is handed over, so that the job's copy of the settings already has
    // this size. `outputSize` stays as it was.
    ctx.loop->changeSettings([&](RenderSettings& settings) { settings.requestedSize = size; });
    return guarded([&] { return ctx.loop->renderAndWait(*frame, {size, format, destination, mayBeI420}); });
}

int32_t apiOpenGLGetSnapShot(OpenglCtx& ctx, int width, int height, uint8_t* destination,
                             const std::function<void()>& refresh) {
    const PixelSize size{width, height};
    if (size.empty() || !destination) return invalidError();
    // Not wrapped in guarded: what `refresh` throws reaches the caller, once the request has been
    // withdrawn.
    return ctx.loop->snapshot({size, ReadBackFormat::Bgra, destination}, refresh);
}

int32_t apiOpenGLUpdateFrameSize(OpenglCtx& ctx, int width, int height) {
    QZLogPrint(SdkLogLevel::Debug, "%s(%p)  width:%d height:%d\n", __func__, &ctx, width, height);
    ctx.loop->changeSettings([&](RenderSettings& settings) { settings.outputSize = {width, height}; });
    return kOk;
}

void apiOpenGLReshapeFrame(OpenglCtx& ctx, int width, int height) {
    ctx.loop->changeSettings([&](RenderSettings& settings) {
        // All three change under one lock, so a job never mixes the old shape with the new. 1080 x
        // 1920 sets the ratio to 0.5625.
        settings.requestedSize = settings.outputSize = {width, height};
        settings.displayRatio = ratioOf(settings.requestedSize);
    });
}

void apiOpenGLSetBackgroundColor(OpenglCtx& ctx, const std::array<float, 4>& color) {
    ctx.loop->changeSettings([&](RenderSettings& settings) { settings.frame.background = color; });
}

void apiOpenGLSetLayerLimits(OpenglCtx& ctx, int32_t highestLevel, int32_t highestOrder) {
    ctx.loop->changeSettings([&](RenderSettings& settings) {
        settings.frame.highestLevel = highestLevel;
        settings.frame.highestOrder = highestOrder;
    });
}

void apiOpenGLSetLevelLookup(OpenglCtx& ctx, NextLevelLookup lookup) {
    ctx.loop->changeSettings([&](RenderSettings& settings) { settings.frame.nextLevel = std::move(lookup); });
}

void apiOpenGLSetFrameSink(OpenglCtx& ctx, ReadBackFormat format, FrameSink sink) {
    // Format and sink change together, so a job cannot pair a new sink with the old byte order.
    // The replaced function is destroyed under the loop's mutex, so the destructors of what it
    // captured must not call the loop.
    ctx.loop->changeSettings([&](RenderSettings& settings) {
        settings.sinkFormat = format;
        settings.sink = std::move(sink);
    });
}

void apiOpenGLFreezeFrame(OpenglCtx& ctx, bool frozen) {
    // Freezing also wakes a must-draw frame that is waiting, which is then dropped if the renderer
    // is still busy.
    ctx.loop->setFrozen(frozen);
}

std::string apiOpenGLGetVersion() {
    // Loaded once into a local. The string is not changed or freed after it is published, so it
    // can be copied without a lock.
    const std::string* version = glVersion;
    return version ? *version : std::string();
}

}  // namespace tervyn
