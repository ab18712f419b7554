/*
 * Reduces style records to a running 64-bit state by breaking each one down to 32-bit words. The
 * overloads for records call add, which leads back to the overloads for numbers, flags, colours
 * and strings, and these end in mix(uint32_t). The order of fields is part of the result, so
 * reordering them changes the hashes.
 */
#include "text/style/style_hash.h"

#include <bit>
#include <cmath>

namespace tervyn {
namespace {

constexpr uint64_t kGoldenRatio = 0x9E3779B97F4A7C15;
constexpr float kStepsPerUnit = 4096;

}  // namespace

void StyleHash::mix(uint32_t word) {
    // The rotation makes the order of words count. The multiplier is odd, so the product loses
    // nothing modulo 2^64, and the added 1 keeps a zero product from leaving a zero state.
    state_ = (std::rotl(state_, 23) ^ word) * kGoldenRatio + 1;
}

void StyleHash::mix(float number) {
    // 0.5 and 0.50001 both round to step 2048 and hash alike, while 0.5002 gives 2049. The bits of
    // the rounded float are taken because converting a NaN or a huge value to an integer would be
    // undefined.
    mix(std::bit_cast<uint32_t>(std::floor(number * kStepsPerUnit + 0.5f)));
}

void StyleHash::mix(Color4B color) {
    mix(std::bit_cast<uint32_t>(color));
}

void StyleHash::mix(const std::string& text) {
    // The length goes first, so that "ab" followed by "c" differs from "a" followed by "bc".
    mix(static_cast<uint32_t>(text.size()));
    for (const unsigned char byte : text) {
        mix(static_cast<uint32_t>(byte));
    }
}

void StyleHash::mix(const FontShadow& shadow) {
    mix(shadow.enabled);
    // Settings left over in a disabled shadow do not affect the hash.
    if (shadow.enabled) {
        add(shadow.color, shadow.distance, shadow.angle, shadow.radius);
    }
}

void StyleHash::mix(const TextGradient& gradient) {
    for (const TextGradientStop& stop : gradient.stops) {
        add(stop.color, stop.position);
    }
    const Vec3& angle = gradient.angleVector;
    add(gradient.mode == TextGradientMode::Gradient, angle.x, angle.y, angle.z, gradient.width);
}

void StyleHash::mix(const std::vector<TextGradient>& strokes) {
    mix(static_cast<uint32_t>(strokes.size()));
    for (const TextGradient& stroke : strokes) {
        mix(stroke);
    }
}

void StyleHash::mix(const TextDiffConfig& image) {
    add(image.imagePath, image.scale, image.alpha, uint32_t{image.level}, image.allLetters);
}

void StyleHash::mix(const TextStyleDesc& description) {
    add(description.fill, description.strokes, description.diffConfig);
    // The first shadow is part of the description and the others hang off next, so the chain has
    // at least one link.
    for (const TextEffectShadow* shadow = &description.shadow; shadow; shadow = shadow->next.get()) {
        add(*shadow, shadow->fill, shadow->strokes, shadow->diffConfig);
    }
    add(description.texturePath, description.textureScale, description.textureAlpha, description.cellSize.width,
        description.cellSize.height);
}

}  // namespace tervyn
