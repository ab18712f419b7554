/*
 * Runs a filter's program over a target, either over all of it or over one region after the input
 * has been copied there. Both ways end in drawQuad, which derives the quad's position from its
 * texture coordinates, so a partial quad lands where its pixels came from. The input must not be
 * the target's own texture, because GL leaves reading a texture while drawing into it undefined.
 */
#include "effects/renders/pass.h"

#include <algorithm>
#include <cmath>

namespace tervyn {
namespace {

// Lets a bare texture be the source of a blit.
struct TextureReader {
    GlFramebuffer frameBuffer = GlFramebuffer::create();
};

void copyTexture(OpenglCtx& ctx, GLuint texture, const FrameBufferNode& target) {
    target.bind();
    // A bind to GL_FRAMEBUFFER sets the read binding too, so the reader is bound after the target.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, ctx.state<TextureReader>().frameBuffer.id());
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glBlitFramebuffer(0, 0, target.width, target.height, 0, 0, target.width, target.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    // GL keeps a deleted texture's storage while a frame buffer that is not bound still holds it,
    // so the shared reader lets go here.
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
}

// The whole pixels, as fractions of a side of `length`, that hold everything between two fractions.
std::pair<float, float> pixelsCovering(float first, float second, int length) {
    // On a side of 100, the fractions 0.299 and 0.101 give 0.1 and 0.3: their order does not
    // matter, and edges beyond the picture are cut to it.
    const auto pixels = static_cast<float>(length);
    const auto onPicture = [&](float edge) { return std::fmin(std::fmax(edge, 0.0f), pixels) / pixels; };
    return {onPicture(std::floor(std::min(first, second) * pixels)),
            onPicture(std::ceil(std::max(first, second) * pixels))};
}

void drawQuad(OpenglCtx& ctx, FilterProgram& program, const FrameBufferNode& target, const QuadCorners& coordinates) {
    QuadCorners positions;
    std::ranges::transform(coordinates, positions.begin(), [](float coordinate) { return 2 * coordinate - 1; });
    program.setMatrix("matViewProjection", kPassProjection);
    blendOff();
    target.bind();
    ctx.quad.draw(positions, coordinates);
}

}  // namespace

int32_t drawPass(OpenglCtx& ctx, FilterProgram& program, const FrameBufferNode& target) {
    drawQuad(ctx, program, target, kFullQuadCoordinates);
    return kOk;
}

int32_t drawRegionPass(OpenglCtx& ctx, FilterProgram& program, GLuint input, const QZRect& region,
                       const FrameBufferNode& target) {
    const auto [left, right] = pixelsCovering(region.left, region.right, target.width);
    const auto [top, bottom] = pixelsCovering(region.top, region.bottom, target.height);
    // The copy has to come first, since it covers the whole target and the quad then replaces its
    // part.
    copyTexture(ctx, input, target);
    drawQuad(ctx, program, target, {left, top, right, top, left, bottom, right, bottom});
    return kOk;
}

void setQuadCorners(FilterProgram& program, const QZRect& rect) {
    program.set("pointLT", rect.left, rect.top);
    program.set("pointRT", rect.right, rect.top);
    program.set("pointRB", rect.right, rect.bottom);
    program.set("pointLB", rect.left, rect.bottom);
}

}  // namespace tervyn
