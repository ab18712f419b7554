#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "script/runtime/exception.h"

namespace tervyn::qjs {

class Context;

// Scripts choose these lengths, so what crosses into native code is cut to them.
inline constexpr size_t kMaxStringLength = 4096;
inline constexpr size_t kMaxListLength = 1024;

// A script value, kept alive for as long as a copy of this object exists. Everything but copying and
// destruction must happen inside Context::run; whatever fails throws qjs::exception.
class Value {
public:
    struct Root;

    Value(Context& context, std::shared_ptr<const Root> root) : context_(&context), root_(std::move(root)) {}

    Context& context() const { return *context_; }
    const Root& root() const { return *root_; }

    bool isNull() const;
    bool isNumber() const;

    // The script language's own conversions.
    bool toBool() const;
    int32_t toInt32() const;
    double toDouble() const;
    float toFloat() const;
    std::string toString() const;
    // Raises a type error unless the value is an array.
    std::vector<float> toFloats() const;
    // The native object behind a script object of exactly this class; raises a type error otherwise.
    std::shared_ptr<void> toNative(std::type_index type) const;

    bool has(std::string_view name) const;
    Value get(std::string_view name) const;
    void set(std::string_view name, const Value& value) const;
    // A null `setter` makes the property read-only.
    void defineAccessor(std::string_view name, const Value& getter, const Value* setter) const;
    // Own enumerable string keys, in the language's property order.
    std::vector<std::string> keys() const;

    Value call(const Value& self, std::initializer_list<Value> arguments) const;
    Value construct() const;

private:
    Context* context_;
    std::shared_ptr<const Root> root_;
};

}  // namespace tervyn::qjs
