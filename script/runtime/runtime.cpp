#include "script/runtime/runtime.h"

#include "platform/early_exit.h"
#include "script/runtime/spidermonkey.h"
#include "script/runtime/watchdog.h"

#include <js/ArrayBuffer.h>
#include <js/ContextOptions.h>
#include <js/Initialization.h>
#include <js/Promise.h>
#include <js/Stack.h>

#include <cstdlib>
#include <mutex>

namespace tervyn::qjs {
namespace {

// A backstop over all contexts of a thread; each of them has a smaller limit of its own.
constexpr uint32_t kMaxRuntimeHeapBytes = 1U << 30U;
constexpr size_t kStackQuotaBytes = size_t{1} << 20U;

// Hooks are synchronous and there is no event loop, so promise reactions never run.
class DiscardingJobQueue final : public JS::JobQueue {
public:
    JSObject* getIncumbentGlobal(JSContext* cx) override { return JS::CurrentGlobalOrNull(cx); }
    bool enqueuePromiseJob(JSContext*, JS::HandleObject, JS::HandleObject, JS::HandleObject,
                           JS::HandleObject) override {
        return true;
    }
    void runJobs(JSContext*) override {}
    bool empty() const override { return true; }

private:
    js::UniquePtr<SavedJobQueue> saveJobQueue(JSContext*) override { return nullptr; }
};

// The engine's own static destructors crash unless it was shut down, and a host need not tell us
// that it is leaving. Handlers registered after the engine was loaded run before those destructors.
void shutDownEngine() {
    runEarlyExitHandler();
    WatchedSection::closeEngine();
    JS_ShutDown();
}

bool startEngine() {
    // Scripts come from downloaded packages and run for microseconds a frame: the interpreter is
    // fast enough, and without the compilers no script can have machine code generated.
    JS::DisableJitBackend();
    JS::SetLargeArrayBuffersEnabled(false);
    return JS_Init() && std::atexit(shutDownEngine) == 0;
}

JSContext* newEngineContext() {
    static const bool started = startEngine();
    static DiscardingJobQueue* const jobs = new DiscardingJobQueue;

    const WatchedSection section;
    JSContext* cx = started && section.admitted() ? JS_NewContext(kMaxRuntimeHeapBytes) : nullptr;
    if (cx == nullptr) {
        return nullptr;
    }
    JS_SetNativeStackQuota(cx, kStackQuotaBytes);
    JS::ContextOptionsRef(cx).setWasm(false).setAsmJS(false);
    JS::SetJobQueue(cx, jobs);
    if (!JS::InitSelfHostedCode(cx)) {
        JS_DestroyContext(cx);
        return nullptr;
    }
    installModuleHooks(cx);
    installLimitHooks(cx);
    return cx;
}

}  // namespace

std::shared_ptr<Runtime> Runtime::current() {
    thread_local std::weak_ptr<Runtime> ofThisThread;
    std::shared_ptr<Runtime> runtime = ofThisThread.lock();
    if (!runtime) {
        runtime.reset(new Runtime);
        ofThisThread = runtime;
    }
    return runtime;
}

Runtime::Runtime() : state_(std::make_unique<State>()) {
    {
        // The engine wants its first context made while no other thread is making one.
        static std::mutex creation;
        const std::lock_guard lock(creation);
        state_->cx = newEngineContext();
    }
    if (state_->cx == nullptr) {
        throw std::runtime_error("qjs: Cannot create runtime");
    }
    JS_SetContextPrivate(state_->cx, state_.get());
}

Runtime::~Runtime() {
    if (const WatchedSection section; section.admitted()) {
        JS_DestroyContext(state_->cx);
    }
}

}  // namespace tervyn::qjs
