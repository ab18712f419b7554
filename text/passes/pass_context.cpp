#include "text/passes/pass_context.h"

#include <algorithm>
#include <cmath>

#include "text/renderer/sdf_renderer.h"
#include "text/unit_interval.h"

namespace tervyn {
namespace {

constexpr float kWidestOutline = 0.98f;
constexpr float kSoftestShadow = 0.5f;

}  // namespace

GlyphProgram* StyleDraw::program(QuadProgramKind kind, uint32_t flags) const {
    GlyphProgram* program = context.renderer.getQuadProgram(kind, flags);
    if (program) {
        program->setDrawData(context.blend, atlas.quads().data(), atlas.getIndices(), atlas.quadCount(),
                             context.matrix);
    }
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
        program.setUniform("diffTexAlpha", image.alpha);
        program.setUniform("diffTexScale", image.scale);
    }
    program.processInputs({atlas.getTexture(), overlay});
}

ShadowGeometry ShadowGeometry::of(float radius, float distance, float degrees, float fontSize) {
    const float radians = std::isfinite(degrees) ? degrees * kRadiansPerDegree : 0;
    return {clampToUnit(radius) * kSoftestShadow,
            Vec2{std::cos(radians), std::sin(radians)} * (clampToUnit(distance) * fontSize)};
}

void ShadowGeometry::applyTo(GlyphProgram& program) const {
    program.setUniform("shadowSmooth", smoothing);
    program.setUniform("shadowOffset", offset);
}

float usableOutlineWidth(float width) {
    return clampToUnit(width) * kWidestOutline;
}

}  // namespace tervyn
