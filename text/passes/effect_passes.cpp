/*
 * Draws a text effect by gathering the colours, strokes, image and shadow of each draw into a
 * `Layers`, then choosing a variant of the effect program to match and setting its uniforms.
 * Shadows and fill meet in drawLayers, which draws nothing when it gets no program. A karaoke
 * style can add a further draw after the plain one, either of the same layers with some colours
 * replaced or, when it forces its override, through drawKaraoke. With the shadow enabled,
 * drawEffectFill leaves the background texture to drawEffectShadows, which therefore has to run
 * first.
 */
#include "text/passes/effect_passes.h"

#include <algorithm>
#include <optional>
#include <span>

#include "text/passes/text_passes.h"
#include "text/passes/texture_fill.h"
#include "text/style/label_text_style_impl.h"

namespace tervyn {
namespace {

using EffectProgram = SDFEffectQuadShaderProgram;

// In this program a higher value is thicker.
constexpr float kRegularWeight = 0.5f;
constexpr float kBoldWeight = 0.53f;
constexpr size_t kMaxStrokes = 3;
constexpr float kThinnestStroke = 0.001f;

// What one draw of the effect program shows: of the text itself or of one of its shadows.
struct Layers {
    // Held by reference, as is the image, so a `Layers` must not outlive the effect or shadow it
    // was made from.
    const TextGradient& fill;
    std::span<const TextGradient> strokes;
    const TextDiffConfig& image;
    ShadowGeometry shadow;
};

// The uniform names of one layer's ramp.
struct RampNames {
    std::string colorPrefix;
    std::string angle;
    std::string colorFactor;
    std::string controlFactor;
};

float widestOf(std::span<const TextGradient> strokes) {
    float widest = 0;
    for (const TextGradient& stroke : strokes) {
        widest = std::max(widest, stroke.width);
    }
    return widest;
}

// The program keeps its uniforms between labels, so a stroke without a width or a colour must not be switched on.
std::vector<const TextGradient*> visibleStrokes(std::span<const TextGradient> strokes) {
    std::vector<const TextGradient*> visible;
    // The cut to three comes before the filter: of four strokes with an invisible second one, the
    // first and third are drawn and the fourth is not. Those kept close ranks, so the third
    // becomes number 2 in both the flags and the uniform names.
    for (const TextGradient& stroke : strokes.first(std::min(strokes.size(), kMaxStrokes))) {
        if (stroke.width > kThinnestStroke && !stroke.stops.empty()) {
            visible.push_back(&stroke);
        }
    }
    return visible;
}

uint32_t rampFlags(const TextGradient& ramp) {
    const bool smooth = ramp.mode == TextGradientMode::Gradient;
    // In a gradient every other stop is a midway colour, so the third real colour needs a fourth
    // stop, while in bands it is simply the third. Three stops thus give two colours as a gradient
    // and three as bands.
    return (ramp.stops.size() >= 2 ? EffectProgram::kColor2 : 0) |
           (ramp.stops.size() >= (smooth ? 4 : 3) ? EffectProgram::kColor3 : 0) |
           (smooth ? EffectProgram::kGradient : 0);
}

// A gradient has five stops at most: three colours with a midway colour between each two. Bands have three.
void setRamp(GlyphProgram& program, const RampNames& names, const TextGradient& ramp, Color4B firstColor) {
    program.setUniform(names.colorPrefix + "1", Color4BToColor4F(firstColor));
    const size_t count = ramp.stops.size();
    if (count < 2) {
        return;
    }
    // Missing stops repeat the last one: in a gradient of two, indices 2, 3 and 4 all read stop 1,
    // so no colour below keeps its value from an earlier label.
    const auto stop = [&](size_t index) { return ramp.stops[std::min(index, count - 1)]; };
    const auto setColor = [&](const char* suffix, size_t index) {
        program.setUniform(names.colorPrefix + suffix, Color4BToColor4F(stop(index).color));
    };
    const auto setVector = [&](const std::string& name, float x, float y, float z = 0) {
        program.setUniform(name, std::array{x, y, z, 0.0f});
    };
    const Vec3 angle = ramp.angleVector.z != 0 ? ramp.angleVector : TextGradient::kTopToBottom;
    setVector(names.angle, angle.x, angle.y, angle.z);
    if (ramp.mode == TextGradientMode::Gradient) {
        setColor("1to2", 1);
        setColor("2", 2);
        setColor("2to3", 3);
        setColor("3", 4);
        setVector(names.colorFactor, stop(0).position, stop(2).position, stop(4).position);
        setVector(names.controlFactor, stop(1).position, stop(3).position);
    } else {
        setColor("2", 1);
        setColor("3", 2);
        // Bands send only two positions; the third stop gives just its colour.
        setVector(names.controlFactor, stop(0).position, stop(1).position);
    }
}

// With `karaoke`, the first colours of the fill and of the first stroke are those of the karaoke style.
GlyphProgram* setupEffectProgram(const StyleDraw& draw, const Layers& layers, bool hasOverlay,
                                 const TextBaseConfig* karaoke) {
    const std::vector<const TextGradient*> strokes = visibleStrokes(layers.strokes);
    uint32_t flags = rampFlags(layers.fill) | (hasOverlay ? EffectProgram::overlayFlag(1) : 0);
    for (int number = 1; const TextGradient* stroke : strokes) {
        flags |= EffectProgram::outlineFlags(number++, rampFlags(*stroke));
    }
    const float weight = draw.style.fontDesc().bold ? kBoldWeight : kRegularWeight;
    // Strokes and smoothing reach beyond the glyph's edge and so lower the threshold. Regular
    // weight alone gives 1 - 0.5 = 0.5; a usable stroke width of 0.4 takes off half of itself,
    // leaving 0.3.
    const float lowestVisible = 1 - weight - usableOutlineWidth(widestOf(layers.strokes)) / 2 - layers.shadow.smoothing;
    GlyphProgram* program = draw.program(QuadProgramKind::SdfEffect, flags, lowestVisible);
    if (!program) {
        return nullptr;
    }
    setUniformValue(*program, "scale", weight);
    setUniformValue(*program, "kokEnabled", karaoke ? 1 : 0);
    setUniformValue(*program, "kokPadFactor", widestOf(layers.strokes));
    layers.shadow.applyTo(*program);

    const Color4B fillColor = layers.fill.stops.empty() ? draw.style.color() : layers.fill.stops.front().color;
    setRamp(*program, {"textColor", "angleVec", "colorFactor", "ctlFactor"}, layers.fill,
            karaoke ? karaoke->color : fillColor);
    for (int number = 1; const TextGradient* stroke : strokes) {
        const std::string name = "outline" + std::to_string(number++);
        // The test is against the first stroke of the layers, not the first visible one: if that
        // stroke was filtered out, no other takes the karaoke outline colour.
        const bool recolored = karaoke && stroke == &layers.strokes.front();
        setUniformValue(*program, name + "Width", usableOutlineWidth(stroke->width) / 2);
        setRamp(*program, {name + "Color", name + "AngleVec", name + "ColorFactor", name + "CtlFactor"}, *stroke,
                recolored ? karaoke->outlineColor : stroke->stops.front().color);
    }
    return program;
}

void drawLayers(const StyleDraw& draw, const Layers& layers, const TextBaseConfig* karaoke = nullptr) {
    const Texture2D* overlay = draw.overlayTexture(layers.image);
    if (GlyphProgram* program = setupEffectProgram(draw, layers, overlay != nullptr, karaoke)) {
        draw.run(*program, layers.image, overlay);
    }
}

// `strokeWidth` reaches only the forced karaoke draw, where zero selects the kind without an
// outline; the other draws take their strokes from `layers`.
void fillPass(const StyleDraw& draw, const Layers& layers, float strokeWidth) {
    drawLayers(draw, layers);
    const TextBaseConfig* karaoke = draw.context.karaoke;
    if (!karaoke || (karaoke->color == Color4B{} && karaoke->outlineColor == Color4B{})) {
        return;
    }
    if (karaoke->forceOverride) {
        drawKaraoke(draw, strokeWidth != 0 ? QuadProgramKind::SdfOutline : QuadProgramKind::Sdf, strokeWidth);
    } else {
        drawLayers(draw, layers, karaoke);
    }
}

void shadowPass(const StyleDraw& draw, const TextEffectShadow& shadow, const TextBaseConfig* karaoke) {
    const ShadowGeometry geometry = ShadowGeometry::of(shadow, draw.style.fontDesc().size);
    drawLayers(draw, {shadow.fill, shadow.strokes, shadow.diffConfig, geometry}, karaoke);
}

void shadowChainPass(const StyleDraw& draw, const TextEffectShadow& first, const TextBaseConfig* karaoke) {
    for (const TextEffectShadow* shadow = &first; shadow; shadow = shadow->next.get()) {
        shadowPass(draw, *shadow, karaoke);
    }
}

}  // namespace

void drawEffectShadows(const StyleDraw& draw, const TextStyleDesc& effect) {
    textureFill(draw, effect);
    shadowChainPass(draw, effect.shadow, nullptr);
    const TextBaseConfig* karaoke = draw.context.karaoke;
    // Only the karaoke shadow colour is looked at here, while fillPass looks only at the other
    // two, so a style can affect one and not the other.
    if (!karaoke || karaoke->shadowColor == Color4B{}) {
        return;
    }
    if (karaoke->forceOverride) {
        drawKaraoke(draw, QuadProgramKind::SdfShadow, widestOf(effect.strokes));
    } else {
        // The whole chain is walked a second time, so the karaoke shadows come after all the plain
        // ones.
        shadowChainPass(draw, effect.shadow, karaoke);
    }
}

void drawEffectFill(const StyleDraw& draw, const TextStyleDesc& effect) {
    if (!effect.shadow.enabled) {
        textureFill(draw, effect);
    }
    fillPass(draw, {effect.fill, effect.strokes, effect.diffConfig}, 0);
    // Each letter's strokes have covered part of the letter before it.
    if (const float widest = widestOf(effect.strokes); widest > 0) {
        fillPass(draw, {effect.fill, {}, effect.diffConfig}, widest);
    }
}

}  // namespace tervyn
