#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/base/color.h"
#include "render/base/geometry.h"

namespace tervyn {

// The records compare equal when they draw the same: most floats may differ by a rounding error.

struct FontShadow {
    bool enabled = false;
    Color4B color;
    float radius = 0;    // Blur, 0 to 1.
    float angle = 0;     // Degrees, clockwise on screen from the x axis.
    float distance = 0;  // Fraction of the font size, 0 to 1.

    // Disabled and opaque black.
    void reset();
    bool operator==(const FontShadow& other) const;
};

struct TextGradientStop {
    Color4B color;
    float position = 0;

    bool operator==(const TextGradientStop& other) const;
};

enum class TextGradientMode : uint8_t { Bands, Gradient };

// The colour ramp of a fill or of one stroke.
struct TextGradient {
    // Runs the ramp from the top of each letter to its bottom.
    static constexpr Vec3 kTopToBottom{0, 0.5f, 0.5f};

    std::vector<TextGradientStop> stops;
    TextGradientMode mode = TextGradientMode::Bands;
    Vec3 angleVector;  // The ramp's direction in x and y, and its length in z.
    float width = 0;   // Of a stroke, 0 to 1.

    // No stops, hard bands, top to bottom, no width.
    void reset();
    bool operator==(const TextGradient& other) const;
};

// An image laid over the letters.
struct TextDiffConfig {
    std::string imagePath;
    Vec2 scale{1, 1};
    float alpha = 1;
    uint8_t level = 1;  // 0 switches the image off.
    // With a scale below 1 the image is a strip of cells: one per letter if set, else one per repeat of a character.
    bool allLetters = true;

    bool valid() const { return !imagePath.empty() && level != 0; }
    bool operator==(const TextDiffConfig& other) const;
};

// A shadow of a text effect and the head of a chain of further ones. Copies are deep.
struct TextEffectShadow : FontShadow {
    TextGradient fill;
    std::vector<TextGradient> strokes;
    TextDiffConfig diffConfig;
    std::unique_ptr<TextEffectShadow> next;

    TextEffectShadow() = default;
    TextEffectShadow(const TextEffectShadow& other) { *this = other; }
    TextEffectShadow& operator=(const TextEffectShadow& other);
    ~TextEffectShadow();

    // Drops the rest of the chain and resets every part.
    void reset();
    bool operator==(const TextEffectShadow& other) const;
};

// All that a text effect draws.
struct TextStyleDesc {
    TextGradient fill;
    std::vector<TextGradient> strokes;  // Innermost first; three are drawn.
    TextDiffConfig diffConfig;
    TextEffectShadow shadow;
    std::string texturePath;  // A grid of cells, one of which is put behind each letter.
    float textureScale = 1;
    float textureAlpha = 1;
    Size cellSize{1, 1};  // Of one cell, as a fraction of the texture.

    bool operator==(const TextStyleDesc& other) const;
};

// What a style without an effect reports.
const TextStyleDesc& DefaultTextStyleDesc();

// The karaoke style: drawn over each letter as far as the letter's karaoke offset.
struct TextBaseConfig {
    Color4B color{255, 255, 255, 255};
    Color4B outlineColor;
    Color4B shadowColor;
    bool forceOverride = false;  // Use the outline size and shadow geometry below instead of the text's own.
    float outlineSize = 0;
    float shadowRadius = 0;
    float shadowAngle = 0;
    float shadowDistance = 0;
    TextDiffConfig diff;

    // Plain blue. Leaves `forceOverride` and `outlineSize` as they are.
    void setDefaults();
};

}  // namespace tervyn
