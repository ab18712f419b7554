#include "pipeline/threads/render_thread.h"

#include <future>

#include "core/error.h"
#include "core/log.h"
#include "pipeline/threads/render_object.h"
#include "platform/system.h"
#include "render/context/gl_turn.h"
#include "render/context/opengl_ctx.h"

namespace tervyn {
namespace {

thread_local const RenderThread* currentRenderThread = nullptr;

struct StartUp {
    int32_t result = kOk;
    std::shared_ptr<OpenglCtx> object;
};

StartUp failedStartUp(const RenderThread::Options& options, const char* step, int32_t code) {
    QZLogPrint(SdkLogLevel::Debug, "%s %s failed", options.preview ? "QZPreviewRenderThread" : "ThreadOpenglEditRender",
               step);
    setLastError(code);
    return {code};
}

StartUp createObject(const RenderThread::Options& options) try {
    auto object =
        apiOpenGLCreateWindows(options.window, options.width, options.height, options.preview, options.displayRatio);
    if (!object) return failedStartUp(options, "apiOpenGLCreateWindows", errorCode(ErrorKind::GlContext));
    object->realTime = options.preview;
    if (options.prepare) options.prepare(*object);
    const int32_t result = apiOpenGLInitialize(*object);
    if (result < 0) return failedStartUp(options, "apiOpenGLInitialize", result);
    return {kOk, std::move(object)};
} catch (const std::exception&) {
    return {errorCode(ErrorKind::OutOfMemory)};
}

void QZPreviewRenderThread(OpenglCtx& object) {
    setThreadName("tervyn-preview");
    apiOpenGLPreviewRenderStart(object);
}

void apiOpenGLEncodeRenderScreen(OpenglCtx& object) {
    setThreadName("tervyn-export");
    apiOpenGLEncodeRenderStart(object);
}

}  // namespace

int32_t RenderThread::start(const Options& options) {
    std::promise<StartUp> started;
    std::future<StartUp> outcome = started.get_future();
    thread_ = std::thread([this, options, started = std::move(started)]() mutable {
        currentRenderThread = this;
        const GlTurnScope turn;  // The loop lets go of it while it waits for a frame or calls the host.
        const StartUp startUp = createObject(options);
        started.set_value(startUp);
        if (!startUp.object) return;
        (options.preview ? QZPreviewRenderThread : apiOpenGLEncodeRenderScreen)(*startUp.object);
    });
    const StartUp startUp = outcome.get();
    if (!startUp.object) thread_.join();
    object_.exchange(startUp.object);
    return startUp.result;
}

void RenderThread::stop() {
    // The object stays published until its loop has ended, so that whoever edits what it draws still takes its lock.
    if (const auto running = object()) apiOpenGLlDestroyWindows(*running);
    if (thread_.joinable()) thread_.join();
    object_.exchange(nullptr);
}

bool RenderThread::isCurrentThread() const {
    return currentRenderThread == this;
}

}  // namespace tervyn
