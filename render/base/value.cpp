/*
 * Converts, compares and copies a variant value. Each conversion visits the payload with
 * overloaded lambdas, of which the most specific wins; asInt and asBool fall back on asDouble, so
 * texts are parsed as numbers in one place. Assignment goes through the copy and move
 * constructors, which blank a handle's pointer. Comparison checks the types first and then picks a
 * payloadsEqual overload.
 */
#include "render/base/value.h"

#include <algorithm>
#include <cmath>
#include <concepts>
#include <limits>
#include <utility>

#include "platform/text.h"
#include "render/base/string_format.h"

namespace tervyn {
namespace {

constexpr size_t kMaxNumberLength = 255;
constexpr size_t kParsedDecimals = 7;

template <typename T>
concept Number = std::is_arithmetic_v<T>;

template <typename... Cases>
struct Visitor : Cases... {
    using Cases::operator()...;
};
// Clang before 17 does not deduce the cases of an aggregate by itself.
template <typename... Cases>
Visitor(Cases...) -> Visitor<Cases...>;

// Cuts the text seven digits after its point before parsing, so further digits are dropped, not
// rounded: for "3.14159265358" the point is at 1, the length is 1 + 1 + 7 = 9 and "3.1415926" is
// parsed. Without a point, find gives npos, which the cap brings down to 255. Text that does not
// parse gives 0.
double parseNumber(const std::string& text) {
    const size_t point = std::min(text.find('.'), kMaxNumberLength);
    const size_t length = std::min(point + 1 + kParsedDecimals, kMaxNumberLength);
    return parseDouble(std::string_view(text).substr(0, length)).value_or(0);
}

// The clamp precedes the cast because casting a double outside the range of int32_t is undefined:
// 3e9 gives 2147483647, and -2.9 gives -2. NaN would pass through the clamp, so it is handled
// first.
int32_t truncateToInt(double value) {
    using Limits = std::numeric_limits<int32_t>;
    return std::isnan(value) ? 0 : static_cast<int32_t>(std::clamp<double>(value, Limits::min(), Limits::max()));
}

// The tolerance is absolute. Neighbouring floats between 1 and 2 lie one epsilon apart and count
// as equal; from 2 upwards the gap is wider, so only identical numbers do.
template <typename T>
bool payloadsEqual(const T& left, const T& right) {
    if constexpr (std::floating_point<T>) {
        return std::fabs(left - right) <= std::numeric_limits<T>::epsilon();
    } else {
        return left == right;
    }
}

template <size_t N>
bool payloadsEqual(const std::array<float, N>& left, const std::array<float, N>& right) {
    return std::ranges::equal(left, right, payloadsEqual<float>);
}

// Without this overload the generic one would compare the two pointers. Neither is null, since the
// constructors always box a map and a moved-from value is emptied.
template <typename Map>
bool payloadsEqual(const std::shared_ptr<const Map>& left, const std::shared_ptr<const Map>& right) {
    return std::ranges::all_of(*left, [&](const auto& entry) {
        const auto match = right->find(entry.first);
        return match != right->end() && entry.second == match->second;
    });
}

}  // namespace

Value::Value() = default;
Value::Value(uint8_t value) : payload_(value) {}
Value::Value(int32_t value) : payload_(value) {}
Value::Value(uint32_t value) : payload_(value) {}
Value::Value(int64_t value) : payload_(value) {}
Value::Value(uint64_t value) : payload_(value) {}
Value::Value(Handle value) : payload_(value) {}
Value::Value(float value) : payload_(value) {}
Value::Value(double value) : payload_(value) {}
Value::Value(bool value) : payload_(value) {}
Value::Value(const char* text) : payload_(std::string(text ? text : "")) {}
Value::Value(std::string text) : payload_(std::move(text)) {}
Value::Value(ValueVector values) : payload_(std::move(values)) {}
Value::Value(ValueMap values) : payload_(std::make_shared<const ValueMap>(std::move(values))) {}
Value::Value(ValueMapIntKey values) : payload_(std::make_shared<const ValueMapIntKey>(std::move(values))) {}
Value::Value(DataBuffer bytes) : payload_(std::move(bytes)) {}
Value::Value(Int2 values) : payload_(values) {}
Value::Value(Float2 values) : payload_(values) {}
Value::Value(Int4 values) : payload_(values) {}
Value::Value(Float4 values) : payload_(values) {}
Value::~Value() = default;

Value::Value(const Value& other) : payload_(other.payload_) {
    if (type() == Type::Handle) payload_ = Handle{};
}

Value::Value(Value&& other) noexcept : payload_(std::move(other.payload_)) {
    // A moved-from variant keeps its old alternative, which for a map would be a null box.
    other.clear();
    if (type() == Type::Handle) payload_ = Handle{};
}

Value& Value::operator=(const Value& other) {
    return this == &other ? *this : *this = Value(other);
}

Value& Value::operator=(Value&& other) noexcept {
    if (this == &other) return *this;
    Value taken(std::move(other));  // `other` may live inside this value
    payload_ = std::move(taken.payload_);
    return *this;
}

void Value::clear() {
    payload_ = std::monostate{};
}

double Value::asDouble() const {
    return std::visit(
        Visitor{[](const Number auto& number) { return static_cast<double>(number); },
                [](const std::string& text) { return parseNumber(text); }, [](const auto&) { return 0.0; }},
        payload_);
}

// Integers bypass asDouble, which cannot hold every 64-bit number exactly: 4294967297 becomes 1,
// its low 32 bits.
int32_t Value::asInt() const {
    return std::visit(Visitor{[](const std::integral auto& number) { return static_cast<int32_t>(number); },
                              [this](const auto&) { return truncateToInt(asDouble()); }},
                      payload_);
}

bool Value::asBool() const {
    if (const auto* text = getIf<std::string>()) return *text != "0" && *text != "false";
    return asDouble() != 0;
}

// The byte and flag cases are exact non-template matches, so they win over the integral case,
// which would print them as numbers.
std::string Value::asString() const {
    return std::visit(Visitor{[](const std::string& text) { return text; },
                              [](const uint8_t& byte) { return std::string(1, static_cast<char>(byte)); },
                              [](const bool& flag) { return std::string(flag ? "true" : "false"); },
                              [](const float& number) { return StringFormat("%.7f", number); },
                              [](const double& number) { return StringFormat("%.16f", number); },
                              [](const std::integral auto& number) { return std::to_string(number); },
                              [](const auto&) { return std::string(); }},
                      payload_);
}

bool Value::operator==(const Value& other) const {
    // A value equals itself even when it holds NaN, which the tolerance test would refuse.
    if (this == &other) return true;
    if (type() != other.type()) return false;
    return std::visit([&]<typename T>(const T& mine) { return payloadsEqual(mine, std::get<T>(other.payload_)); },
                      payload_);
}

const Value& ValueMapFind(const ValueMap& map, const std::string& key) {
    static const Value kEmpty;
    const auto entry = map.find(key);
    return entry == map.end() ? kEmpty : entry->second;
}

}  // namespace tervyn
