#include "pipeline/threads/caption_thread.h"

#include <exception>

#include "captions/caption_pass.h"
#include "core/log.h"
#include "pipeline/threads/render_loop.h"
#include "render/context/gl_turn.h"
#include "render/context/opengl_ctx.h"

namespace tervyn {
namespace {

bool hasWork(OpenglCtx& ctx) {
    std::scoped_lock lock(ctx.captionLock);
    return ctx.captions && hasCaptionToPrepare(ctx);
}

// One caption at a time, so that a frame that arrives meanwhile waits for one at most.
bool prepareOneCaption(OpenglCtx& ctx) {
    const GlTurnScope turn;
    std::scoped_lock lock(ctx.captionLock);
    if (!ctx.captions || !ctx.loop->isIdle() || !QZRenderCaptionToCreateSDFTexture(ctx)) return false;
    glFinish();  // The render thread's context may use what was made here as soon as the lock is free.
    return true;
}

// Made, used and destroyed in the GL turn.
class SharedContext {
public:
    explicit SharedContext(const EglContext& renderContext) : renderContext_(renderContext) {}
    SharedContext(const SharedContext&) = delete;
    SharedContext& operator=(const SharedContext&) = delete;
    ~SharedContext() {
        const GlTurnScope turn;
        context_.reset();
    }

    bool open() {
        const GlTurnScope turn;
        if (!context_) context_ = renderContext_.createShared();
        return context_ != nullptr;
    }

private:
    const EglContext& renderContext_;
    std::unique_ptr<EglContext> context_;
};

void prepareCaptionsBetweenFrames(OpenglCtx& ctx) {
    SharedContext context(*ctx.loop->context);
    for (uint64_t framesSeen = 0; ctx.loop->waitForIdleAfter(framesSeen);) {
        if (!hasWork(ctx)) continue;
        if (!context.open()) return;
        while (prepareOneCaption(ctx)) std::this_thread::yield();
    }
}

}  // namespace

void QZCaptionContextThread(OpenglCtx& ctx) {
    // Whatever this thread does not build is built by the frame that first shows it.
    try {
        prepareCaptionsBetweenFrames(ctx);
    } catch (const std::exception& error) {
        QZLogPrint(SdkLogLevel::Error, "%s(%p) %s\n", __func__, &ctx, error.what());
    }
}

}  // namespace tervyn
