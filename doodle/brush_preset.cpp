/*
 * Translates brush preset files in JSON into the settings maps that the brush engine reads.
 * loadBrushPreset parses a file on the first request for its path and answers later ones from the
 * cache. Parsing yields a BrushPreset with sensor flags, spacing and optional maps for brush and
 * grain. buildBrushSettings then joins such a preset with an operation's style, leaving out the
 * parts that the preset lacks.
 */
#include "doodle/brush_preset.h"

#include "core/json.h"
#include "doodle/brush/identifiers.h"
#include "doodle/doodle_programs.h"
#include "platform/files.h"
#include "platform/text.h"

namespace tervyn {
namespace {

// Multiplies the scale of image brushes only, so a preset without a scale gets 2.5; generated
// brushes keep theirs.
constexpr double kImageBrushScale = 2.5;
// As a signed 32-bit number, -1 has all bits set, so every channel including alpha is full.
constexpr int32_t kOpaqueWhite = -1;
constexpr int32_t kStrokeMaskCustomId = 1000;

// Indexed by the preset's "mode".
constexpr std::array kSelectionWords{"default",  "random", "incremental", "angular",
                                     "pressure", "xtilt",  "ytilt",       "velocity"};

std::string folderOf(const std::string& presetPath) {
    const size_t separator = presetPath.rfind('/');
    // Keeps the separator: "a/b/preset.json" gives "a/b/", while a bare file name gives ".".
    return separator == std::string::npos ? "." : presetPath.substr(0, separator + 1);
}

// Empty when the name is missing or leads out of the folder.
std::string fileIn(const std::string& folder, Json name) {
    const std::string text = name.stringOr();
    return text.empty() ? text : pathInside(folder, text).value_or("");
}

BrushSpacing readSpacing(Json section, bool automaticByDefault) {
    // The flag counts only when "active" is missing; a 0 in the preset switches automatic spacing
    // off for either kind of brush.
    return {section["spacing"].floatOr(1), section["active"].intOr(automaticByDefault) != 0,
            section["spacingCoeff"].floatOr(1)};
}

// Holds the keys that both kinds of brush share. Callers add their own with insert or emplace,
// which, as in the standard maps, do not replace a key that is already set here.
ValueMap commonDefinition(const char* type, Json section, const BrushSpacing& spacing) {
    return {{"BrushVersion", Value("2")},
            {"type", Value(type)},
            {"useAutoSpacing", Value(int32_t{spacing.automatic})},
            {"autoSpacingCoeff", Value(spacing.coefficient)},
            {"spacing", Value(spacing.spacing)},
            {"angle", Value(0)},
            {"brushApplication", Value(section["brushApplication"].intOr(0))}};
}

std::string pipeParameterText(Json section) {
    const int32_t cells = section["cells"].intOr(0);
    // The cast turns a negative mode into a huge number, so the single bounds check below catches
    // it too, and an unknown mode leaves sel0 empty.
    const auto mode = static_cast<size_t>(section["mode"].intOr(0));
    // The cell count appears twice because the one dimension holds all the cells. Four cells of 64
    // by 64 with mode 2 give "ncells:4 cellwidth:64 cellheight:64 step:0 dim:1 rank0:4
    // sel0:incremental".
    return formatText("ncells:%d cellwidth:%d cellheight:%d step:0 dim:1 rank0:%d sel0:%s", cells,
                      section["cellWidth"].intOr(0), section["cellHeight"].intOr(0), cells,
                      mode < kSelectionWords.size() ? kSelectionWords[mode] : "");
}

ValueMap imageBrushDefinition(Json section, const BrushSpacing& spacing, const std::string& folder) {
    const float fade = section["fade"].floatOr(0);
    ValueMap definition = commonDefinition("png_brush", section, spacing);
    definition.insert({{"filename", Value(fileIn(folder, section["filename"]))},
                       {"parasite", Value(pipeParameterText(section))},
                       {"scale", Value(section["scale"].floatOr(1) * kImageBrushScale)},
                       {"fade", Value(fade)},
                       {"revertMask", Value(section["revertMask"].intOr(0))},
                       {"AutoAdjustMidPoint", Value(section["autoAdjustMidPoint"].intOr(0))},
                       {"AdjustmentMidPoint", Value(section["adjustmentMidPoint"].intOr(0))},
                       {"BrightnessAdjustment", Value(section["brightnessAdjustment"].floatOr(0))},
                       {"ContrastAdjustment", Value(section["contrastAdjustment"].floatOr(0))},
                       {"ColorAsMask", Value(section["colorAsMask"].intOr(0))}});
    // Both mask keys are left out when the name is missing or rejected by fileIn. The mask has no
    // fade of its own and takes the brush's.
    if (const std::string mask = fileIn(folder, section["distMask"]); !mask.empty()) {
        definition.insert({{"distMaskPath", Value(mask)}, {"diskMaskFade", Value(fade)}});
    }
    return definition;
}

// Hosts write a colour as a signed or as an unsigned 32-bit number.
int32_t colorBits(Json number) {
    // The detour through 64 bits matters, since converting a double beyond the int32_t range
    // directly is undefined. 4294967295 and -1 both end as -1; numbers outside the two ranges are
    // clamped first.
    return static_cast<int32_t>(static_cast<int64_t>(std::clamp<double>(number.doubleOr(0), INT32_MIN, UINT32_MAX)));
}

ValueMap maskGenerator(Json section) {
    ValueMap generator{{"type", Value(section["maskType"].stringOr("circle"))}};
    for (const char* key : {"diameter", "fade", "ratio", "randomness", "density"}) {
        // A missing number becomes 0, without a default of its own for any of the keys.
        generator.emplace(key, section[key].floatOr(0));
    }
    BrushEffect effect = BrushEffect::None;
    ValueMap effectParams;
    // A color of 0 counts as no glow, the same as a missing one.
    if (const int32_t center = colorBits(section["glowCenterColor"]); center != 0) {
        effect = BrushEffect::Glow;
        effectParams.emplace("glowCenterColor", center);
    }
    // Comes after the glow and overrides it: with both present the effect is Outline, though the
    // parameters still carry the glow color.
    if (const float size = section["outlineSize"].floatOr(0); size != 0) {
        effect = BrushEffect::Outline;
        effectParams.insert({{"outlineColor", Value(kOpaqueWhite)}, {"outlineSize", Value(size)}});
    }
    generator.emplace("extraEffect", static_cast<int32_t>(effect));
    generator.emplace("extraEffectParams", std::move(effectParams));
    return generator;
}

ValueMap generatedBrushDefinition(Json section, const BrushSpacing& spacing) {
    ValueMap definition = commonDefinition("auto_brush", section, spacing);
    definition.emplace("scale", section["scale"].floatOr(1));
    definition.emplace("MaskGenerator", maskGenerator(section));
    return definition;
}

// Writes the keys that KisPressureTextureStrengthOption::readGrainSettings reads. The preset has
// no say in "enabled" and "revert", which are fixed here.
ValueMap grainSettings(Json section, const std::string& folder) {
    return {{"fileName", Value(fileIn(folder, section["filename"]))},
            {"mode", Value(section["mode"].intOr(0))},
            {"revert", Value(false)},
            {"enabled", Value(1)},
            {"offsetX", Value(section["offsetX"].floatOr(0))},
            {"offsetY", Value(section["offsetY"].floatOr(0))},
            {"scale", Value(section["scale"].floatOr(1))},
            {"angle", Value(section["angle"].floatOr(0))},
            {"ratio", Value(section["ratio"].floatOr(1))}};
}

BrushPreset readPreset(const std::string& path) {
    const JsonDocument document = JsonDocument::load(path);
    const Json config = document.root()["config"];
    const std::string folder = folderOf(path);

    BrushPreset preset;
    preset.angleSensor = config["angleSensor"].intOr(0) != 0;
    preset.distanceSensor = config["distanceSensor"].intOr(0) != 0;
    preset.usePaintedColor = config["usePaintedColor"].intOr(0);
    // An image brush takes precedence when a preset describes both kinds. With neither, the brush
    // definition stays unset and the spacing keeps its defaults.
    if (const Json image = config["pngBrush"]; image.isObject()) {
        // The spacing is kept in the preset as well as written into the definition, so it can be
        // read without unpacking the map.
        preset.spacing = readSpacing(image, false);
        preset.brushDefinition = imageBrushDefinition(image, preset.spacing, folder);
    } else if (const Json generated = config["autoBrush"]; generated.isObject()) {
        preset.spacing = readSpacing(generated, true);
        preset.brushDefinition = generatedBrushDefinition(generated, preset.spacing);
    }
    if (const Json grain = config["textureGrain"]; grain.isObject()) preset.grain = grainSettings(grain, folder);
    return preset;
}

ValueMap rotationOption(const BrushPreset& preset) {
    // The sensors are keyed by the number of their SensorType, each with an empty map, as the
    // preset holds only a flag for them. With both flags off the list is empty, but the option
    // stays checked.
    ValueMapIntKey sensors;
    if (preset.angleSensor) sensors.emplace(static_cast<int32_t>(SensorType::DrawingAngle), ValueMapIntKey());
    if (preset.distanceSensor) sensors.emplace(static_cast<int32_t>(SensorType::Distance), ValueMapIntKey());
    return {{"Checked", Value(true)}, {"Value", Value(1.0)}, {"SensorList", Value(std::move(sensors))}};
}

}  // namespace

const BrushPreset& BrushPresetCache::loadBrushPreset(const std::string& path) {
    // One lookup both finds and creates the entry. An empty path gets a default preset and no file
    // is read, and a later change to a file goes unnoticed once its path is cached.
    const auto [entry, isNew] = presets_.try_emplace(path);
    if (isNew && !path.empty()) entry->second = readPreset(path);
    return entry->second;
}

ValueMap buildBrushSettings(const OperationStyle& style, const BrushPreset& preset) {
    ValueMap settings{{"RotationOption", Value(rotationOption(preset))},
                      {"OpacityValue", Value(1.0)},
                      {"blendFunc", Value(style.blend)},
                      {"strokeMaskType", Value(style.maskType)},
                      {"usePaintedColor", Value(preset.usePaintedColor)},
                      {"mStrokeMaskCustomId", Value(kStrokeMaskCustomId)}};
    // Copies the map, so the cached preset can serve further operations unchanged.
    if (preset.brushDefinition) settings.emplace("brushDefinition", *preset.brushDefinition);
    if (preset.grain) settings.emplace("grainTexture", *preset.grain);
    // Other styles get no "paintOp" key at all, rather than one with a neutral value.
    if (style.isShape()) {
        settings.insert(
            {{"paintOp", Value(kShapeOpId)}, {"paintOpSub", Value(style.shape)}, {"paintOpSub1", Value(0)}});
    }
    return settings;
}

}  // namespace tervyn
