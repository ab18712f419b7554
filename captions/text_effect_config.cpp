/*
 * Reads a text effect's config file into ramps, shadows and texture paths, and later turns these
 * into the style description for one text. ParseTextEffectConfig does the reading and resolves
 * textures against the config's folder. BuildTextStyleDescFromConfig does the conversion without
 * touching the disk, and also takes the caption's type and the item's colour. The order of strokes
 * and shadows in the file is kept in both steps.
 */
#include "captions/text_effect_config.h"

#include <cmath>
#include <limits>

#include "captions/templates/template_values.h"

namespace tervyn {
namespace {

using Ramp = TextEffectConfig::Ramp;
using Shadow = TextEffectConfig::Shadow;

// Each shadow is a pass over every letter, and a link of a chain that is copied and compared recursively.
constexpr size_t kMaxShadows = 64;

Ramp readRamp(Json json) {
    Ramp ramp{.gradient = json["gradient"].boolOr(false), .width = json["width"].floatOr(0)};
    for (const Json stop : json["color"].children()) {
        ramp.stops.push_back({readColor(stop["color"]), stop["factor"].floatOr(0)});
    }
    return ramp;
}

// Unlike other ramps it has a single position, which is that of its last stop.
Ramp readShadowStroke(Json json) {
    Ramp ramp{.gradient = json["gradient"].boolOr(false), .width = json["width"].floatOr(0)};
    for (const Json stop : json["color"].children()) {
        // The first stop without a colour ends the list, and any stops after it are not read.
        if (!stop["color"]) break;
        ramp.stops.push_back({readColor(stop["color"])});
    }
    if (!ramp.stops.empty()) ramp.stops.back().position = json["factor"].floatOr(0);
    return ramp;
}

Shadow readShadow(Json json) {
    Shadow shadow{.automatic = json["auto"].boolOr(false),
                  .color = readColor(json["color"]),
                  .distance = json["distance"].floatOr(0),
                  .angle = json["angle"].floatOr(0),
                  .blur = json["blur"].floatOr(0)};
    // A shadow without a colour of its own is returned before its strokes are read.
    if (!json["color"]) return shadow;
    for (const Json stroke : json["stroke"].children()) shadow.strokes.push_back(readShadowStroke(stroke));
    return shadow;
}

// Empty when no texture is named and also when its path leads out of the folder, so callers handle
// both as having no texture.
std::string texturePath(const std::string& folder, Json texture) {
    const std::string name = texture["path"].stringOr();
    return name.empty() ? name : pathInside(folder, name).value_or("");
}

// A usable texture wins over the colours. If it is missing or refused, the ramp is read instead,
// so the text still has a fill. The scale is taken only from exactly two numbers, otherwise the
// config keeps its default.
void readFill(TextEffectConfig& config, const std::string& folder, Json normal) {
    config.fillTexture = texturePath(folder, normal["texture"]);
    if (config.fillTexture.empty()) {
        config.fill = readRamp(normal);
    } else if (const std::vector<Json> scale = normal["texture"]["scaleVector"].children(); scale.size() == 2) {
        config.fillTextureScale = {scale[0].floatOr(0), scale[1].floatOr(0)};
    }
}

TextGradient gradientOf(const Ramp& ramp) {
    TextGradient gradient{.mode = ramp.gradient ? TextGradientMode::Gradient : TextGradientMode::Bands,
                          .angleVector = TextGradient::kTopToBottom,
                          .width = ramp.width};
    for (const auto& [color, position] : ramp.stops) gradient.stops.push_back({colorBytes(color), position});
    return gradient;
}

// Copies one entry into a link of the chain. An automatic shadow gets neither fill nor strokes
// from the file, but its blur, angle and distance still apply.
void fillShadow(TextEffectShadow& shadow, const Shadow& entry) {
    shadow.fill.reset();
    if (!entry.automatic) {
        // A colour whose channels are all zero adds no stop, which leaves the fill as reset made
        // it.
        if (!isZero(entry.color)) shadow.fill.stops.push_back({colorBytes(entry.color), 1});
        for (const Ramp& stroke : entry.strokes) shadow.strokes.push_back(gradientOf(stroke));
    }
    shadow.radius = entry.blur;
    shadow.angle = entry.angle;
    shadow.distance = entry.distance;
    // The largest of the three magnitudes decides, so an angle of 45 enables the shadow even with
    // no blur and no distance.
    shadow.enabled = std::max({std::abs(entry.blur), std::abs(entry.angle), std::abs(entry.distance)}) >
                     std::numeric_limits<float>::epsilon();
}

}  // namespace

Color4B colorBytes(const QZColor& color) {
    return Color4FToColor4B({color.red, color.green, color.blue, color.alpha});
}

std::optional<TextEffectConfig> ParseTextEffectConfig(const std::string& path) {
    const JsonDocument document = JsonDocument::load(path);
    if (!document) return std::nullopt;
    const Json root = document.root();
    const std::string folder = folderOf(path);

    TextEffectConfig config;
    if (const Json background = root["background"]; background["render_type"].stringOr() == "texture") {
        config.backgroundTexture = texturePath(folder, background["texture"]);
        config.backgroundTextureScale = background["texture"]["scale"].floatOr(0);
    }
    readFill(config, folder, root["normal"]);
    for (const Json stroke : root["stroke"].children()) config.strokes.push_back(readRamp(stroke));
    for (const Json shadow : root["shadows"].children()) {
        // Entries beyond the limit are passed over without failing the config: of 70 shadows the
        // first 64 are kept.
        if (config.shadows.size() < kMaxShadows) config.shadows.push_back(readShadow(shadow));
    }
    // The single "shadow" is the older-style alternative in the code's eyes only when "shadows" is
    // absent; an empty "shadows" list may still suppress it.
    if (!root["shadows"] && root["shadow"]) config.shadows.push_back(readShadow(root["shadow"]));
    return config;
}

TextStyleDesc BuildTextStyleDescFromConfig(const Caption& caption, const CaptionItem& item,
                                           const TextEffectConfig& config) {
    TextStyleDesc desc;
    // The description's own fill and shadow are cleared first, so that what the config leaves out
    // does not show up as a default.
    desc.fill.reset();
    desc.shadow.reset();
    desc.texturePath = config.backgroundTexture;
    desc.textureScale = config.backgroundTexture.empty() ? 1 : config.backgroundTextureScale;

    if (!config.fillTexture.empty()) {
        desc.diffConfig.imagePath = config.fillTexture;
        desc.diffConfig.scale = config.fillTextureScale;
    } else if (!config.fill.stops.empty()) {
        // This branch requires at least one stop, which is what makes stops.front() below valid.
        desc.diffConfig.allLetters = false;
        desc.fill = gradientOf(config.fill);
        desc.fill.width = 0;
        // In a text caption the item's current colour replaces the first stop, so a change of
        // clrText shows even though the config is unchanged. The remaining stops keep the config's
        // colours.
        if (caption.param.nType == QZ_CAPTION_TEXT) desc.fill.stops.front().color = colorBytes(item.param.clrText);
    }
    for (const Ramp& stroke : config.strokes) desc.strokes.push_back(gradientOf(stroke));

    TextEffectShadow* last = nullptr;
    for (const Shadow& entry : config.shadows) {
        // The first entry fills the shadow inside the description, and each later one is allocated
        // and owned by the link before it. Three entries give desc.shadow, its next, and the next
        // of that. Without entries the shadow stays as it was reset.
        last = last ? (last->next = std::make_unique<TextEffectShadow>()).get() : &desc.shadow;
        fillShadow(*last, entry);
    }
    return desc;
}

}  // namespace tervyn
