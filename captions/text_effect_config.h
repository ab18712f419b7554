// Text-effect files: gradient or image fills, strokes and shadows. See docs/captions.md for the format.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "captions/caption.h"
#include "render/base/text_style_records.h"

namespace tervyn {

struct TextEffectConfig {
    struct Stop {
        QZColor color{};
        float position = 0;
    };
    struct Ramp {
        bool gradient = false;
        float width = 0;
        std::vector<Stop> stops;
    };
    struct Shadow {
        bool automatic = false;
        QZColor color{};
        float distance = 0;
        float angle = 0;
        float blur = 0;
        std::vector<Ramp> strokes;
    };

    Ramp fill;
    std::vector<Ramp> strokes;
    std::vector<Shadow> shadows;
    std::string fillTexture;
    Vec2 fillTextureScale;
    std::string backgroundTexture;
    float backgroundTextureScale = 0;
};

// Nothing when the file cannot be read or parsed. Images outside its folder are left out.
std::optional<TextEffectConfig> ParseTextEffectConfig(const std::string& path);

// In a caption made from a text template, the first colour of the fill is the item's text colour.
TextStyleDesc BuildTextStyleDescFromConfig(const Caption& caption, const CaptionItem& item,
                                           const TextEffectConfig& config);

// Each channel truncated to a byte.
Color4B colorBytes(const QZColor& color);

}  // namespace tervyn
