/*
 * Two factories build a brush from a map of settings: one from a generated mask, the other from a
 * file that the map names. The second applies the definition only after loading the file, because
 * the defaults for colour handling and mask reversal come from the loaded brush. If there are no
 * resources or loading fails, the brush is returned without those settings; only an unknown id
 * gives null. Definitions in older forms are converted while they are read.
 */
#include "doodle/brush/auto_brush.h"
#include "doodle/brush/brush_registry.h"
#include "doodle/brush/image_pipe_brush.h"
#include "doodle/brush/png_brush.h"

namespace tervyn {
namespace {

// Also assumed when a definition names no version, so such a definition is taken as it is.
constexpr int32_t kCurrentAdjustmentVersion = 2;

MaskGeneratorParams readMaskGenerator(const KisValueMap& settings) {
    MaskGeneratorParams mask;
    if (settings.empty()) return mask;
    mask.diameter = settings.floatValue("diameter", mask.diameter);
    if (settings.stringValue("type", "") == "rect") mask.shape = MaskGeneratorParams::Shape::Rectangle;
    // A missing fade is read as 0, whereas diameter, ratio, randomness and density keep the value
    // that the struct starts with. An empty map has returned before this and keeps the struct's
    // fade too.
    mask.fade = settings.floatValue("fade", 0);
    mask.ratio = settings.floatValue("ratio", mask.ratio);
    mask.randomness = settings.floatValue("randomness", mask.randomness);
    mask.density = settings.floatValue("density", mask.density);
    mask.effect = static_cast<BrushEffect>(settings.intValue("extraEffect", 0));

    const KisValueMap effect = settings.mapValue("extraEffectParams");
    // The effect has to be read before this, since it decides which key holds the colour. Any
    // effect other than Glow uses the outline's key.
    const char* colorKey = mask.effect == BrushEffect::Glow ? "glowCenterColor" : "outlineColor";
    // The colour passes through a signed integer without losing bits: 0xFF000000 is read as
    // -16777216 and cast back to the same pattern.
    mask.effectColor = static_cast<uint32_t>(effect.intValue(colorKey, static_cast<int32_t>(mask.effectColor)));
    mask.outlineSize = effect.floatValue("outlineSize", mask.outlineSize);
    return mask;
}

void readPlacement(KisBrush& brush, const KisValueMap& definition) {
    brush.setSpacing(definition.floatValue("spacing", KisBrush::kDefaultSpacing));
    brush.setAutoSpacing(definition.boolValue("useAutoSpacing", false), definition.floatValue("autoSpacingCoeff", 1));
    brush.setAngle(definition.floatValue("angle", 0));
}

IntrusivePtr<KisColorfulBrush> newFileBrush(const std::string& id, const KisValueMap& definition) {
    const std::string file = definition.stringValue("filename", "");
    if (id == "gbr_brush") return makeIntrusive<KisGbrBrush>(file);
    if (id == "gih_brush") return makeIntrusive<KisImagePipeBrush>(file);
    if (id != "png_brush") return nullptr;
    auto brush = makeIntrusive<KisPngBrush>(file);
    brush->setCellGrid(parsePipeParameters(definition.stringValue("parasite", "")));
    return brush;
}

// Values are converted only if the version is old and the key "AutoAdjustMidPoint" is absent; its
// mere presence, even as false, marks them as current.
void readAdjustment(KisColorfulBrush& brush, const KisValueMap& definition) {
    constexpr int kNeutral = KisColorfulBrush::kNeutralMidPoint;
    auto midPoint = static_cast<uint8_t>(definition.intValue("AdjustmentMidPoint", kNeutral));
    float brightness = definition.floatValue("BrightnessAdjustment", 0);
    float contrast = definition.floatValue("ContrastAdjustment", 0);
    // Older definitions hold half the strength, and a negative contrast on another scale.
    if (definition.intValue("AdjustmentVersion", kCurrentAdjustmentVersion) < kCurrentAdjustmentVersion &&
        !definition.contains("AutoAdjustMidPoint")) {
        // Doubles the distance from neutral: 10 above it becomes 20 above it. The sum is done in
        // int, so results below 0 or above 255 reach the clamp instead of wrapping around.
        midPoint = static_cast<uint8_t>(std::clamp(2 * midPoint - kNeutral, 0, UINT8_MAX));
        brightness *= 2;
        contrast *= 2;
        // A stored contrast of -1 is doubled to -2 and becomes 1 / 3 - 1, about -0.67. However low
        // the stored value, the result does not drop below -1.
        if (contrast < 0) contrast = 1 / (1 - contrast) - 1;
    }
    brush.setAdjustmentMidPoint(midPoint);
    brush.setBrightnessAdjustment(brightness);
    brush.setContrastAdjustment(contrast);
    brush.setAutoAdjustMidPoint(definition.boolValue("AutoAdjustMidPoint", false));
}

// "preserveLightness" takes precedence: once it is present, "brushApplication" is ignored, even if
// the former is 0.
BrushApplication readApplication(const KisValueMap& definition, bool hasColor) {
    const bool namesLightness = definition.contains("preserveLightness");
    if (namesLightness && definition.intValue("preserveLightness", 0) == 1) return BrushApplication::LightnessMap;
    if (!namesLightness && definition.contains("brushApplication")) {
        return static_cast<BrushApplication>(definition.intValue("brushApplication", 0));
    }
    // The default depends on the form of the definition. With "preserveLightness" at 0 and no
    // "ColorAsMask" the brush is a mask; with neither key, a coloured brush is a stamp.
    const bool colorAsMask = definition.intValue("ColorAsMask", namesLightness) == 1;
    return hasColor && !colorAsMask ? BrushApplication::Stamp : BrushApplication::Mask;
}

}  // namespace

BrushPtr KisAutoBrushFactory::makeBrush(const KisValueMap& definition, CoreResourceInterface*) const {
    const BrushPtr brush = makeIntrusive<KisAutoBrush>(readMaskGenerator(definition.mapValue("MaskGenerator")));
    readPlacement(*brush, definition);
    return brush;
}

BrushPtr KisPredefinedBrushFactory::makeBrush(const KisValueMap& definition, CoreResourceInterface* resources) const {
    const IntrusivePtr<KisColorfulBrush> brush = newFileBrush(id_, definition);
    if (!brush || !resources || !brush->loadFile(*resources)) return brush;

    readPlacement(*brush, definition);
    brush->setScale(definition.floatValue("scale", 1));
    readAdjustment(*brush, definition);
    // The fade is read only along with a path; without the key the brush keeps what it has for
    // both.
    if (definition.contains("distMaskPath")) {
        brush->setDistanceMaskPath(definition.stringValue("distMaskPath", ""));
        brush->setDistanceMaskFade(definition.floatValue("diskMaskFade", 1));
    }
    // hasColor() is asked after loadFile, as the answer may depend on the image.
    brush->setBrushApplication(readApplication(definition, brush->hasColor()));
    brush->setRevertMask(definition.boolValue("revertMask", brush->revertMask()));
    return brush;
}

}  // namespace tervyn
