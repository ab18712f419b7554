/*
 * Runs a render object on a thread of its own and publishes it to other threads. startBeside
 * launches the thread, createObject builds the object there, finishStart publishes it or the
 * failure, and the loop then runs until it is asked to end. `starting_`, `startResult_` and
 * `object_` are guarded by `mutex_`, and `started_` wakes whoever waits for the start-up.
 */
#include "pipeline/threads/render_thread.h"

#include <system_error>

#include "core/error.h"
#include "core/log.h"
#include "pipeline/threads/render_object.h"
#include "platform/system.h"
#include "render/context/gl_turn.h"
#include "render/context/opengl_ctx.h"

namespace tervyn {
namespace {

// Stays null on threads that no RenderThread launched.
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
    // Runs on the render thread before finishStart publishes the object, so other threads cannot
    // get it through object() yet.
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
    if (const int32_t launched = startBeside(options); launched < 0) return launched;
    const int32_t result = awaitStart();
    if (result < 0) thread_.join();
    return result;
}

int32_t RenderThread::startBeside(const Options& options) {
    // A start that failed has left its ended thread to be joined.
    if (thread_.joinable()) thread_.join();
    {
        const std::scoped_lock lock(mutex_);
        // Set before the launch, or awaitStart and object() could return with the state from
        // before this start.
        starting_ = true;
    }
    try {
        thread_ = std::thread([this, options] {
            currentRenderThread = this;
            const GlTurnScope turn;  // The loop lets go of it while it waits for a frame or calls the host.
            StartUp startUp = createObject(options);
            // The next line moves the other reference away. This one keeps the object for the
            // loop; it is null after a failure, and the thread then ends.
            const std::shared_ptr<OpenglCtx> object = startUp.object;
            finishStart(startUp.result, std::move(startUp.object));
            if (object) (options.preview ? QZPreviewRenderThread : apiOpenGLEncodeRenderScreen)(*object);
        });
    } catch (const std::system_error&) {
        const int32_t failure = errorCode(ErrorKind::StepFailed);
        finishStart(failure, nullptr);
        return failure;
    }
    return kOk;
}

void RenderThread::finishStart(int32_t result, std::shared_ptr<OpenglCtx> object) {
    const std::scoped_lock lock(mutex_);
    startResult_ = result;
    object_ = std::move(object);
    starting_ = false;
    started_.notify_all();
}

int32_t RenderThread::awaitStart() const {
    std::unique_lock lock(mutex_);
    started_.wait(lock, [&] { return !starting_; });
    return startResult_;
}

void RenderThread::stop() {
    // The object stays published until its loop has ended, so that whoever edits what it draws still takes its lock.
    if (const auto running = object()) apiOpenGLlDestroyWindows(*running);
    // If the loop had not started yet, the call above returned at once and this join waits for the
    // release. The render thread must not call stop, since it cannot join itself.
    if (thread_.joinable()) thread_.join();
    // Declared before the lock and so destroyed after it: a last reference goes with `mutex_`
    // free.
    std::shared_ptr<OpenglCtx> released;
    const std::scoped_lock lock(mutex_);
    released.swap(object_);
}

std::shared_ptr<OpenglCtx> RenderThread::object() const {
    std::unique_lock lock(mutex_);
    // The render thread must not wait here, because it is the one that has to finish the start-up.
    if (!isCurrentThread()) started_.wait(lock, [&] { return !starting_; });
    return object_;
}

bool RenderThread::isStarted() const {
    const std::scoped_lock lock(mutex_);
    // A start-up in progress counts, although it may still fail.
    return starting_ || object_;
}

bool RenderThread::isCurrentThread() const {
    return currentRenderThread == this;
}

const RenderThread* RenderThread::current() {
    return currentRenderThread;
}

}  // namespace tervyn
