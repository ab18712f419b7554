#pragma once

// The engine's side of Runtime, Context and Value. Only the source files of this folder include it,
// so exchanging the engine means rewriting them and nothing else.

// Stack roots link themselves into the engine's context and unlink in their destructor, which GCC
// takes for a dangling pointer.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif

#include <jsapi.h>

#include <chrono>
#include <deque>
#include <map>
#include <unordered_map>

#include "script/runtime/context.h"

namespace tervyn::qjs {

struct Runtime::State {
    JSContext* cx = nullptr;
    Context* running = nullptr;  // the context inside Context::run
};

struct Value::Root {
    Root(JSContext* cx, const JS::Value& initial) : value(cx, initial) {}

    JS::PersistentRootedValue value;
};

struct Call::Frame {
    const JS::CallArgs& arguments;
};

struct Context::State {
    struct NativeClass {
        std::string name;
        Value prototype;
    };
    struct Function {
        NativeFunction body;
        bool constructs;
    };

    JSContext* cx = nullptr;
    JS::PersistentRootedObject global;
    JS::PersistentRootedObject zoneStatistics;    // of this script's heap
    JS::PersistentRootedObject threadStatistics;  // of all heaps of the runtime

    std::deque<Function> functions;  // script functions point into it
    std::unordered_map<std::type_index, NativeClass> classes;

    std::string packageFolder;
    std::map<std::string, Module> nativeModules;
    std::map<std::string, Value> modules;  // by name; files by their path from the package folder

    std::chrono::nanoseconds deadline{};  // on the thread's CPU clock
    double evaluatedBytes = 0;            // all text that the script has had compiled
    const char* stopReason = nullptr;     // set for good once a limit is broken
};

// The context whose script is calling back into native code.
inline Context* runningContext(JSContext* cx) {
    return static_cast<Runtime::State*>(JS_GetContextPrivate(cx))->running;
}

inline JS::HandleValue handleOf(const Value& value) {
    return value.root().value;
}

inline Value rooted(Context& context, const JS::Value& value) {
    return {context, std::make_shared<const Value::Root>(context.state().cx, value)};
}

// The engine reports failure by a false or null result, with the exception pending.
inline void require(bool succeeded, const Check& check = kGotException) {
    if (!succeeded) {
        throw exception(check);
    }
}

inline Value rootedObject(Context& context, JSObject* object) {
    require(object != nullptr);
    return rooted(context, JS::ObjectValue(*object));
}

// Runs native code on the engine's behalf. The engine's frames cannot be unwound, so every C++
// exception ends here and becomes the script's.
template <class Body>
bool calledByEngine(JSContext* cx, Body&& body) noexcept {
    try {
        body(*runningContext(cx));
        return true;
    } catch (const exception&) {
        return false;
    } catch (const std::exception& error) {
        JS_ReportErrorLatin1(cx, "%s", error.what());
        return false;
    } catch (...) {
        JS_ReportErrorASCII(cx, "internal error");
        return false;
    }
}

// Invalid UTF-8 becomes U+FFFD: packages in the wild carry comments in legacy encodings.
std::u16string decodeLeniently(JSContext* cx, std::string_view text);

void installModuleHooks(JSContext* cx);
void installLimitHooks(JSContext* cx);

}  // namespace tervyn::qjs
