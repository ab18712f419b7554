/*
 * Prepares and issues the draw of one style's quads from one atlas page. `program` copies the
 * quads into the context's scratch, trims them and hands them to a shader program; the caller sets
 * the uniforms of its pass, and `run` adds those of the overlay and the distance field and draws.
 * `overlayTexture` numbers the atlas's quads, so it has to come before `program` copies them.
 */
#include "text/passes/pass_context.h"

#include <algorithm>
#include <cmath>

#include "text/renderer/sdf_renderer.h"
#include "text/unit_interval.h"

namespace tervyn {
namespace {

// At a full width of 1, a threshold of 0.5 would fall to 0.5 * (1 - 1) = 0; this factor stops it
// at 0.01.
constexpr float kWidestOutline = 0.98f;
constexpr float kSoftestShadow = 0.5f;

constexpr float kEdgeDistance = 0.5f;
// Texels beyond the lowest visible distance that filtering and the soft edge still reach.
constexpr float kSoftEdgeTexels = 2.5f;

// Moves two vertices towards each other by `inset` in texture units, without moving the picture between them.
void drawTogether(V3F_C4B_T2F& a, V3F_C4B_T2F& b, float inset) {
    const Vec2 span = b.texCoord - a.texCoord;
    const float share = inset / span.length();
    const Vec2 step = Vec2{b.position.x - a.position.x, b.position.y - a.position.y} * share;
    a.texCoord += span * share;
    b.texCoord -= span * share;
    a.position = {a.position.x + step.x, a.position.y + step.y, a.position.z};
    b.position = {b.position.x - step.x, b.position.y - step.y, b.position.z};
}

// Corners 0-1 and 2-3 are one pair of opposite edges, 0-2 and 1-3 the other, so each side loses
// `inset`.
void trim(V3F_C4B_T2F_Quad& quad, float inset) {
    drawTogether(quad[0], quad[1], inset);
    drawTogether(quad[2], quad[3], inset);
    drawTogether(quad[0], quad[2], inset);
    drawTogether(quad[1], quad[3], inset);
}

}  // namespace

GlyphProgram* StyleDraw::program(QuadProgramKind kind, uint32_t flags, float lowestVisible) const {
    GlyphProgram* program = context.renderer.getQuadProgram(kind, flags);
    if (!program) {
        return nullptr;
    }
    std::vector<V3F_C4B_T2F_Quad>& quads = context.scratch;
    quads.assign(atlas.quads().begin(), atlas.quads().end());
    if (distancePerTexel > 0) {
        // With 0.05 per texel and a lowest distance of 0.25, the reach is 0.25 / 0.05 + 2.5 = 7.5
        // texels, so a padding of 10 loses 2.5.
        const float reach = (kEdgeDistance - lowestVisible) / distancePerTexel + kSoftEdgeTexels;
        for (size_t i = 0; i < quads.size(); ++i) {
            if (const float unused = atlas.items()[i].padding - reach; unused > 0) {
                trim(quads[i], unused / static_cast<float>(atlas.getTexture()->getWidth()));
            }
        }
    }
    // The quads lie in the shared scratch, which the next `program` call overwrites, so a pass has
    // to run before another is prepared.
    program->setDrawData(context.blend, quads.data(), atlas.getIndices(), quads.size(), context.matrix);
    return program;
}

Texture2D* StyleDraw::overlayTexture(const TextDiffConfig& image) const {
    if (!image.valid()) {
        return nullptr;
    }
    atlas.fillOtherAttribute(image.allLetters);
    return context.renderer.getImageTexture(image.imagePath);
}

void StyleDraw::run(GlyphProgram& program, const TextDiffConfig& image, const Texture2D* overlay) const {
    if (overlay) {
        setUniformValue(program, "diffTexAlpha", image.alpha);
        setUniformValue(program, "diffTexScale", image.scale);
    }
    if (distancePerTexel > 0) {
        setUniformValue(program, "distanceSlope",
                        distancePerTexel * static_cast<float>(atlas.getTexture()->getWidth()));
    }
    program.processInputs({atlas.getTexture(), overlay});
}

ShadowGeometry ShadowGeometry::of(float radius, float distance, float degrees, float fontSize) {
    // An angle that is not finite counts as 0, or the offset would become NaN.
    const float radians = std::isfinite(degrees) ? degrees * kRadiansPerDegree : 0;
    return {clampToUnit(radius) * kSoftestShadow,
            Vec2{std::cos(radians), std::sin(radians)} * (clampToUnit(distance) * fontSize)};
}

void ShadowGeometry::applyTo(GlyphProgram& program) const {
    setUniformValue(program, "shadowSmooth", smoothing);
    setUniformValue(program, "shadowOffset", offset);
}

float usableOutlineWidth(float width) {
    return clampToUnit(width) * kWidestOutline;
}

}  // namespace tervyn
