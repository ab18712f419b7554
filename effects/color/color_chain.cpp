/*
 * Joins colour adjustments into one GLSL function, so that a single pass can run them all. append
 * collects steps in the order of its calls, source writes the function that applies them in that
 * order, and feed sets the uniforms and tables for a program built from it.
 */
#include "effects/color_chain.h"

#include <algorithm>

#include "effects/color/color_steps.h"
#include "effects/embedded.h"
#include "effects/filter_nodes.h"
#include "tervyn_base/error_code.h"

namespace tervyn {
namespace {

template <typename Test>
bool anyTable(const std::vector<ColorStep>& steps, Test test) {
    return std::ranges::any_of(steps, [&](const ColorStep& step) { return std::ranges::any_of(step.tables, test); });
}

}  // namespace

// The range test relies on the order of the enumerators: a kind added between these two counts as
// a colour step unless it is excluded here.
bool isColorStep(VideoFilterType kind) {
    const bool adjustment = kind >= VFT_ID_BRIGHT && kind <= VFT_ID_RGB_CURVE;
    return kind == VFT_ID_LUT_CUBE || kind == VFT_ID_LUT_IMAGE || (adjustment && kind != VFT_ID_SHARP);
}

int32_t ColorChain::append(OpenglCtx& ctx, const FilterNode* list, VideoFilterType kind) {
    const FilterNode* node = findFilterNode(list, kind);
    if (!node) return 0;
    std::vector<ColorStep> steps = colorStepsOf(ctx, *node);
    if (steps.empty()) return 0;
    // Checked before the move, so an error leaves the chain as it was and feed can use each
    // texture without a null test.
    if (anyTable(steps, [](const ColorStep::Table& table) { return !table.texture; })) return invalidError();
    std::ranges::move(steps, std::back_inserter(steps_));
    return kOk;
}

// The values of the settings do not appear, as they do not alter the source, but the order of the
// steps does.
std::string ColorChain::signature() const {
    std::string text;
    for (const ColorStep& step : steps_) text.append(step.function).push_back(' ');
    return text;
}

std::string ColorChain::source() const {
    std::string definitions(embedded::kColorCommon);
    std::string calls;
    for (const ColorStep& step : steps_) {
        definitions += step.source;
        calls += "    color = clamp(" + std::string(step.function) + "(asStored(color), uv), 0.0, 1.0);\n";
    }
    return definitions + "vec3 applyColorChain(vec3 color, vec2 uv) {\n" + calls + "    return color;\n}\n";
}

bool ColorChain::needsGlsl3() const {
    return anyTable(steps_, [](const ColorStep::Table& table) { return table.target == GL_TEXTURE_3D; });
}

void ColorChain::feed(FilterProgram& program, int firstUnit) const {
    int unit = firstUnit;
    for (const ColorStep& step : steps_) {
        for (const auto& uniform : step.uniforms) program.setVectors(uniform.name, uniform.width, uniform.values);
        for (const auto& table : step.tables)
            program.setTexture(table.sampler, unit++, table.texture->id(), table.target);
    }
}

}  // namespace tervyn
