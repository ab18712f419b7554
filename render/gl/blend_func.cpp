/*
 * Turns a blend description into GL state; disabling leaves the previously set factors in place.
 */
#include "render/gl/blend_func.h"

namespace tervyn {

void BlendFunc::apply() const {
    if (!isEnabled()) return glDisable(GL_BLEND);
    const BlendFactors forAlpha = alpha.value_or(BlendFactors{source, destination});
    glEnable(GL_BLEND);
    glBlendFuncSeparate(source, destination, forAlpha.source, forAlpha.destination);
}

}  // namespace tervyn
