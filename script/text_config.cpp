/*
 * Keeps the colours and text styles that scripts set as records for the label engine, and prints
 * them for scripts. Color holds floats and becomes bytes only when an outline or shadow layer is
 * set, so a later change to the script's Color does not reach the record. The two config types
 * write straight into the record that each wraps, and setDiff takes over the record of a freshly
 * built TextDiffConfigJs.
 */
#include "script/text_config.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/text.h"

namespace tervyn::qjs {
namespace {

float zeroForNan(float value) {
    return std::isnan(value) ? 0 : value;
}

std::string colorText(Color4B bytes) {
    const Color color = Color::fromBytes(bytes);
    return formatText("color:%f,%f,%f,%f", color.r, color.g, color.b, color.a);
}

}  // namespace

Color Color::fromBytes(Color4B bytes) {
    const Color4F color = Color4BToColor4F(bytes);
    return {color.r, color.g, color.b, color.a};
}

Color4B Color::toBytes() const {
    // C++ gives NaN no defined integer value, so it is caught before the conversion.
    if (std::isnan(r) || std::isnan(g) || std::isnan(b) || std::isnan(a)) return {};
    return Color4FToColor4B({r, g, b, a});
}

void Color::parse(const std::string& text) {
    constexpr size_t kChannels = 3;
    constexpr int kHexadecimal = 16;
    // Text without the leading '#' counts as having no digits, so it takes the zero branch just as
    // "#F0" does.
    const size_t digits = text.starts_with('#') ? text.size() - 1 : 0;
    if (digits < kChannels) {
        *this = {};
        return;
    }
    // From six digits on, each channel takes two of them. "#FF800040" gives 255, 128, 0 and 64,
    // each over 255, and "#F008" has an alpha of 8/255. Alpha is 1 when there is no full fourth
    // group, so "#FF8000" is opaque.
    const size_t width = digits >= 2 * kChannels ? 2 : 1;
    const auto channel = [&](size_t index) {
        const std::string group = text.substr(1 + index * width, width);
        return static_cast<float>(std::strtol(group.c_str(), nullptr, kHexadecimal)) / 255.0f;
    };
    set(channel(0), channel(1), channel(2), digits >= (kChannels + 1) * width ? channel(3) : 1);
}

std::string Color::toString() const {
    return formatText("Color  r:%f,g:%f,b:%f,a:%f", r, g, b, a);
}

TextDiffConfigJs::TextDiffConfigJs(const std::string& path, float scale, float alpha) {
    record.imagePath = path;
    record.scale.x = scale;
    record.alpha = alpha;
}

void TextDiffConfigJs::setAlpha(float alpha) {
    // Comparisons with NaN are false, so clamp alone would let it through. NaN means opaque here,
    // while 1.5 becomes 1 and -0.2 becomes 0.
    record.alpha = std::isnan(alpha) ? 1 : std::clamp(alpha, 0.0f, 1.0f);
}

std::string TextDiffConfigJs::toString() const {
    return formatText("Text diff path:%s,alpha:%f,scale:%f,%f,all:%d", record.imagePath.c_str(), record.alpha,
                      record.scale.x, record.scale.y, record.allLetters);
}

TextBaseConfigJs::TextBaseConfigJs(bool useDefaults) {
    record.setDefaults();
    // The defaults are set in both cases, so the two styles differ in their text colour alone.
    if (!useDefaults) record.color = {255, 255, 255, 255};
}

void TextBaseConfigJs::setOutlineLayer(const Color& color, float size) {
    record.outlineColor = color.toBytes();
    record.outlineSize = size;
}

void TextBaseConfigJs::setShadowLayer(const Color& color, float radius, float distance, float angle) {
    record.shadowColor = color.toBytes();
    record.shadowRadius = zeroForNan(radius);
    record.shadowDistance = zeroForNan(distance);
    record.shadowAngle = zeroForNan(angle);
}

void TextBaseConfigJs::setDiff(const std::string& path, float scale, float alpha) {
    // The whole diff is replaced, so a vertical scale or allLetters set earlier falls back to its
    // initial value.
    record.diff = TextDiffConfigJs(path, scale, alpha).record;
}

std::string TextBaseConfigJs::toString() const {
    return formatText("Text base config,%s,\toutline{%f,%s}\n,\tdiff{%s},shadow{%f,%s}",
                      colorText(record.color).c_str(), record.outlineSize, colorText(record.outlineColor).c_str(),
                      TextDiffConfigJs(record.diff).toString().c_str(), record.shadowRadius,
                      colorText(record.shadowColor).c_str());
}

}  // namespace tervyn::qjs
