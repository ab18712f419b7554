// How each setting becomes the inputs of its shader function. Whatever is the same for all pixels is worked out here.
#include "effects/color/color_steps.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "effects/color/curve_image.h"
#include "effects/color/lookup_textures.h"
#include "effects/embedded.h"
#include "effects/key_frames.h"
#include "platform/text.h"

namespace tervyn {
namespace {

using Steps = std::vector<ColorStep>;

// How the rows of a colour matrix move away from the identity for each unit of a setting.
struct MatrixSlopes {
    // For settings below 0. The setting keeps its sign, so a positive slope here lowers the entry.
    std::array<float, 9> negative;
    std::array<float, 9> positive;
};

constexpr MatrixSlopes kWhiteBalanceSlopes{{0.07f, 0.1f, 0.02f, -0.005f, -0.015f, 0.008f, -0.009f, -0.034f, -0.38f},
                                           {0.053f, 0.08f, 0.12f, -0.004f, -0.02f, 0.004f, -0.005f, -0.019f, -0.2f}};
constexpr MatrixSlopes kTintSlopes{{0.04f, 0.1f, 0, -0.005f, -0.043f, -0.003f, 0.002f, 0.01f, 0.1f},
                                   {0.043f, 0.095f, 0, -0.005f, -0.05f, -0.003f, 0.002f, 0.011f, 0.098f}};

// Modes run from 0 to 5, and the numbers in the image names from 1 to 6.
constexpr int32_t kToningModes = 6;

ColorStep::Uniform scalar(std::string_view name, float value) {
    return {name, 1, {value}};
}

ColorStep brightness(float value) {
    // Both halves reach 1 as the setting nears 0, so there is no jump. A setting of 0.5 gives 1 +
    // 5 * 0.4 * 0.5 = 2, and -0.4 gives 1 / (1 + 1) = 0.5 with an offset of 0.004. The divisor is
    // never below 1, as that half serves only settings of 0 or less.
    const float exponent = value > 0 ? 1 + 5 * 0.4f * value : 1 / (1 - 2.5f * value);
    const float offset = value > 0 ? 0 : -0.01f * value;
    return {"applyBrightness", embedded::kColorBrightness, {{"brightnessCurve", 2, {exponent, offset}}}};
}

ColorStep contrast(float value) {
    // Lowering and raising are different shader functions, so a setting that crosses 0 between
    // frames also changes the chain's signature. A setting of -1 gives a scale of 0.65.
    if (value < 0) {
        return {"applyLowerContrast", embedded::kColorLowerContrast, {scalar("contrastScale", 1 + 0.35f * value)}};
    }
    // A setting of 0.5 gives 1.24; the cap takes effect from about 2.08.
    const float scale = std::min(1 + 0.48f * value, 2.0f);
    return {"applyRaiseContrast", embedded::kColorRaiseContrast, {scalar("contrastScale", scale)}};
}

ColorStep saturation(float value) {
    return {"applySaturation", embedded::kColorSaturation, {scalar("saturationScale", value)}};
}

std::vector<float> matrixRows(const MatrixSlopes& slopes, float value) {
    std::vector<float> rows{1, 0, 0, 0, 1, 0, 0, 0, 1};
    // Each entry is that of the identity plus slope times setting. For white balance, -1 takes the
    // first entry to 1 - 0.07 = 0.93 and the last to 1 + 0.38 = 1.38, while +1 gives 1.053 and
    // 0.8.
    for (size_t i = 0; i < rows.size(); ++i) rows[i] += (value < 0 ? slopes.negative : slopes.positive)[i] * value;
    return rows;
}

ColorStep whiteBalance(float value) {
    return {"applyWhiteBalance",
            embedded::kColorWhiteBalance,
            {{"whiteBalanceRows", 3, matrixRows(kWhiteBalanceSlopes, value)}}};
}

ColorStep tint(float value) {
    return {"applyTint", embedded::kColorTint, {{"tintRows", 3, matrixRows(kTintSlopes, value)}}};
}

// The setting is in hundredths: 50 gives 0.5. At -100 the factor would be -1 and the divisor 0, so
// it stops at -0.99, which leaves a divisor of 0.01.
ColorStep shadow(float value) {
    // The shader divides by the factor plus one.
    return {"applyShadow", embedded::kColorShadow, {scalar("shadowFactor", std::max(value / 100, -0.99f))}};
}

ColorStep grain(float value) {
    return {"applyGrain", embedded::kColorGrain, {scalar("graininessFactor", value / 100)}};
}

// The sign picks the table and the magnitude its weight: -0.5 takes the "min" image with a mix of
// 0.35.
ColorStep highlight(OpenglCtx& ctx, float value) {
    const char* image = value < 0 ? "shader/image/highlight_min.png" : "shader/image/highlight_max.png";
    return {"applyHighlight",
            embedded::kColorHighlight,
            {scalar("highlightMix", 0.7f * std::abs(value))},
            {{"highlightTable", resourceTexture(ctx, image, "QZHighLightFilterRender")}}};
}

ColorStep lightSensation(OpenglCtx& ctx, float value) {
    const char* image = value < 0 ? "shader/image/lightSensation_min.png" : "shader/image/lightSensation_max.png";
    return {"applyLightSensation",
            embedded::kColorLightSensation,
            {scalar("lightSensationMix", std::abs(value))},
            {{"lightSensationTable", resourceTexture(ctx, image, "QZLightSensationFilterRender")}}};
}

ColorStep fade(OpenglCtx& ctx, float value) {
    return {"applyFade",
            embedded::kColorFade,
            {scalar("fadeFactor", value / 100)},
            {{"fadeCurve", resourceTexture(ctx, "shader/fade/fade.png", "QZFadeFilterRender")}}};
}

Steps adjustment(OpenglCtx& ctx, const FilterNode& node) {
    const float value = QZInterpolateKeyFrameParam(ctx, &node);
    // Saturation is neutral at 1 and the other kinds at 0. The comparison is exact, so a value
    // merely close to neutral still goes on to the switch. An empty list adds nothing to the
    // shader.
    if (value == (node.kind == VFT_ID_SATURATION ? 1 : 0)) return {};
    switch (node.kind) {
        case VFT_ID_BRIGHT: return {brightness(value)};
        case VFT_ID_CONTRAST: return {contrast(value)};
        case VFT_ID_SATURATION: return {saturation(value)};
        case VFT_ID_WHITE_BALANCE: return {whiteBalance(value)};
        case VFT_ID_TINT: return {tint(value)};
        case VFT_ID_SHADOW: return {shadow(value)};
        case VFT_ID_GRAININESS: return {grain(value)};
        case VFT_ID_HIGHLIGHT: return {highlight(ctx, value)};
        case VFT_ID_LIGHT_SENSATION: return {lightSensation(ctx, value)};
        // Fade works in one direction only, so a setting below 0 makes no step.
        case VFT_ID_FADE: return value > 0 ? Steps{fade(ctx, value)} : Steps{};
        default: return {};  // Vignette and exposure have no render.
    }
}

// A value that is no number would poison every pixel.
float finiteOrZero(float value) {
    return std::isfinite(value) ? value : 0;
}

Steps hsl(const QZHsl* bands) {
    if (!bands) return {};
    // Bands hold fractions and the uniforms carry hundredths: 0.25 goes out as 25.
    const auto percent = [](std::string_view name, QZHslBand band) {
        return ColorStep::Uniform{
            name,
            3,
            {finiteOrZero(band.hue * 100), finiteOrZero(band.saturation * 100), finiteOrZero(band.lightness * 100)}};
    };
    return {
        {"applyHsl",
         embedded::kColorHsl,
         {percent("Hue_Red", bands->red), percent("Hue_Orange", bands->orange), percent("Hue_Yellow", bands->yellow),
          percent("Hue_Green", bands->green), percent("Hue_Blue", bands->blue), percent("Hue_Purple", bands->purple),
          percent("Hue_Magenta", bands->magenta), percent("Hue_Cyan", bands->cyan)}}};
}

// False for a mode outside the images and for a strength that is 0, infinite or NaN, so toning
// neither asks for an image beyond the range nor passes on a strength that is no number.
bool tones(int32_t mode, float strength) {
    return mode >= 0 && mode < kToningModes && finiteOrZero(strength) != 0;
}

SharedTexture toningTexture(OpenglCtx& ctx, const char* range, int32_t mode) {
    const std::string image = formatText("shader/toning/opengl-%s-%d.png", range, mode + 1);
    return resourceTexture(ctx, image, "QZHighLightShadowFilterRender");
}

// Each half is judged by itself, so there are none, one or two steps. Shadows come first, and the
// light step works on their result.
Steps toning(OpenglCtx& ctx, const QZHighLightShadow* block) {
    Steps steps;
    if (block && tones(block->shadowMode, block->shadowStrength)) {
        steps.push_back({"applyToningShadow",
                         embedded::kColorToningShadow,
                         {scalar("tingeSptShadowAlpha", block->shadowStrength)},
                         {{"texture_Shadow", toningTexture(ctx, "shadow", block->shadowMode)}}});
    }
    if (block && tones(block->lightMode, block->lightStrength)) {
        steps.push_back({"applyToningLight",
                         embedded::kColorToningLight,
                         {scalar("tingeSptLightAlpha", block->lightStrength)},
                         {{"texture_Light", toningTexture(ctx, "highlight", block->lightMode)}}});
    }
    return steps;
}

Steps curves(OpenglCtx& ctx, const CurveData* data) {
    // One curve with points is enough for the step. All four tables are then asked for, and a
    // channel with fewer than two points gets the straight line from curveTexture.
    if (!data || data->red.count + data->green.count + data->blue.count + data->luma.count == 0) return {};
    return {{.function = "applyCurves",
             .source = embedded::kColorCurves,
             .tables = {{"lutR", curveTexture(ctx, data->red)},
                        {"lutG", curveTexture(ctx, data->green)},
                        {"lutB", curveTexture(ctx, data->blue)},
                        {"lutY", curveTexture(ctx, data->luma)}}}};
}

Steps lut(OpenglCtx& ctx, const FilterNode& node) {
    const auto* data = nodeData<LutData>(&node);
    if (!data || finiteOrZero(data->intensity) == 0) return {};
    // The table is gone when the media dropped its LUT while this frame was on its way.
    const SharedTexture texture = lutTexture(ctx, data->table);
    // Giving no step lets the frame go on without the LUT; a step without its texture would make
    // ColorChain::append return an error.
    if (!texture) return {};
    if (node.kind == VFT_ID_LUT_CUBE) {
        // ColorChain::needsGlsl3 looks for this 3D target, and feed passes it on when it sets the
        // table.
        return {{"applyCube",
                 embedded::kColorCube,
                 {scalar("colorAdjustStrength", data->intensity)},
                 {{"uLutTexture", texture, GL_TEXTURE_3D}}}};
    }
    return {{"applyLookupImage",
             embedded::kColorLookupImage,
             {scalar("lookupImageMix", data->intensity)},
             {{"lookupImage", texture}}}};
}

}  // namespace

// The helpers for HSL, toning, curves and LUTs take a null block as nothing to do. Kinds without a
// case here go by a single number, interpolated for the frame.
std::vector<ColorStep> colorStepsOf(OpenglCtx& ctx, const FilterNode& node) {
    switch (node.kind) {
        case VFT_ID_HSL: return hsl(nodeData<QZHsl>(&node));
        case VFT_ID_HIGHLIGHT_SHADOW: return toning(ctx, nodeData<QZHighLightShadow>(&node));
        case VFT_ID_RGB_CURVE: return curves(ctx, nodeData<CurveData>(&node));
        case VFT_ID_LUT_CUBE:
        case VFT_ID_LUT_IMAGE: return lut(ctx, node);
        default: return adjustment(ctx, node);
    }
}

}  // namespace tervyn
