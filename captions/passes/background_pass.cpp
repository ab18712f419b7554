/*
 * Draws the picture behind a caption in one of three ways. A picture with a stretch region goes
 * through the nine-slice program; otherwise the sticker animation that holds the frame time draws
 * it, and without one, or when that fails, the general program does. The three share one
 * PlacedPicture, worked out from the layout and the key-framed pose. The layout must have a
 * picture, as it is dereferenced unchecked.
 */
#include "captions/passes/background_pass.h"

#include <algorithm>

#include "captions/passes/sticker_animation.h"
#include "core/log.h"
#include "effects/general_program.h"
#include "tervyn_base/error_code.h"

namespace tervyn {
namespace {

// Text cannot be mirrored, so neither is the picture behind it.
PlacedPicture placePicture(const Caption& caption, const CaptionImage& image, Size size, const CaptionPose& pose) {
    // The pivot is counted from the rectangle's own corner, so the picture turns about its middle
    // wherever the caption lies.
    const Rect rect = pose.rectOf(size);
    const bool mirrors = caption.items.empty();
    return {.image = image,
            .rect = rect,
            .pose = {.angle = pose.angle,
                     .pivot = {rect.width / 2, rect.height / 2},
                     .flipX = mirrors && caption.param.bHorizontalMirror,
                     .flipY = mirrors && caption.param.bVerticalMirror},
            .opacity = std::clamp(pose.pictureOpacity, 0.0f, 1.0f)};
}

void logPlacement(const CaptionCanvas& canvas, const PlacedPicture& picture, const CaptionPose& pose) {
    const Rect& rect = picture.rect;
    // The centre is logged in fractions of the frame, the rectangle in its pixels.
    const Size center = inFractions({pose.center.x, pose.center.y}, canvas.frame);
    // Key frames move the centre itself, which leaves no offset.
    QZLogPrint(
        SdkLogLevel::Debug,
        "%s centerPoint(%.3f %.3f) rect(%.3f %.3f %.3f %.3f) scale:%.3f image(%d %d) offsetX:%.3f offsetY:%.3f\n",
        "RenderCaptionBackgroundImage", center.width, center.height, rect.x, rect.y, rect.right(), rect.bottom(),
        pose.scale, picture.image.size.width, picture.image.size.height, 0.0, 0.0);
}

int32_t drawPlainPicture(const CaptionCanvas& canvas, const PlacedPicture& picture) {
    const Texture& texture = picture.image.texture;
    const GeneralDraw draw{.source = {.texture = texture.id(), .size = texture.size()},
                           .matrix = canvas.projection().m,
                           .alpha = picture.opacity};
    if (const int32_t result = useGeneralProgram(canvas.ctx, draw); result < 0) return result;
    // Binding the target here, right before the draw, also covers the case where a sticker
    // animation failed halfway and left another target bound.
    canvas.resume();
    canvas.ctx.quad.draw(TransformQuad(picture.rect, {}, picture.pose));
    return kOk;
}

// `size` is the size without the pose's scale, while `picture.rect` is what gets drawn.
int32_t DrawStretchedBackground(const CaptionCanvas& canvas, const PlacedPicture& picture, Size size,
                                const Rect& region) {
    const ProgramInUse program = useBuiltinProgram(canvas.ctx, VFT_ID_NINE_SLICE);
    if (!program) return program.code;
    const Size input = sizeOf(picture.image.size);
    program->setMatrix("matViewProjection", canvas.projection().m);
    program->setTexture("inputImageTexture", 0, picture.image.texture.id());
    program->set("inputSize", input.width, input.height);
    program->set("outputSize", size.width, size.height);
    // The region is handed over as its left, top, right and bottom edges, in pixels of the
    // picture, to go with "inputSize".
    program->setVectors("borderArea", 4, std::array{region.x, region.y, region.right(), region.bottom()});
    // This program takes transparency, not opacity: an opacity of 0.75 is passed as 0.25.
    program->set("transparency", 1 - picture.opacity);
    canvas.resume();
    canvas.ctx.quad.draw(TransformQuad(picture.rect, {}, picture.pose));
    return kOk;
}

// Of several, the exit wins over the cycle, and both over the entrance.
std::optional<AnimationNode> activeAnimation(const Caption& caption, int64_t time) {
    const SlotNodes slots = UpdateCaptionAnimations(caption);
    // The first slot that holds the time is taken, so this order is the precedence. Both ends of a
    // node count as inside, so at the very moment where an entrance ends and a cycle starts, the
    // cycle is drawn.
    for (const auto slot : {QZ_ANIMATION_SLOT_OUT, QZ_ANIMATION_SLOT_CYCLE, QZ_ANIMATION_SLOT_IN}) {
        if (slots[slot] && slots[slot]->holds(time)) return slots[slot];
    }
    return std::nullopt;
}

}  // namespace

int32_t RenderCaptionBackgroundImage(const CaptionCanvas& canvas, const Caption& caption, const CaptionLayout& layout,
                                     const CaptionPose& pose) {
    // A size from the key frames applies only to a picture that does not stretch; a stretched one
    // keeps the size that was laid out around its text.
    const Size size = layout.stretchRegion ? layout.size : pose.size.value_or(layout.size);
    const PlacedPicture picture = placePicture(caption, *layout.picture, size, pose);
    logPlacement(canvas, picture, pose);
    if (layout.stretchRegion) return DrawStretchedBackground(canvas, picture, size, *layout.stretchRegion);

    const std::optional<AnimationNode> node = activeAnimation(caption, canvas.time());
    // A package that is broken leaves the plain picture.
    if (node && RenderStickerAnimation(canvas, picture, *node) >= 0) return kOk;
    return drawPlainPicture(canvas, picture);
}

}  // namespace tervyn
