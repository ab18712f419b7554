/*
 * Implements the outline, shadow and effect parts of a text style, each of which compares, hashes
 * and draws itself. The owning style reaches them through the base class, and each draw passes the
 * stored settings on to the drawing functions. The effect can also take over the shadow pass,
 * which handlesPass announces and draw carries out.
 */
#include "text/style/sub_styles.h"

#include "render/base/float_compare.h"
#include "text/passes/effect_passes.h"
#include "text/passes/text_passes.h"
#include "text/style/style_hash.h"

namespace tervyn {

bool OutlineTextStyleConfig::equals(const LabelSubTextStyleBase& other) const {
    // Casting to a pointer yields null for another kind of sub-style, which makes the two unequal
    // instead of throwing.
    const auto* outline = dynamic_cast<const OutlineTextStyleConfig*>(&other);
    return outline && enabled == outline->enabled && color == outline->color && visuallyEqual(width, outline->width);
}

uint32_t OutlineTextStyleConfig::hash() const {
    // 0 tells LabelTextStyleImpl::hash to leave a disabled outline out.
    return enabled ? StyleHash().add(color, width).value() : 0;
}

void OutlineTextStyleConfig::draw(const StyleDraw& draw, RenderPass) const {
    drawOutline(draw, color, width);
}

bool ShadowTextStyleConfig::equals(const LabelSubTextStyleBase& other) const {
    const auto* config = dynamic_cast<const ShadowTextStyleConfig*>(&other);
    return config && shadow == config->shadow;
}

uint32_t ShadowTextStyleConfig::hash() const {
    return shadow.enabled ? StyleHash().add(shadow).value() : 0;
}

void ShadowTextStyleConfig::draw(const StyleDraw& draw, RenderPass) const {
    drawShadow(draw, shadow);
}

bool EffectTextStyleConfig::equals(const LabelSubTextStyleBase& other) const {
    const auto* effect = dynamic_cast<const EffectTextStyleConfig*>(&other);
    return effect && description == effect->description;
}

uint32_t EffectTextStyleConfig::hash() const {
    return enabled ? StyleHash().add(description).value() : 0;
}

void EffectTextStyleConfig::draw(const StyleDraw& draw, RenderPass pass) const {
    // One effect config serves two passes: the Effect pass draws the fill, and the Shadow pass
    // draws the description's shadows.
    if (pass != RenderPass::Shadow) {
        drawEffectFill(draw, description);
    } else if (handlesPass(SubStyleKind::Shadow)) {
        drawEffectShadows(draw, description);
    }
}

bool EffectTextStyleConfig::handlesPass(SubStyleKind kind) const {
    return kind == SubStyleKind::Shadow && enabled && description.shadow.enabled;
}

}  // namespace tervyn
