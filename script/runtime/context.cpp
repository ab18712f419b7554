#include "script/runtime/context.h"

#include "platform/clock.h"
#include "render/base/log_print.h"
#include "script/runtime/spidermonkey.h"
#include "script/runtime/watchdog.h"

#include <js/GCAPI.h>
#include <js/Interrupt.h>
#include <js/MemoryCallbacks.h>

namespace tervyn::qjs {
namespace {

// CPU time, so that a busy machine does not get an honest script stopped.
constexpr std::chrono::seconds kTimeLimit{2};
constexpr double kHeapLimitBytes = 128.0 * 1024 * 1024;

constexpr const char* kRanTooLong = "it ran for too long";
constexpr const char* kUsedTooMuchMemory = "it used too much memory";

constexpr JSClass kGlobalClass = {"global", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps, nullptr, nullptr,
                                  nullptr};

// The engine's heap limit counts cells only; array elements, strings and buffers are "malloc bytes".
double heapBytes(Context::State& state) {
    double total = 0;
    JS::RootedValue bytes(state.cx);
    for (const char* kind : {"gcBytes", "mallocBytes"}) {
        if (JS_GetProperty(state.cx, state.zoneStatistics, kind, &bytes) && bytes.isNumber()) {
            total += bytes.toNumber();
        }
    }
    return total;
}

void checkHeap(Context::State& state) {
    if (heapBytes(state) > kHeapLimitBytes) {
        JS_GC(state.cx);
        if (heapBytes(state) > kHeapLimitBytes) {
            state.stopReason = kUsedTooMuchMemory;
        }
    }
}

// Returning false ends the script in a way that it cannot catch.
bool onInterrupt(JSContext* cx) {
    Context* context = runningContext(cx);
    if (context == nullptr) {
        return true;
    }
    if (WatchedSection::engineIsClosing()) {
        return false;
    }
    Context::State& state = context->state();
    if (state.stopReason == nullptr) {
        checkHeap(state);
    }
    if (state.stopReason == nullptr && threadCpuTime() > state.deadline) {
        state.stopReason = kRanTooLong;
    }
    return state.stopReason == nullptr;
}

void onOutOfMemory(JSContext* cx, void*) {
    if (Context* context = runningContext(cx)) {
        context->state().stopReason = kUsedTooMuchMemory;
    }
}

bool createGlobal(Context::State& state) {
    JSContext* cx = state.cx;
    JS::RealmOptions options;
    options.creationOptions().setNewCompartmentAndZone();  // a zone is what memory is counted by
    state.global.init(cx, JS_NewGlobalObject(cx, &kGlobalClass, nullptr, JS::DontFireOnNewGlobalHook, options));
    if (!state.global) {
        return false;
    }
    const JSAutoRealm realm(cx, state.global);
    const JS::RootedObject statistics(cx, js::gc::NewMemoryInfoObject(cx));
    JS::RootedValue zone(cx);
    if (!statistics || !JS_GetProperty(cx, statistics, "zone", &zone) || !zone.isObject()) {
        return false;
    }
    state.zoneStatistics.init(cx, &zone.toObject());
    return true;
}

// Makes a context the one that its thread's engine is working for.
class Entered {
public:
    Entered(Runtime::State& runtime, Context& context)
        : runtime_(runtime),
          outer_(std::exchange(runtime.running, &context)),
          realm_(runtime.cx, context.state().global) {
        context.state().deadline = threadCpuTime() + kTimeLimit;
    }
    Entered(const Entered&) = delete;
    Entered& operator=(const Entered&) = delete;
    ~Entered() {
        JS_ClearPendingException(runtime_.cx);
        runtime_.running = outer_;
    }

private:
    Runtime::State& runtime_;
    Context* outer_;
    JSAutoRealm realm_;
};

}  // namespace

void installLimitHooks(JSContext* cx) {
    JS_AddInterruptCallback(cx, onInterrupt);
    JS::SetOutOfMemoryCallback(cx, onOutOfMemory, nullptr);
}

Context::Context(std::shared_ptr<Runtime> runtime, std::string packageFolder)
    : runtime_(std::move(runtime)), state_(std::make_unique<State>()) {
    state_->cx = runtime_->state().cx;
    state_->packageFolder = std::move(packageFolder);
    if (const WatchedSection section; !section.admitted() || !createGlobal(*state_)) {
        throw std::runtime_error("qjs: Cannot create context");
    }
}

Context::~Context() {
    state_.reset();
    // Nothing allocates in the abandoned heap any more, so nothing else would have it collected.
    if (const WatchedSection section; section.admitted() && runtime_.use_count() > 1) {
        JS_GC(runtime_->state().cx);
    }
}

bool Context::run(const std::function<void()>& body, const std::function<void()>& onFailure) {
    JSContext* cx = state_->cx;
    const WatchedSection section([cx] { JS_RequestInterruptCallback(cx); });
    if (!section.admitted() || state_->stopReason != nullptr) {
        return false;
    }
    const Entered entered(runtime_->state(), *this);
    bool succeeded = calledByEngine(cx, [&](Context&) { body(); });
    if (succeeded) {
        checkHeap(*state_);
        succeeded = state_->stopReason == nullptr;
    }
    if (succeeded) {
        return true;
    }
    if (onFailure) {
        onFailure();
    }
    if (state_->stopReason == nullptr) {
        calledByEngine(cx, [&](Context&) { logException(getException()); });
    }
    if (state_->stopReason != nullptr) {
        LogPrint(Severity::Error, kLogTag, "Exception message: the script was stopped, %s", state_->stopReason);
    }
    return false;
}

Value Context::getException() {
    JS::RootedValue pending(state_->cx, JS::NullValue());
    if (JS_IsExceptionPending(state_->cx)) {
        require(JS_GetPendingException(state_->cx, &pending));
        JS_ClearPendingException(state_->cx);
    }
    return rooted(*this, pending);
}

void Context::throwTypeError(const std::string& message, const Check& check) {
    static constexpr JSErrorFormatString kFormat = {"TypeError", "{0}", 1, JSEXN_TYPEERR};
    JS_ReportErrorNumberUC(
        state_->cx, [](void*, unsigned) { return &kFormat; }, nullptr, 0, decodeLeniently(state_->cx, message).c_str());
    throw exception(check);
}

void logException(const Value& exception) {
    if (exception.isNull()) {
        return;
    }
    const auto write = [](const std::string& text) {
        LogPrint(Severity::Error, kLogTag, "Exception message: %s", text.c_str());
    };
    write(exception.toString());
    if (const Value stack = exception.get("stack"); stack.toBool()) {
        write(stack.toString());
    } else if (const Value file = exception.get("fileName"); file.toBool()) {
        // A syntax error has a place but no stack.
        write("@" + file.toString() + ":" + exception.get("lineNumber").toString());
    }
}

}  // namespace tervyn::qjs
