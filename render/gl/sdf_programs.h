#pragma once

#include <memory>

#include "render/gl/quad_shader_program.h"

namespace tervyn {

enum class QuadProgramKind { Textured = 0, Sdf = 1, SdfEffect = 2, None = 3, SdfOutline = 4, SdfShadow = 5 };

// What the distance-field programs share: all six vertex attributes, and the overlay as an optional second input.
// Both put out straight alpha.
class SDFProgramBase : public QuadShaderProgramBase<V3F_C4B_T2F_Quad> {
protected:
    SDFProgramBase(std::string_view fragmentBody, std::string defines, bool hasOverlay);

private:
    void defineAttributes() final;
    void bindAttributeLocations(GLuint programId) final;
};

// Text in one colour, with an outline or as a shadow. The edge lies at the distance "scale".
class SDFQuadShaderProgram : public SDFProgramBase {
public:
    static constexpr uint32_t kOverlayTexture = 1;

    SDFQuadShaderProgram(QuadProgramKind kind, uint32_t flags);
};

// Text with up to three outlines, each layer in up to three colours. The edge lies at the distance 1 - "scale".
class SDFEffectQuadShaderProgram : public SDFProgramBase {
public:
    // The flags of the text layer.
    static constexpr uint32_t kColor2 = 1;
    static constexpr uint32_t kColor3 = 2;
    static constexpr uint32_t kGradient = 4;

    // Switches outline 1, 2 or 3 on, with its own choice of the three flags above.
    static constexpr uint32_t outlineFlags(int outline, uint32_t colorFlags = 0) {
        return (1 | colorFlags << 1) << (4 * outline - 1);
    }

    // Lays the overlay over the innermost 1 to 4 layers.
    static constexpr uint32_t overlayFlag(int level) { return 1u << (14 + level); }

    explicit SDFEffectQuadShaderProgram(uint32_t flags);
};

// A new program of the kind, not compiled yet; null for None.
std::unique_ptr<QuadShaderProgramBase<V3F_C4B_T2F_Quad>> createQuadProgram(QuadProgramKind kind, uint32_t flags);

}  // namespace tervyn
