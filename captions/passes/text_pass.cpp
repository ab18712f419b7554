#include "captions/passes/text_pass.h"

#include <algorithm>
#include <cmath>

#include "captions/passes/animation_draw.h"
#include "captions/passes/text_scripts.h"
#include "core/numeric.h"
#include "effects/general_program.h"
#include "tervyn_base/error_code.h"
#include "text/label/label_skia.h"

namespace tervyn {
namespace {

constexpr int32_t kNoMaskTarget = errorCodeAt(1889, ErrorKind::Invalid);
constexpr int32_t kNoMergeTarget = errorCodeAt(1995, ErrorKind::Invalid);

// What lies below stays only where the drawn picture is opaque.
void blendAsMask() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_ZERO, GL_SRC_ALPHA);
}

const FrameBufferNode* drawAside(const CaptionCanvas& canvas, const CaptionRender& render, PixelSize size,
                                 const Mat4& projection) {
    const FrameBufferNode* scratch =
        apiOpenGLEnsureFrameBuffer(canvas.ctx, CaptionCanvas::kScratchTarget, size.width, size.height);
    if (!scratch) return nullptr;
    scratch->clear();
    render.drawLabel(projection);
    canvas.resume();
    return scratch;
}

// The label alone, upright and with a margin of one pixel, in a target about as fine as it will be shown.
const FrameBufferNode* drawUnplaced(const CaptionCanvas& canvas, const CaptionRender& render, Size shown) {
    // The label keeps its place, because its glyphs are built for its scale.
    Mat4 unplace = render.labelTransform();
    if (!unplace.inverse()) return nullptr;
    const Rect& rect = render.textRect();
    const Mat4 projection = Mat4::orthographic(rect.width + 2, rect.height + 2) * Mat4::translation(1, 1) * unplace;
    const auto side = [&](float length) {
        return std::clamp(truncated<int>(std::abs(length) * canvas.zoom()), 1,
                          std::max(canvas.target.width, canvas.target.height));
    };
    return drawAside(canvas, render, {side(shown.width), side(shown.height)}, projection);
}

// With a margin of one pixel, and scaled about `pivot`.
Rect scaledQuad(const Rect& rect, Vec2 pivot, float scale) {
    const Vec2 corner = pivot + (rect.origin() - Vec2{1, 1} - pivot) * scale;
    return {corner.x, corner.y, (rect.width + 2) * scale, (rect.height + 2) * scale};
}

int32_t RenderTextAnimationPass(const CaptionCanvas& canvas, const TextAnimation& animation,
                                const FrameBufferNode& text, const Rect& quad, const QuadPose& pose = {}) {
    const double length = animation.node.seconds();
    const double progress = length > 0 ? std::clamp(animation.node.secondsAt(canvas.time()) / length, 0.0, 1.0) : 0;
    return drawThroughAnimation(canvas, *animation.program, text.texture, quad, pose, progress);
}

// A merged label is one picture, which the animation's program draws. As a mask, that picture fills the frame.
int32_t drawMergedText(const CaptionCanvas& canvas, const TextAnimation& animation, const CaptionRender& render,
                       const CaptionPose& pose, bool isMask) {
    const Rect quad = scaledQuad(isMask ? canvas.bounds() : render.textRect(), render.pivot(), pose.scale);
    const FrameBufferNode* merged = drawUnplaced(canvas, render, quad.size());
    if (!merged) return kNoMergeTarget;
    if (isMask) blendAsMask();
    return RenderTextAnimationPass(canvas, animation, *merged, quad,
                                   {.angle = pose.angle, .pivot = render.pivot() - quad.origin()});
}

// The label is in its place on the mask, which is therefore neither scaled nor turned.
int32_t drawMask(const CaptionCanvas& canvas, const CaptionRender& render,
                 const std::optional<TextAnimation>& animation) {
    const FrameBufferNode* mask = drawAside(canvas, render, canvas.target.size(), canvas.projection());
    if (!mask) return kNoMaskTarget;
    blendAsMask();
    return animation ? RenderTextAnimationPass(canvas, *animation, *mask, canvas.bounds())
                     : QZDrawTexture(canvas.ctx, mask->texture, mask->width, mask->height);
}

int32_t RenderCaptionItemText(const CaptionCanvas& canvas, const CaptionItem& item, const CaptionRender& render,
                              const TextAnimations& animations, const CaptionPose& pose) {
    const bool isMask = item.param.bMask == 1;
    if (animations.merged) return drawMergedText(canvas, *animations.compositor, render, pose, isMask);
    if (isMask) return drawMask(canvas, render, animations.compositor);
    canvas.resume();
    render.drawLabel(canvas.projection());
    return kOk;
}

int32_t drawSprites(const CaptionCanvas& canvas, const CaptionRender& render, const TextAnimations& animations,
                    PassSide side) {
    for (const TextAnimation& animation : animations.running) {
        if (animation.sprites.empty()) continue;
        const Mat4 toClipSpace = canvas.projection() * render.labelTransform();
        const int32_t result = RenderCaptionOtherPasses(canvas, animation.node, animation.sprites, toClipSpace, side);
        if (result < 0) return result;
    }
    return kOk;
}

}  // namespace

int32_t drawCaptionItem(const CaptionCanvas& canvas, const CaptionItem& item, CaptionRender& render,
                        const TextPlace& place, const CaptionPose& pose) {
    render.initLabel(item, place, pose);
    const TextAnimations animations = animateLabel(canvas, item, render);
    // A sprite that cannot be drawn does not take the text with it.
    const int32_t below = drawSprites(canvas, render, animations, PassSide::BelowText);
    const int32_t text = animations.hideText ? kOk : RenderCaptionItemText(canvas, item, render, animations, pose);
    const int32_t above = drawSprites(canvas, render, animations, PassSide::AboveText);
    return std::min({below, text, above});
}

}  // namespace tervyn
