/*
 * Draws a caption's picture under the control of an animation package's script. The script is run
 * up to the current time first, and what it leaves in the pass's callback then chooses the way of
 * drawing: writing with a pen on top, or one draw through the package's program. The writing
 * subject is in scope during both the script and the drawing. Steps that may bind another target
 * are followed by a resume of the canvas before anything is drawn to it.
 */
#include "captions/passes/sticker_animation.h"

#include <cmath>

#include "core/numeric.h"
#include "effects/general_program.h"
#include "effects/package/effect_pass.h"
#include "effects/package/other_passes.h"
#include "effects/package/shader_param_callback.h"
#include "effects/package/writing_reveal.h"
#include "platform/upright_image.h"
#include "script/normal_filter.h"
#include "script/transform_ctrl.h"
#include "tervyn_base/error_code.h"

namespace tervyn {
namespace {

// Names a picture's traced outline in the renderer's cache.
int32_t imageKey(std::string_view path) {
    uint32_t hash = 0;
    // Unsigned arithmetic wraps on long paths, and the cast gives the same key whether char is
    // signed or not. "ab" gives 97 * 31 + 98 = 3105.
    for (const char byte : path) hash = hash * 31 + (static_cast<uint8_t>(byte) & 0x7FU);
    return static_cast<int32_t>(hash);
}

// Null when the file is no longer the picture that is drawn.
const uint8_t* readPixels(const CaptionImage& image, std::optional<Image>& storage) {
    storage = readUprightImageFile(image.path);
    if (!storage || PixelSize{storage->width, storage->height} != image.size) return nullptr;
    premultiplyAlpha(*storage);
    // The pointer leads into `storage`, so the caller has to keep that alive and unchanged while
    // the pixels are in use.
    return storage->pixels.data();
}

// Seconds since the start or, as for the cycle of a media, the number of periods since then.
double scriptTime(const AnimationNode& node, int64_t time) {
    const double period = node.cycleSeconds;
    // Zero means that there is no cycle, and must not reach the division below.
    if (period == 0) return node.secondsAt(time);
    const double periods = node.secondsAt(time) / period;
    return periods > period ? std::fmod(periods, period) : periods;
}

void runScript(const CaptionCanvas& canvas, EffectPass& pass, const PlacedPicture& picture, const AnimationNode& node,
               float time) {
    const Size imageSize = sizeOf(picture.image.size);
    // Cleared for every run, so that a package without other passes does not see values left by an
    // earlier one.
    pass.callback->frame = {};
    if (node.package->hasOther) {
        pass.callback->frame = {
            .time = time, .progress = time, .resolution = {imageSize.width, imageSize.height}, .intensity = 1};
    }
    qjs::TransformCtrl& script = *pass.controller;
    script.setScreenSize(canvas.bounds().width, canvas.bounds().height);
    script.setTextureRect(picture.rect.x, picture.rect.y, picture.rect.width, picture.rect.height);
    script.start(pass.callback.get());
    // A cycle takes precedence over the whole length: a cycle of 1.5 in an animation of 6 seconds
    // gives 1.5, and no cycle gives 6.
    script.setDuration(node.cycleSeconds > 0 ? node.cycleSeconds : static_cast<float>(node.seconds()));
    script.seek(time);
}

// A package knows nothing of the caption's opacity, so it is given a picture that has it already.
GLuint fadedTexture(const CaptionCanvas& canvas, const PlacedPicture& picture) {
    const Texture& texture = picture.image.texture;
    if (picture.opacity == 1) return texture.id();
    const auto [width, height] = texture.size();
    const FrameBufferNode* faded = apiOpenGLEnsureFrameBuffer(canvas.ctx, CaptionCanvas::kScratchTarget, width, height);
    // Without a scratch target the picture is still drawn, but at full opacity.
    if (!faded) return texture.id();
    faded->bind();
    // With blending off the picture replaces what the scratch target held, so no clear is needed.
    // The texture returned holds this picture only until the scratch target is drawn to again.
    blendOff();
    QZDrawTexture(canvas.ctx, texture.id(), width, height, false, picture.opacity);
    return faded->texture;
}

int32_t RenderStickerWritingAnimation(const CaptionCanvas& canvas, const PlacedPicture& picture,
                                      const AnimationNode& node, const EffectPass& pass,
                                      const WritingSubject& subject) {
    // The opacity is applied here, so this way takes the picture's own texture and not a faded
    // copy. An opacity of 0.5 and a script's alpha of 0.4 give 0.2; an alpha that is not set
    // counts as 1.
    const float alpha = picture.opacity * uniformValueOr(pass.uniforms, qjs::kDefaultFilterName, "alpha", 1);
    canvas.resume();
    // The matrix that comes back also places the pen's sprites, which keeps them aligned with the
    // writing.
    const Mat4 toClipSpace = pass.callback->writing()->draw(subject, picture.image.texture.id(), alpha, canvas.frame);

    const FilterNode pen = node.filterNode(VFT_ID_ANIMATION_OTHER);
    // The writing is already drawn at this point, so a pen that cannot be used leaves it in place
    // and still counts as success.
    if (!useFilterProgram(canvas.ctx, pen)) return kOk;
    canvas.resume();
    renderFilterSprites(canvas.ctx, pen, pass.uniforms, toClipSpace, true);
    return kOk;
}

}  // namespace

int32_t RenderStickerAnimation(const CaptionCanvas& canvas, const PlacedPicture& picture, const AnimationNode& node) {
    const ProgramInUse program = node.load(canvas.ctx);
    if (!program) return program.code;
    EffectPass& pass = *program->pass;
    if (!pass.controller) return 0;

    // Declared before the subject, whose lambda fills it by reference. The file is read only if
    // that lambda is called.
    std::optional<Image> pixels;
    const WritingSubject subject{.renderer = canvas.labels,
                                 .rect = picture.rect,
                                 .rotation = truncated<int32_t>(picture.pose.angle),
                                 .flipX = picture.pose.flipX,
                                 .flipY = picture.pose.flipY,
                                 .key = imageKey(picture.image.path),
                                 .imageSize = picture.image.size,
                                 .pixels = [&] { return readPixels(picture.image, pixels); }};
    const QZShaderParamCallBack::WritingScope scope(*pass.callback, subject);
    const auto time = static_cast<float>(scriptTime(node, canvas.time()));
    runScript(canvas, pass, picture, node, time);
    // Can be asked only after the script has run, since it is the script that requests writing.
    if (node.package->hasOther && pass.callback->writing()) {
        return RenderStickerWritingAnimation(canvas, picture, node, pass, subject);
    }
    const GLuint texture = fadedTexture(canvas, picture);
    // Has to follow fadedTexture, which may have left the scratch target bound and blending off.
    canvas.resume();
    return drawThroughAnimation(canvas, *program, texture, picture.rect, picture.pose, time);
}

}  // namespace tervyn
