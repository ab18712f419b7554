/*
 * Clears a target once, then stacks elements on it. Whatever hands out the target for drawing goes
 * through touch, which ends the blank state for good, even if the drawing then fails.
 */
#include "pipeline/canvas.h"

#include <optional>

#include "effects/filter_nodes.h"
#include "pipeline/effect_chain.h"
#include "pipeline/element_renderer.h"
#include "pipeline/tree_renderer.h"
#include "render/context/opengl_ctx.h"
#include "tervyn_base/error_code.h"

namespace tervyn {
namespace {

using Color = std::array<float, 4>;

std::optional<Color> sceneBackgroundOf(const FrameElement* element) {
    if (!element) return std::nullopt;
    const auto* color = findFilterData<QZColor>(element->filters, VFT_ID_SCENE_BACKGROUND);
    if (!color) return std::nullopt;
    return Color{color->red, color->green, color->blue, color->alpha};
}

}  // namespace

Canvas::Canvas(OpenglCtx& ctx, const FrameBufferNode& target, const FrameElement* first, const Color& background)
    : ctx_(ctx), target_(target), first_(first) {
    const Color color = sceneBackgroundOf(first).value_or(background);
    target.clear(color[0], color[1], color[2], color[3]);
    // All four parts must be zero: opaque black, {0, 0, 0, 1}, is not blank, since replacing it
    // would differ from drawing over it.
    blank_ = color == Color{};
}

const FrameBufferNode& Canvas::touch() {
    blank_ = false;
    return target_;
}

int32_t Canvas::draw(const FrameElement& element) {
    // Set anew for each element, so that the background of the first does not linger in the
    // context for those above it.
    ctx_.elementBackground = sceneBackgroundOf(&element == first_ ? first_ : nullptr).value_or(Color{});
    if (element.trees) {
        RenderNodeTree(ctx_, element.trees, touch());  // An overlay that cannot be drawn is left out.
        return kOk;
    }
    if (element.kind == ElementKind::MainPicture) return applyEffectLayer(ctx_, element, touch());
    return drawNormalElement(ctx_, element, keyFramedPlacement(ctx_, element), touch());
}

}  // namespace tervyn
