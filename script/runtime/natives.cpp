// Native objects and native functions as script values.

#include "script/runtime/spidermonkey.h"

#include <js/MemoryFunctions.h>
#include <js/Object.h>
#include <jsfriendapi.h>

namespace tervyn::qjs {
namespace {

// Used for two kinds of object: a wrapper keeps its Share in this slot, a native function its
// Context::State::Function.
constexpr size_t kPayloadSlot = 0;
constexpr JS::MemoryUse kNativeMemory = JS::MemoryUse::Embedding1;

// A script object's share of a native object. Native objects hold no script values, so dropping the
// share in the middle of a collection cannot call back into the engine.
struct Share {
    std::type_index type;
    std::shared_ptr<void> object;
    // The amount reported to the engine in newNative; dropShare has to subtract exactly the same.
    size_t bytes;
};

// Null as long as the slot is unset, as it is in a wrapper that newNative has only just created.
Share* shareOf(JSObject* object) {
    return JS::GetMaybePtrFromReservedSlot<Share>(object, kPayloadSlot);
}

// Finalizer of a wrapper. Deleting the Share releases one reference; the native object itself dies
// here only if no other shared_ptr holds it.
void dropShare(JS::GCContext*, JSObject* object) {
    if (const std::unique_ptr<Share> share(shareOf(object)); share) {
        JS::RemoveAssociatedMemory(object, share->bytes, kNativeMemory);
    }
}

constexpr JSClassOps kNativeOps = [] {
    JSClassOps ops{};
    ops.finalize = dropShare;
    return ops;
}();

// Foreground finalization keeps dropShare, and with it native destructors, off the collector's
// helper threads. All wrappers have this one class, so only Share::type tells their native types
// apart.
constexpr JSClass kNativeClass = {
    "Object", JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE, &kNativeOps, nullptr, nullptr, nullptr};

const Context::State::NativeClass& classOf(Context& context, std::type_index type) {
    const auto found = context.state().classes.find(type);
    if (found == context.state().classes.end()) {
        context.throwTypeError(std::string("Cant register class ") + type.name(), kRegisterClass);
    }
    return found->second;
}

// Gives an instance of a script subclass the subclass's prototype.
void adoptPrototypeOfNewTarget(Context& context, const JS::CallArgs& arguments, const Value& instance) {
    // With `class B extends A`, `new B` reaches A's native constructor with B as new.target. The
    // instance was made with A's registered prototype and gets B.prototype here. If that is not an
    // object, the registered one stays.
    const Value prototype = rooted(context, arguments.newTarget()).get("prototype");
    if (handleOf(prototype).isObject()) {
        JSContext* cx = context.state().cx;
        const JS::RootedObject object(cx, &handleOf(instance).toObject());
        const JS::RootedObject parent(cx, &handleOf(prototype).toObject());
        require(JS_SetPrototype(cx, object, parent));
    }
}

// The one entry point for all functions made by bindFunction; the callee's reserved slot says
// which Function to run.
bool trampoline(JSContext* cx, unsigned argumentCount, JS::Value* stack) {
    const JS::CallArgs arguments = JS::CallArgsFromVp(argumentCount, stack);
    const auto& function = *static_cast<const Context::State::Function*>(
        js::GetFunctionNativeReserved(&arguments.callee(), kPayloadSlot).toPrivate());
    return calledByEngine(cx, [&](Context& context) {
        if (function.constructs && !arguments.isConstructing()) {
            context.throwTypeError("must be called with new");
        }
        const Value result = function.body(Call(context, Call::Frame{arguments}));
        // A plain `new A` has the callee itself as new.target, so the prototype is already right
        // and the property lookup is saved.
        if (function.constructs && &arguments.newTarget().toObject() != &arguments.callee()) {
            adoptPrototypeOfNewTarget(context, arguments, result);
        }
        // Has to come last: the return value shares its stack slot with the callee, which must not
        // be read once this is set.
        arguments.rval().set(handleOf(result));
    });
}

Value bindFunction(Context& context, const char* name, unsigned argumentCount, Context::State::Function function) {
    Context::State& state = context.state();
    // The script function keeps a raw pointer to this element. A deque does not move its elements
    // when it grows at the end; a vector would leave earlier functions pointing at freed memory.
    Context::State::Function& stored = state.functions.emplace_back(std::move(function));
    JSFunction* created = js::NewFunctionWithReserved(state.cx, trampoline, argumentCount,
                                                      stored.constructs ? JSFUN_CONSTRUCTOR : 0, name);
    require(created != nullptr);
    JSObject* object = JS_GetFunctionObject(created);
    js::SetFunctionNativeReserved(object, kPayloadSlot, JS::PrivateValue(&stored));
    return rootedObject(context, object);
}

}  // namespace

Value Call::self() const {
    return rooted(context_, frame_.arguments.thisv());
}

size_t Call::argumentCount() const {
    return frame_.arguments.length();
}

// An index past the last argument yields undefined, as for a script function, so callers need no
// count check.
Value Call::argument(size_t index) const {
    return rooted(context_, frame_.arguments.get(static_cast<unsigned>(index)));
}

Value Context::newFunction(const char* name, unsigned argumentCount, NativeFunction function) {
    return bindFunction(*this, name, argumentCount, {std::move(function), false});
}

Value Context::newConstructor(const char* name, unsigned argumentCount, NativeFunction function,
                              const Value& prototype) {
    Value constructor = bindFunction(*this, name, argumentCount, {std::move(function), true});
    const JS::RootedObject constructorObject(state_->cx, &handleOf(constructor).toObject());
    const JS::RootedObject prototypeObject(state_->cx, &handleOf(prototype).toObject());
    // Sets `constructor.prototype` and `prototype.constructor`; the former is what
    // adoptPrototypeOfNewTarget and `instanceof` go by.
    require(JS_LinkConstructorAndPrototype(state_->cx, constructorObject, prototypeObject), kRegisterClass);
    return constructor;
}

// Registering a type again replaces its name and prototype for later wrappers; existing ones keep
// the prototype they were made with.
void Context::registerClass(std::type_index type, std::string name, const Value& prototype) {
    state_->classes.insert_or_assign(type, State::NativeClass{std::move(name), prototype});
}

Value Context::newNative(std::type_index type, std::shared_ptr<void> object, size_t bytes) {
    // Looked up first, so an unregistered type throws before anything is allocated.
    const JS::RootedObject prototype(state_->cx, &handleOf(classOf(*this, type).prototype).toObject());
    Value wrapper = rootedObject(*this, JS_NewObjectWithGivenProto(state_->cx, &kNativeClass, prototype));
    auto* share = new Share{type, std::move(object), sizeof(Share) + bytes};
    JS::SetReservedSlot(&handleOf(wrapper).toObject(), kPayloadSlot, JS::PrivateValue(share));
    // The collector sees just a small wrapper. Counting the native bytes as well lets large
    // objects behind small wrappers bring on a collection in time.
    JS::AddAssociatedMemory(&handleOf(wrapper).toObject(), share->bytes, kNativeMemory);
    return wrapper;
}

std::shared_ptr<void> Value::toNative(std::type_index type) const {
    const JS::HandleValue value = handleOf(*this);
    // The class is compared before the slot is read, since other objects may have no such slot or
    // keep something else in it. The type must match exactly; a wrapper registered for a derived
    // type is refused.
    if (value.isObject() && JS::GetClass(&value.toObject()) == &kNativeClass) {
        if (const Share* share = shareOf(&value.toObject()); share != nullptr && share->type == type) {
            return share->object;
        }
    }
    context_->throwTypeError(classOf(*context_, type).name + " object expected", kUnwrapShared);
}

}  // namespace tervyn::qjs
