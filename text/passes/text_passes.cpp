/*
 * Draws colour glyphs, text, outlines and shadows for one `StyleDraw`. The distance-field passes
 * gather their values in a `Paint`, and `paint` turns it into a program, its uniforms and a draw.
 * Text, outline and shadow then call `drawKaraoke`, which goes through `paint` again with the same
 * kind of program and the karaoke colours, so it lands on top of the plain draw. Colour glyphs
 * take the textured program instead and have no karaoke draw.
 */
#include "text/passes/text_passes.h"

#include "text/renderer/sdf_renderer.h"
#include "text/style/label_text_style_impl.h"

namespace tervyn {
namespace {

// The distance at which a glyph's edge is drawn: lower is thicker.
constexpr float kRegularThreshold = 0.5f;
constexpr float kBoldThreshold = 0.47f;
// The share of a typical glyph quad that is padding, on each side.
constexpr float kPaddingShare = 1.0f / 7;

// The values of one draw of the plain distance-field program. Each kind of program reads those it has.
struct Paint {
    Color4B text;
    Color4B outline;
    Color4B shadow;
    float outlineWidth = 0;
    ShadowGeometry shadowGeometry;
    bool karaoke = false;
    TextDiffConfig image;
};

void paint(const StyleDraw& draw, QuadProgramKind kind, const Paint& values) {
    // Comes before the program, because it numbers the quads that `program` copies and its result
    // decides the program's flag.
    const Texture2D* overlay = draw.overlayTexture(values.image);
    const float threshold = draw.style.fontDesc().bold ? kBoldThreshold : kRegularThreshold;
    // An outline and a soft shadow both reach further into the padding: a threshold of 0.5 with an
    // outline of 0.4 and a smoothing of 0.1 gives 0.5 * 0.6 - 0.1 = 0.2.
    const float lowestVisible = threshold * (1 - values.outlineWidth) - values.shadowGeometry.smoothing;
    GlyphProgram* program = draw.program(kind, overlay ? SDFQuadShaderProgram::kOverlayTexture : 0, lowestVisible);
    if (!program) {
        return;
    }
    setUniformValue(*program, "scale", threshold);
    setUniformValue(*program, "kokEnabled", values.karaoke ? 1 : 0);
    // The wider the outline, the less of the padding stays empty: a width of 0.3 leaves 0.7 / 7 =
    // 0.1 of the quad on each side.
    setUniformValue(*program, "kokPadFactor", values.karaoke ? (1 - values.outlineWidth) * kPaddingShare : 0.0f);
    // The colours bypass `setUniformValue`, so a kind of program that lacks one of them logs no
    // warning.
    program->setUniform("textColor", Color4BToColor4F(values.text));
    program->setUniform("outlineColor", Color4BToColor4F(values.outline));
    program->setUniform("shadowColor", Color4BToColor4F(values.shadow));
    if (kind != QuadProgramKind::Sdf) {
        setUniformValue(*program, "outlineWidth", values.outlineWidth);
    }
    if (kind == QuadProgramKind::SdfShadow) {
        values.shadowGeometry.applyTo(*program);
    }
    draw.run(*program, values.image, overlay);
}

// A karaoke style that forces its geometry also brings the shadow and outline that the text lacks.
void drawForcedKaraokeLayers(const StyleDraw& draw) {
    const TextBaseConfig* karaoke = draw.context.karaoke;
    if (!karaoke || !karaoke->forceOverride) {
        return;
    }
    // The zero width and empty geometry are placeholders, since `drawKaraoke` replaces both when
    // the style forces its own. The shadow goes before the outline, which then covers it.
    if (!draw.style.isShadowEnabled() && karaoke->shadowColor != Color4B{}) {
        drawKaraoke(draw, QuadProgramKind::SdfShadow, 0, {}, draw.style.fontDesc().size);
    }
    if (!draw.style.isOutlineEnabled() && karaoke->outlineColor != Color4B{}) {
        drawKaraoke(draw, QuadProgramKind::SdfOutline, 0);
    }
}

}  // namespace

void drawColorGlyphs(const StyleDraw& draw) {
    GlyphProgram* program = draw.program(QuadProgramKind::Textured, 0, 0);
    if (!program) {
        return;
    }
    // The pictures are premultiplied, so their opacity goes into the vertices instead of the blend factor.
    BlendFunc blend = draw.context.blend;
    // White at an opacity of 128 becomes (128, 128, 128, 128). Only the scratch copy changes, so
    // the atlas's quads keep their colours for later draws. With another source factor, blend and
    // vertices stay as they are.
    if (blend.source == GL_SRC_ALPHA) {
        blend.source = GL_ONE;
        for (V3F_C4B_T2F_Quad& quad : draw.context.scratch) {
            for (V3F_C4B_T2F& vertex : quad) {
                const auto [r, g, b, a] = vertex.color;
                vertex.color = {modulateChannel(r, a), modulateChannel(g, a), modulateChannel(b, a), a};
            }
        }
    }
    program->setBlendFunc(blend);
    draw.run(*program);
}

void drawText(const StyleDraw& draw) {
    // Drawn first, so that the forced shadow and outline lie beneath the text.
    drawForcedKaraokeLayers(draw);
    paint(draw, QuadProgramKind::Sdf, {.text = draw.style.color()});
    // This kind is sent no outline width, but the value still counts in `paint`, for
    // `kokPadFactor` and for how far the quads are trimmed.
    drawKaraoke(draw, QuadProgramKind::Sdf, draw.style.outlineWidth());
}

void drawOutline(const StyleDraw& draw, Color4B color, float width) {
    const float usable = usableOutlineWidth(width);
    paint(draw, QuadProgramKind::SdfOutline, {.text = draw.style.color(), .outline = color, .outlineWidth = usable});
    drawKaraoke(draw, QuadProgramKind::SdfOutline, usable);
}

void drawShadow(const StyleDraw& draw, const FontShadow& shadow) {
    const float fontSize = draw.style.fontDesc().size;
    // The shadow is cast by the outlined shape, so it needs the outline's width too.
    const float width = usableOutlineWidth(draw.style.outlineWidth());
    const ShadowGeometry geometry = ShadowGeometry::of(shadow, fontSize);
    paint(draw, QuadProgramKind::SdfShadow,
          {.shadow = shadow.color, .outlineWidth = width, .shadowGeometry = geometry});
    drawKaraoke(draw, QuadProgramKind::SdfShadow, width, geometry, fontSize);
}

void drawKaraoke(const StyleDraw& draw, QuadProgramKind kind, float outlineWidth, ShadowGeometry shadow,
                 float fontSize) {
    const TextBaseConfig* config = draw.context.karaoke;
    if (!config) {
        return;
    }
    if (config->forceOverride) {
        outlineWidth = usableOutlineWidth(config->outlineSize);
        shadow = ShadowGeometry::of(config->shadowRadius, config->shadowDistance, config->shadowAngle, fontSize);
    }
    paint(draw, kind,
          {.text = config->color,
           .outline = config->outlineColor,
           .shadow = config->shadowColor,
           .outlineWidth = outlineWidth,
           .shadowGeometry = shadow,
           .karaoke = true,
           .image = kind == QuadProgramKind::SdfShadow ? TextDiffConfig{} : config->diff});
}

}  // namespace tervyn
