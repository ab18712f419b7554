#include "script/runtime/context.h"

#include "platform/clock.h"
#include "render/base/log_print.h"
#include "script/embedded.h"
#include "script/runtime/spidermonkey.h"
#include "script/runtime/watchdog.h"

#include <js/GCAPI.h>
#include <js/Interrupt.h>
#include <js/MemoryCallbacks.h>
#include <js/Principals.h>

namespace tervyn::qjs {
namespace {

// CPU time, so that a busy machine does not get an honest script stopped.
constexpr std::chrono::seconds kTimeLimit{2};
constexpr double kHeapLimitBytes = 128.0 * 1024 * 1024;
// For all scripts of a thread together. Property names and symbols belong to no script's own heap.
constexpr double kThreadHeapLimitBytes = 4 * kHeapLimitBytes;

constexpr const char* kRanTooLong = "it ran for too long";
constexpr const char* kUsedTooMuchMemory = "it used too much memory";

constexpr JSClass kGlobalClass = {"global", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps, nullptr, nullptr,
                                  nullptr};

// The engine's heap limit counts cells only; array elements, strings and buffers are "malloc bytes".
double heapBytes(JSContext* cx, JS::HandleObject statistics) {
    double total = 0;
    JS::RootedValue bytes(cx);
    for (const char* kind : {"gcBytes", "mallocBytes"}) {
        if (JS_GetProperty(cx, statistics, kind, &bytes) && bytes.isNumber()) {
            total += bytes.toNumber();
        }
    }
    return total;
}

bool holdsTooMuch(Context::State& state) {
    const auto overLimit = [&] {
        return heapBytes(state.cx, state.zoneStatistics) + state.evaluatedBytes > kHeapLimitBytes ||
               heapBytes(state.cx, state.threadStatistics) > kThreadHeapLimitBytes;
    };
    if (!overLimit()) {
        return false;
    }
    JS_GC(state.cx);
    return overLimit();
}

// False, for good, once the script has broken one.
bool checkLimits(Context::State& state) {
    if (state.stopReason == nullptr && holdsTooMuch(state)) {
        state.stopReason = kUsedTooMuchMemory;
    }
    if (state.stopReason == nullptr && threadCpuTime() > state.deadline) {
        state.stopReason = kRanTooLong;
    }
    return state.stopReason == nullptr;
}

// Returning false ends the script in a way that it cannot catch.
bool onInterrupt(JSContext* cx) {
    Context* context = runningContext(cx);
    return context == nullptr || (!WatchedSection::engineIsClosing() && checkLimits(context->state()));
}

// The engine keeps the text given to `eval` or `Function` where no statistic shows it.
bool onEvaluate(JSContext* cx, JS::RuntimeCode kind, JS::HandleString text) {
    if (kind != JS::RuntimeCode::JS) {
        return false;
    }
    runningContext(cx)->state().evaluatedBytes += static_cast<double>(JS_GetStringLength(text) * sizeof(char16_t));
    return JS_GetStringLength(text) <= kMaxScriptSize;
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
    state.threadStatistics.init(cx, statistics);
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
    ~Entered() { runtime_.running = outer_; }

private:
    Runtime::State& runtime_;
    Context* outer_;
    JSAutoRealm realm_;
};

}  // namespace

void installLimitHooks(JSContext* cx) {
    static constexpr JSSecurityCallbacks kCallbacks{onEvaluate, nullptr};
    JS_SetSecurityCallbacks(cx, &kCallbacks);
    JS_AddInterruptCallback(cx, onInterrupt);
    JS::SetOutOfMemoryCallback(cx, onOutOfMemory, nullptr);
}

Context::Context(std::shared_ptr<Runtime> runtime, std::string packageFolder)
    : runtime_(std::move(runtime)), state_(std::make_unique<State>()) {
    state_->cx = runtime_->state().cx;
    state_->packageFolder = std::move(packageFolder);
    const WatchedSection section;
    if (!section.admitted() || !createGlobal(*state_) ||
        !run([&] { evaluateModule("<limits>", embedded::kBuiltinLimits); })) {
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
    if (!section.admitted() || stopped()) {
        return false;
    }
    const Entered entered(runtime_->state(), *this);
    // Checked at the end as well, since a script may have spent its whole time inside one built-in function.
    if (calledByEngine(cx, [&](Context&) { body(); }) && checkLimits(*state_)) {
        return true;
    }
    if (onFailure) {
        onFailure();
    }
    if (!stopped()) {
        calledByEngine(cx, [&](Context&) { logException(getException()); });
    }
    JS_ClearPendingException(cx);
    if (!checkLimits(*state_)) {
        LogPrint(Severity::Error, kLogTag, "Exception message: the script was stopped, %s", state_->stopReason);
    }
    return false;
}

bool Context::stopped() const {
    return state_->stopReason != nullptr;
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
