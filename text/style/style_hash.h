/*
 * Chains of add calls feed one state through private overloads picked by argument type, and value
 * reads the key at the end.
 */
#pragma once

#include <cstdint>
#include <string>

#include "render/base/text_style_records.h"

namespace tervyn {

// Folds values into a 32-bit key, in order. Floats count to the nearest 1/4096.
class StyleHash {
public:
    // The comma fold runs from left to right, so add(a, b) equals add(a).add(b).
    template <typename... Values>
    StyleHash& add(const Values&... values) {
        (mix(values), ...);
        return *this;
    }

    // Folds the high half into the low one and leaves the state as it is, so adding can go on.
    uint32_t value() const { return static_cast<uint32_t>(state_ ^ state_ >> 32); }

private:
    void mix(uint32_t word);
    void mix(bool flag) { mix(static_cast<uint32_t>(flag)); }
    void mix(float number);
    void mix(Vec2 point) { add(point.x, point.y); }
    void mix(Color4B color);
    void mix(const std::string& text);
    void mix(const FontShadow& shadow);
    void mix(const TextGradient& gradient);
    void mix(const std::vector<TextGradient>& strokes);
    void mix(const TextDiffConfig& image);
    void mix(const TextStyleDesc& description);

    uint64_t state_ = 1;
};

}  // namespace tervyn
