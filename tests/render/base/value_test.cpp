/*
 * Checks how a variant value converts to numbers, truth and text, how two of them compare, and
 * what copying and moving leave behind.
 */
#include "render/base/value.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tervyn::test {
namespace {

TEST(Value, Converts) {
    // A uint8_t reads as a character in text, so 65 is A. 2^63 has no bits in its low half and
    // gives the integer 0, while -1e10 ends at INT32_MIN. Text is read up to where the number
    // stops, and False with a capital is true.
    const struct {
        Value value;
        double number;
        int integer;
        bool truth;
        const char* text;
    } cases[] = {
        {Value(), 0, 0, false, ""},
        {Value(uint8_t{65}), 65, 65, true, "A"},
        {Value(-3), -3, -3, true, "-3"},
        {Value(uint64_t{1} << 63), 0x1p63, 0, true, "9223372036854775808"},
        {Value(0.5f), 0.5, 0, true, "0.5000000"},
        {Value(-1e10), -1e10, INT32_MIN, true, "-10000000000.0000000000000000"},
        {Value(true), 1, 1, true, "true"},
        {Value("2.123456789"), 2.1234567, 2, true, "2.123456789"},
        {Value(" -1.5e1px"), -15, -15, true, " -1.5e1px"},
        {Value("false"), 0, 0, false, "false"},
        {Value("False"), 0, 0, true, "False"},
        {Value("0"), 0, 0, false, "0"},
        {Value(static_cast<const char*>(nullptr)), 0, 0, true, ""},
        {Value(ValueVector{Value(1)}), 0, 0, false, ""},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(&expected - cases);
        EXPECT_EQ(expected.value.asDouble(), expected.number);
        EXPECT_EQ(expected.value.asInt(), expected.integer);
        EXPECT_EQ(expected.value.asBool(), expected.truth);
        EXPECT_EQ(expected.value.asString(), expected.text);
    }
    EXPECT_TRUE(Value(NAN).asBool());
}

TEST(Value, ComparesByTypeAndPayload) {
    // Floats one rounding step apart count as equal, but a difference of a millionth does not. The
    // type is compared too, so 1 and 1u differ.
    EXPECT_EQ(Value(1.0f), Value(1.0000001f));
    EXPECT_NE(Value(1.0f), Value(1.000001f));
    EXPECT_NE(Value(1), Value(1u));
    EXPECT_EQ(Value(Value::Float2{1, 2}), Value(Value::Float2{1.0000001f, 2}));
    EXPECT_NE(Value(DataBuffer{1, 2, 3}), Value(DataBuffer{1, 2}));

    const Value small(ValueMap{{"a", Value(1)}});
    const Value large(ValueMap{{"a", Value(1)}, {"b", Value(2)}});
    // The left map is looked up in the right one, so extra keys on the right go unnoticed and
    // swapping the sides changes the answer.
    EXPECT_TRUE(small == large);
    EXPECT_FALSE(large == small);
    EXPECT_TRUE(ValueMapFind(*small.getIf<ValueMap>(), "b").isNull());
}

TEST(Value, CopiesAndMoves) {
    Value nested(ValueVector{Value(ValueMapIntKey{{4, Value("four")}})});
    // The source lives inside the value being assigned, so it must be taken before the old vector
    // is released.
    nested = nested.getIf<ValueVector>()->front();
    const Value moved = std::move(nested);
    EXPECT_TRUE(nested.isNull());
    EXPECT_EQ(moved.getIf<ValueMapIntKey>()->at(4).asString(), "four");

    const Value handle(Value::Handle{&nested});
    const Value copy = handle;
    EXPECT_EQ(copy.type(), Value::Type::Handle);
    // A copied handle keeps its type but not its pointer.
    EXPECT_EQ(copy.getIf<Value::Handle>()->pointer, nullptr);
}

}  // namespace
}  // namespace tervyn::test
