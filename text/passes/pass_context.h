#pragma once

#include <string>
#include <vector>

#include "render/base/log_print.h"
#include "render/base/mat4.h"
#include "render/base/text_style_records.h"
#include "render/gl/sdf_programs.h"
#include "text/passes/label_texture_atlas.h"

namespace tervyn {

class LabelTextStyleImpl;
class SDFRenderer;

using GlyphProgram = QuadShaderProgramBase<V3F_C4B_T2F_Quad>;

// What the passes of one label draw share.
struct PassContext {
    SDFRenderer& renderer;
    Mat4 matrix;  // From label space to clip space.
    BlendFunc blend;
    const TextBaseConfig* karaoke = nullptr;  // Null while karaoke is off.
    bool vertical = false;
    float labelScale = 1;
    size_t nextTextureCell = 0;
    std::vector<V3F_C4B_T2F_Quad> scratch;  // The quads of the pass being drawn.
};

// The quads that one style draws from one atlas page.
struct StyleDraw {
    PassContext& context;
    const LabelTextStyleImpl& style;
    LabelTextureAtlas& atlas;
    float distancePerTexel = 0;  // Of their fields. One style has one size, so they all have the same.

    // The program, given a copy of these quads in the context's scratch; null when it cannot be built. Padding whose
    // distances all lie below `lowestVisible` is cut off, which spares a software renderer about half of its pixels.
    GlyphProgram* program(QuadProgramKind kind, uint32_t flags, float lowestVisible) const;
    // The texture of an overlay image, with the quads numbered for it; null without one or when it cannot be read.
    Texture2D* overlayTexture(const TextDiffConfig& image) const;
    // Draws the quads. `overlay` is what `overlayTexture` gave for `image`.
    void run(GlyphProgram& program, const TextDiffConfig& image = {}, const Texture2D* overlay = nullptr) const;
};

// A shadow as the programs take it.
struct ShadowGeometry {
    float smoothing = 0;
    Vec2 offset;

    static ShadowGeometry of(float radius, float distance, float degrees, float fontSize);
    static ShadowGeometry of(const FontShadow& shadow, float fontSize) {
        return of(shadow.radius, shadow.distance, shadow.angle, fontSize);
    }
    void applyTo(GlyphProgram& program) const;
};

// Sets a uniform that the program must have; one that cannot be set is logged, and the draw goes on.
template <typename Value>
void setUniformValue(GlyphProgram& program, const std::string& name, const Value& value) {
    if (!program.setUniform(name, value)) {
        LogPrint(Severity::Warning, kLogTag, "setUniformValue name: %s failed.", name.c_str());
    }
}

// An outline width as the programs take it: just short of the field's whole reach at most.
float usableOutlineWidth(float width);

}  // namespace tervyn
