#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

namespace tervyn {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;
using ValueMapIntKey = std::unordered_map<int32_t, Value>;
using DataBuffer = std::vector<uint8_t>;

// A variant for settings and uniforms. It owns its payload and copies it deeply; a moved-from value is empty.
class Value {
public:
    enum class Type {
        None,
        Byte,
        Integer,
        Unsigned,
        Integer64,
        Unsigned64,
        Handle,
        Float,
        Double,
        Boolean,
        String,
        Vector,
        Map,
        IntKeyMap,
        Buffer,
        Int2,
        Float2,
        Int4,
        Float4
    };

    // Stays with the value it was put into: a copy or a move has the type but a null pointer.
    struct Handle {
        void* pointer = nullptr;
        bool operator==(const Handle&) const = default;
    };
    using Int2 = std::array<int32_t, 2>;
    using Float2 = std::array<float, 2>;
    using Int4 = std::array<int32_t, 4>;
    using Float4 = std::array<float, 4>;

    Value();
    explicit Value(uint8_t value);
    explicit Value(int32_t value);
    explicit Value(uint32_t value);
    explicit Value(int64_t value);
    explicit Value(uint64_t value);
    explicit Value(Handle value);
    explicit Value(float value);
    explicit Value(double value);
    explicit Value(bool value);
    explicit Value(const char* text);  // null is the empty text
    explicit Value(std::string text);
    explicit Value(ValueVector values);
    explicit Value(ValueMap values);
    explicit Value(ValueMapIntKey values);
    explicit Value(DataBuffer bytes);
    explicit Value(Int2 values);
    explicit Value(Float2 values);
    explicit Value(Int4 values);
    explicit Value(Float4 values);

    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type type() const { return static_cast<Type>(payload_.index()); }
    bool isNull() const { return type() == Type::None; }
    void clear();

    // The payload when it is exactly a T, else null.
    template <typename T>
    const T* getIf() const {
        if constexpr (std::is_same_v<T, ValueMap> || std::is_same_v<T, ValueMapIntKey>) {
            const auto* boxed = std::get_if<Boxed<T>>(&payload_);
            return boxed ? boxed->get() : nullptr;
        } else {
            return std::get_if<T>(&payload_);
        }
    }

    // Numbers and booleans convert, a text is parsed to at most seven decimals, and anything else is 0.
    double asDouble() const;
    float asFloat() const { return static_cast<float>(asDouble()); }

    // Fractions are truncated and saturate; wider integers keep their low bits.
    int32_t asInt() const;

    // Of texts only "0" and "false" are false. Containers are false.
    bool asBool() const;

    // Floats have 7 decimals, doubles 16, and a byte is one character. Containers give the empty text.
    std::string asString() const;

    // Types must agree. Floats may differ by one epsilon, and a map equals any map that holds all of its entries.
    bool operator==(const Value& other) const;

private:
    // Maps cannot hold an incomplete type in place. They are never changed once boxed, so copies share them.
    template <typename T>
    using Boxed = std::shared_ptr<const T>;

    // In the order of Type.
    std::variant<std::monostate, uint8_t, int32_t, uint32_t, int64_t, uint64_t, Handle, float, double, bool,
                 std::string, ValueVector, Boxed<ValueMap>, Boxed<ValueMapIntKey>, DataBuffer, Int2, Float2, Int4,
                 Float4>
        payload_;
};

// The value under the key, or a shared empty value.
const Value& ValueMapFind(const ValueMap& map, const std::string& key);

}  // namespace tervyn
