// Colour filters that look at one pixel at a time are steps of the general display program, not programs of their
// own: any number of them cost one draw, together with colour conversion and placement. GL thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "effects/filter_program.h"

namespace tervyn {

// One colour step with its inputs for the frame being drawn.
struct ColorStep {
    struct Uniform {
        std::string_view name;
        int width;  // components of one element
        std::vector<float> values;
        bool operator==(const Uniform&) const = default;
    };
    struct Table {
        std::string_view sampler;
        std::shared_ptr<const GlTexture> texture;
        GLenum target = GL_TEXTURE_2D;
        bool operator==(const Table&) const = default;
    };

    std::string_view function;  // `vec3 function(vec3 color, vec2 uv)`, on straight colours
    std::string_view source;    // the GLSL that defines it
    std::vector<Uniform> uniforms;
    std::vector<Table> tables;

    bool operator==(const ColorStep&) const = default;
};

// Whether a filter kind can be a step: both LUTs, and every adjustment but sharpness, which reads its neighbours.
// Grain's pattern follows the draw's texture coordinates, so it changes when that draw turns or clips its source.
bool isColorStep(VideoFilterType kind);

// Colour steps in the order they apply. Between two steps the colour is clamped and rounded as a target would store
// it, and alpha is left alone, so a chain gives the pixels that a pass for each step would.
class ColorChain {
public:
    // Appends what the first node of `kind` in `list` does at the frame time; each kind at most once. 1, or 0 when
    // there is no such node or it changes nothing, or an error code when a lookup image is missing. It may change the
    // current program and texture bindings, but not the frame buffer.
    int32_t append(OpenglCtx& ctx, const FilterNode* list, VideoFilterType kind);

    bool empty() const { return steps_.empty(); }
    void clear() { steps_.clear(); }
    // The same steps with the same inputs.
    bool operator==(const ColorChain&) const = default;

    // Equal for two chains exactly when their `source()` is.
    std::string signature() const;
    // GLSL that defines `vec3 applyColorChain(vec3 color, vec2 uv)`.
    std::string source() const;
    bool needsGlsl3() const;
    // Sets the uniforms of the current program, and binds lookup tables from texture unit `firstUnit` on.
    void feed(FilterProgram& program, int firstUnit) const;

private:
    std::vector<ColorStep> steps_;
};

}  // namespace tervyn
