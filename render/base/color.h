/*
 * Holds colours as bytes or as floats and converts between the two, with byte 255 standing for 1.
 */
#pragma once

#include <cstdint>

namespace tervyn {

struct Color3B {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;

    bool operator==(const Color3B&) const = default;
};

struct Color4B {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    bool operator==(const Color4B&) const = default;
};

// Components from 0 to 1.
struct Color4F {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    bool operator==(const Color4F&) const = default;
};

constexpr Color4F Color4BToColor4F(Color4B color) {
    return {color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f};
}

// Truncates; components outside 0 to 1 saturate and NaN gives 0.
constexpr Color4B Color4FToColor4B(const Color4F& color) {
    const auto toByte = [](float value) {
        // NaN fails both comparisons and so ends at 0. Testing the range first keeps the cast
        // defined; 0.5 gives 127.5 and so 127.
        return static_cast<uint8_t>(value >= 1 ? 255 : value > 0 ? value * 255 : 0);
    };
    return {toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
}

// value x factor / 255, truncated.
constexpr uint8_t modulateChannel(uint8_t value, uint8_t factor) {
    // The product is an int of at most 65025, so it cannot overflow. A factor of 255 keeps the
    // value; 128 by 128 gives 64.
    return static_cast<uint8_t>(value * factor / 255);
}

}  // namespace tervyn
