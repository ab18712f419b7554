/*
 * Carries out the conversions, property accesses and calls of script values, and makes new values
 * for a Context. An operation that can fail passes the engine's result to require, which throws
 * while the script exception stays pending. Results go through rooted or rootedObject, so they
 * survive collections for as long as a Value refers to them. Text enters by way of
 * decodeLeniently, while strings and lists handed to native code are cut to kMaxStringLength and
 * kMaxListLength.
 */
#include "script/runtime/value.h"

#include "script/runtime/spidermonkey.h"

#include <js/Array.h>
#include <js/CharacterEncoding.h>
#include <js/Conversions.h>

#include <algorithm>

namespace tervyn::qjs {
namespace {

JSContext* engineOf(const Value& value) {
    return value.context().state().cx;
}

// A property of a value, as the engine's functions want it.
struct Property {
    Property(const Value& owner, std::string_view name) : cx(engineOf(owner)), object(cx), id(cx) {
        // A long native loop over properties must notice the limits too.
        require(JS_CheckForInterrupt(cx));
        // Primitives get their wrapper object, so "length" can be read from a string; null and
        // undefined throw a type error.
        object = JS::ToObject(cx, handleOf(owner));
        require(object != nullptr);
        // Converting through a value makes "0" the same key as index 0, just as `object["0"]` does
        // in a script.
        require(JS_ValueToId(cx, handleOf(owner.context().newString(name)), &id));
    }

