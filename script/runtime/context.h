#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "script/runtime/runtime.h"
#include "script/runtime/value.h"

namespace tervyn::qjs {

// The longest script or imported module, in bytes.
inline constexpr size_t kMaxScriptSize = 81920;

// What a native function receives from the script that calls it.
class Call {
public:
    struct Frame;

    Call(Context& context, const Frame& frame) : context_(context), frame_(frame) {}

    Context& context() const { return context_; }
    Value self() const;
    size_t argumentCount() const;
    // Undefined beyond the last argument.
    Value argument(size_t index) const;

private:
    Context& context_;
    const Frame& frame_;
};

using NativeFunction = std::function<Value(const Call&)>;

// One script's world: a global object, its modules and its heap. A script in it reaches nothing but
// what native code hands in, the modules added here and the files below `packageFolder`.
class Context {
public:
    struct State;

    // The exports of a module written in native code.
    class Module {
    public:
        Module& add(std::string name, Value value) {
            exports_.emplace_back(std::move(name), std::move(value));
            return *this;
        }
        const std::vector<std::pair<std::string, Value>>& exports() const { return exports_; }

    private:
        std::vector<std::pair<std::string, Value>> exports_;
    };

    // Without a package folder no file can be imported. Throws std::runtime_error on failure.
    explicit Context(std::shared_ptr<Runtime> runtime, std::string packageFolder = {});
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    ~Context();

    // The only way in: runs `body` under the time and heap limits. When it throws, `onFailure` may log
    // a line of its own, the script's exception is logged after it and the result is false.
    // A script that broke a limit is never run again: every later call returns false at once.
    bool run(const std::function<void()>& body, const std::function<void()>& onFailure = {});
    bool stopped() const;

    // Everything below must be called inside run().

    Value global();
    Value undefined();
    Value null();
    Value newBool(bool value);
    Value newNumber(double value);
    Value newString(std::string_view text);
    Value newObject();
    Value newArray(std::span<const Value> elements);
    Value newFunction(const char* name, unsigned argumentCount, NativeFunction function);
    // A function that can only be invoked with `new`, linked with `prototype`.
    Value newConstructor(const char* name, unsigned argumentCount, NativeFunction function, const Value& prototype);

    void registerClass(std::type_index type, std::string name, const Value& prototype);
    // A new script object of the registered class that shares `object`. `bytes`, the most memory that
    // the object can hold, counts towards the heap limit.
    Value newNative(std::type_index type, std::shared_ptr<void> object, size_t bytes);

    // Exports are published when the module is first imported.
    Module& addModule(const std::string& name);
    // Compiles and runs a module, which others can then import by `name`; returns its exports.
    Value evaluateModule(const std::string& name, std::string_view source);

    // Takes the pending exception; null when there is none.
    Value getException();
    [[noreturn]] void throwTypeError(const std::string& message, const Check& check = kGotException);

    State& state() { return *state_; }

private:
    std::shared_ptr<Runtime> runtime_;
    std::unique_ptr<State> state_;
};

// Writes an exception's message and stack to the render log; nothing for null.
void logException(const Value& exception);

}  // namespace tervyn::qjs
