/*
 * Wraps GL state changes that are easy to get out of order: clipping, clearing, filtering, copying
 * and flipped drawing. ClipScope saves the scissor state and puts it back at the end of its scope.
 * The other functions leave their changes in place, so callers go on with the bindings and filters
 * these set.
 */
#include "doodle/canvas_gl.h"

#include "doodle/brush/brush_math.h"
#include "render/gl/gl_error.h"

namespace tervyn {
namespace {

constexpr float kFarthestEdge = 1 << 15;

GLint toEdge(float coordinate) {
    // Limited while still a float, because casting a float outside GLint's range is undefined.
    return static_cast<GLint>(brush_math::limit(coordinate, 0, kFarthestEdge));
}

void setClipping(bool clipping) {
    clipping ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
}

}  // namespace

ClipScope::ClipScope(const std::optional<Rect>& area) : wasClipping_(glIsEnabled(GL_SCISSOR_TEST)) {
    glGetIntegerv(GL_SCISSOR_BOX, previousBox_.data());
    setClipping(area.has_value());
    if (!area) return;
    const GLint left = toEdge(area->x);
    const GLint top = toEdge(area->y);
    // Left and top round down, right and bottom round up, so partly covered pixels count. Edges at
    // 2.5 and 5.5 become 2 and 6, a width of 4. GL rejects a negative size and would keep the old
    // box, hence the floor of 0.
    glScissor(left, top, std::max(toEdge(std::ceil(area->right())) - left, 0),
              std::max(toEdge(std::ceil(area->bottom())) - top, 0));
}

ClipScope::~ClipScope() {
    setClipping(wasClipping_);
    // The box is state apart from the enable flag, so it is restored even if clipping was off.
    glScissor(previousBox_[0], previousBox_[1], previousBox_[2], previousBox_[3]);
}

void clearTarget(Color4B color) {
    const Color4F fractions = Color4BToColor4F(color);
    glClearColor(fractions.r, fractions.g, fractions.b, fractions.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

bool beginDrawingInto(Texture2D& texture) {
    if (!texture.focusFrameBuffer()) return false;
    clearTarget();
    return true;
}

void setSmoothSampling(Texture2D& texture, bool smooth) {
    for (const GLenum filter : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER}) {
        texture.setTextureParameter(filter, smooth ? GL_LINEAR : GL_NEAREST);
    }
}

bool copyPixels(Texture2D& from, Texture2D& to) {
    if (!from.focusFrameBuffer() || !to.focusFrameBuffer()) return false;
    const int width = to.getWidth();
    const int height = to.getHeight();
    // `to` was focused last and stays the draw target; just the read side goes back to `from`. An
    // enabled scissor test limits the blit too.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from.getFboId());
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, to.getFboId());
    return drainGlErrors("Canvas Copy");
}

bool drawUpright(ShaderProgram& program, const ShaderProgram::Inputs& inputs) {
    TargetParams target = program.targetParams().value_or(TargetParams{});
    // The other target parameters are kept, so a rectangle set beforehand still applies.
    target.flipY = true;
    program.setTargetTransform(target);
    return program.processInputs(inputs);
}

}  // namespace tervyn