    // Must stay the first member: `object` and `id` are rooted in it, and members are initialized
    // in the order of declaration.
    JSContext* cx;
    JS::RootedObject object;
    JS::RootedId id;
};

// May run script code, such as an object's valueOf, and fails for a symbol or a BigInt. `check`
// decides which error the caller's exception carries.
double toNumber(JSContext* cx, JS::HandleValue value, const Check& check) {
    double number = 0;
    require(JS::ToNumber(cx, value, &number), check);
    return number;
}

}  // namespace

std::u16string decodeLeniently(JSContext* cx, std::string_view text) {
    size_t length = 0;
    // Takes ownership of the engine's buffer, so it is freed even if building the result throws.
    // `length` counts UTF-16 units: a two-byte "é" becomes one unit, a four-byte emoji two.
    const JS::UniqueTwoByteChars units(
        JS::LossyUTF8CharsToNewTwoByteCharsZ(cx, JS::UTF8Chars(text.data(), text.size()), &length, js::MallocArena)
            .get());
    require(units != nullptr);
    return {units.get(), length};
}

bool Value::isNull() const {
    return handleOf(*this).isNull();
}

bool Value::isNumber() const {
    return handleOf(*this).isNumber();
}

bool Value::toBool() const {
    // Truthiness runs no script and cannot fail, hence no check.
    return JS::ToBoolean(handleOf(*this));
}

// Wraps instead of saturating: 3.9 gives 3, NaN gives 0 and 4294967297 gives 1.
int32_t Value::toInt32() const {
    int32_t number = 0;
    require(JS::ToInt32(engineOf(*this), handleOf(*this), &number), kUnwrapInt);
    return number;
}

double Value::toDouble() const {
    return toNumber(engineOf(*this), handleOf(*this), kUnwrapDouble);
}

float Value::toFloat() const {
    return static_cast<float>(toNumber(engineOf(*this), handleOf(*this), kUnwrapFloat));
}

std::string Value::toString() const {
    JSContext* cx = engineOf(*this);
    const JS::RootedString string(cx, JS::ToString(cx, handleOf(*this)));
    require(string != nullptr, kUnwrapString);

    constexpr size_t kMaxBytesPerUnit = 3;
    // One UTF-16 unit needs at most three UTF-8 bytes, and a surrogate pair four for its two
    // units. Ten units thus get 30 bytes, which is enough for any text; from 1366 units on, the
    // cap of 4096 applies.
    std::string text(std::min(JS_GetStringLength(string) * kMaxBytesPerUnit, kMaxStringLength), '\0');
    const auto counts = JS_EncodeStringToUTF8BufferPartial(cx, string, mozilla::Span(text.data(), text.size()));
    require(counts.isSome(), kUnwrapString);
    // The second count is the number of bytes written, so this drops the unused zeros. The encoder
    // writes whole characters only, so a cut text is still valid UTF-8.
    text.resize(mozilla::Get<1>(*counts));
    return text;
}

std::vector<float> Value::toFloats() const {
    JSContext* cx = engineOf(*this);
    // A primitive leaves the root null and `isArray` false, and so ends in the same type error as
    // an object that is no array.
    const JS::RootedObject array(cx, handleOf(*this).isObject() ? &handleOf(*this).toObject() : nullptr);
    bool isArray = false;
    require(!array || JS::IsArray(cx, array, &isArray));
    if (!isArray) {
        context_->throwTypeError("js_traits<std::vector<T>>::unwrap expects array", kUnwrapArray);
    }
    // A length of 5000 is cut to 1024. One of 4294967295 wraps to -1 in toInt32 and yields an
    // empty list.
    std::vector<float> floats(std::clamp<int64_t>(get("length").toInt32(), 0, kMaxListLength));
    JS::RootedValue element(cx);
    for (uint32_t index = 0; index < floats.size(); ++index) {
        // Reading or converting an element can run script code that changes the array. The list
        // keeps its size; an element that is missing by then, like a hole, reads as undefined and
        // becomes NaN.
        require(JS_GetElement(cx, array, index, &element));
        floats[index] = static_cast<float>(toNumber(cx, element, kUnwrapFloat));
    }
    return floats;
}

// Also finds inherited properties, unlike keys().
bool Value::has(std::string_view name) const {
    const Property property(*this, name);
    bool found = false;
    require(JS_HasPropertyById(property.cx, property.object, property.id, &found));
    return found;
}

// A missing property gives undefined and not an error; a getter's exception is passed on.
Value Value::get(std::string_view name) const {
    const Property property(*this, name);
    JS::RootedValue result(property.cx);
    require(JS_GetPropertyById(property.cx, property.object, property.id, &result));
    return rooted(*context_, result);
}

void Value::set(std::string_view name, const Value& value) const {
    const Property property(*this, name);
    require(JS_SetPropertyById(property.cx, property.object, property.id, handleOf(value)), kSetProperty);
}

// `getter`, and `setter` if given, must hold objects, because toObject() presumes one.
void Value::defineAccessor(std::string_view name, const Value& getter, const Value* setter) const {
    const Property property(*this, name);
    const JS::RootedObject reads(property.cx, &handleOf(getter).toObject());
    const JS::RootedObject writes(property.cx, setter != nullptr ? &handleOf(*setter).toObject() : nullptr);
    require(JS_DefinePropertyById(property.cx, property.object, property.id, reads, writes, JSPROP_ENUMERATE),
            kAddMember);
}

std::vector<std::string> Value::keys() const {
    JSContext* cx = engineOf(*this);
    const JS::RootedObject object(cx, JS::ToObject(cx, handleOf(*this)));
    JS::Rooted<JS::IdVector> ids(cx, JS::IdVector(cx));
    require(object && JS_Enumerate(cx, object, &ids));

    std::vector<std::string> names;
    JS::RootedValue name(cx);
    // Keys beyond the first 1024 are left out without an error.
    for (size_t index = 0; index < std::min(ids.length(), kMaxListLength); ++index) {
        require(JS_IdToValue(cx, ids[index], &name));
        // Index keys come back as numbers, so the conversion turns 0 into "0".
        names.push_back(rooted(*context_, name).toString());
    }
    return names;
}

Value Value::call(const Value& self, std::initializer_list<Value> arguments) const {
    JSContext* cx = engineOf(*this);
    JS::RootedValueVector values(cx);
    for (const Value& argument : arguments) {
        require(values.append(handleOf(argument)));
    }
    JS::RootedValue result(cx);
    // `self` becomes `this` in the called function. An exception thrown by the script arrives here
    // as a false result and leaves as kUnwrapVoid.
    require(JS::Call(cx, handleOf(self), handleOf(*this), values, &result), kUnwrapVoid);
    return rooted(*context_, result);
}

Value Value::construct() const {
    JSContext* cx = engineOf(*this);
    JS::RootedObject instance(cx);
    require(JS::Construct(cx, handleOf(*this), JS::HandleValueArray::empty(), &instance));
    return rootedObject(*context_, instance);
}

Value Context::global() {
    return rootedObject(*this, state_->global);
}

Value Context::undefined() {
    return rooted(*this, JS::UndefinedValue());
}

Value Context::null() {
    return rooted(*this, JS::NullValue());
}

Value Context::newBool(bool value) {
    return rooted(*this, JS::BooleanValue(value));
}

Value Context::newNumber(double value) {
    // The engine keeps pointers in the payload of a NaN, so only its own NaN may enter.
    return rooted(*this, JS::NumberValue(JS::CanonicalizeNaN(value)));
}

Value Context::newString(std::string_view text) {
    const std::u16string units = decodeLeniently(state_->cx, text);
    // Copies the units, so the local buffer may go. The explicit length keeps zero characters
    // inside the text.
    JSString* string = JS_NewUCStringCopyN(state_->cx, units.data(), units.size());
    require(string != nullptr);
    return rooted(*this, JS::StringValue(string));
}

Value Context::newObject() {
    return rootedObject(*this, JS_NewPlainObject(state_->cx));
}

Value Context::newArray(std::span<const Value> elements) {
    JS::RootedValueVector values(state_->cx);
    for (const Value& element : elements) {
        require(values.append(handleOf(element)), kSetElement);
    }
    return rootedObject(*this, JS::NewArrayObject(state_->cx, values));
}

}  // namespace tervyn::qjs
