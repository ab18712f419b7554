#pragma once

// The values behind the script classes Color, TextDiffConfig and TextBaseConfig.

#include <string>

#include "render/base/color.h"
#include "render/base/text_style_records.h"

namespace tervyn::qjs {

// Components run from 0 to 1 but are stored as given.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    static Color fromBytes(Color4B bytes);
    // Truncates and saturates; a NaN in any component gives transparent black.
    Color4B toBytes() const;

    void set(float red, float green, float blue, float alpha) { *this = {red, green, blue, alpha}; }
    // "#RRGGBB", "#RRGGBBAA", "#RGB" or "#RGBA"; anything else gives zeros. A single digit is not
    // doubled, which packages rely on: "#F00" has a red of 15/255.
    void parse(const std::string& text);
    std::string toString() const;
};

struct TextDiffConfigJs {
    // `scale` is the horizontal one only.
    TextDiffConfigJs(const std::string& path, float scale, float alpha);
    explicit TextDiffConfigJs(TextDiffConfig copy) : record(std::move(copy)) {}

    void setAlpha(float alpha);
    std::string toString() const;

    TextDiffConfig record;
};

struct TextBaseConfigJs {
    // White text, or with `useDefaults` the label engine's default kok style.
    explicit TextBaseConfigJs(bool useDefaults);

    void setOutlineLayer(const Color& color, float size);
    void setShadowLayer(const Color& color, float radius, float distance, float angle);
    void setDiff(const std::string& path, float scale, float alpha);
    std::string toString() const;

    TextBaseConfig record;
};

}  // namespace tervyn::qjs
