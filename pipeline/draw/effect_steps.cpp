/*
 * Turns filter nodes into changes to the chain's `WorkingPicture`. A step that draws goes through
 * `replaceWith`, which flattens the picture, hands it to a render as input and makes the returned
 * target the new picture. Colour steps may instead be appended to the picture's `colors()`, to
 * share a pass. Because flattening comes first, a step with a pass of its own works on the outcome
 * of the colour steps before it, which keeps the order of the chain.
 */
#include "pipeline/draw/effect_steps.h"

#include <algorithm>
#include <cstring>

#include "doodle/doodle_mosaic.h"
#include "effects/animation_render.h"
#include "effects/configured_effect_render.h"
#include "effects/key_frames.h"
#include "platform/units.h"
#include "render/context/opengl_ctx.h"

namespace tervyn {
namespace {

// Null for vignette and exposure, which have no render.
FilterRender* adjustmentRender(VideoFilterType kind) {
    switch (kind) {
        case VFT_ID_BRIGHT: return QZBrightnessFilterRender;
        case VFT_ID_CONTRAST: return QZContrastFilterRender;
        case VFT_ID_SATURATION: return QZSaturationFilterRender;
        case VFT_ID_SHARP: return QZSharpFilterRender;
        case VFT_ID_WHITE_BALANCE: return QZWhiteBalanceFilterRender;
        case VFT_ID_TINT: return QZTintFilterRender;
        case VFT_ID_SHADOW: return QZShadowFilterRender;
        case VFT_ID_GRAININESS: return QZGraininessFilterRender;
        case VFT_ID_HIGHLIGHT: return QZHighLightFilterRender;
        case VFT_ID_LIGHT_SENSATION: return QZLightSensationFilterRender;
        case VFT_ID_FADE: return QZFadeFilterRender;
        case VFT_ID_HSL: return QZHSLFilterRender;
        case VFT_ID_HIGHLIGHT_SHADOW: return QZHighLightShadowFilterRender;
        case VFT_ID_RGB_CURVE: return QZRGBCurveFilterRender;
        default: return nullptr;
    }
}

// Grain depends on where a pixel lies in the upright, clipped picture, which only a pass of its own knows.
bool canFuse(const EffectChain& chain, VideoFilterType kind) {
    return chain.ctx.fusesPasses && isColorStep(kind) && kind != VFT_ID_GRAININESS;
}

int32_t applyColorFilter(const EffectChain& chain, VideoFilterType kind, FilterRender* render) {
    if (!canFuse(chain, kind)) return chain.renderInto(kind, render);
    return chain.picture.colors().append(chain.ctx, chain.element.filters, kind);
}

// Node times are floats, so the frame time is rounded as they were.
float frameSeconds(const OpenglCtx& ctx) {
    return static_cast<float>(ctx.frameSeconds());
}

const FilterNode* findActiveAnimation(const EffectChain& chain, VideoFilterType kind) {
    const float now = frameSeconds(chain.ctx);
    // Several nodes of one kind may follow each other in the list; the first whose window holds
    // the frame time wins. Both ends count, so an animation from 1 to 2 s is still active at
    // exactly 2 s.
    const FilterNode* node = chain.find(kind);
    while (node && !(node->startTime <= now && now <= node->endTime)) node = findFilterNode(node->next, kind);
    return node;
}

template <typename RegionRender>
int32_t applyRegions(const EffectChain& chain, VideoFilterType kind, RegionRender render) {
    const auto isActive = [&](const FilterNode* node) {
        const auto* region = nodeData<RegionData>(node);
        return region && region->window.holds(chain.ctx.frameTime);
    };
    // Searched before `replaceWith`, so a frame with no active region does not cause a flatten. A
    // node without data counts as inactive, and `render` receives the first active node rather
    // than the first in the list.
    const FilterNode* node = chain.find(kind);
    while (node && !isActive(node)) node = findFilterNode(node->next, kind);
    if (!node) return 0;
    return chain.replaceWith([&](const FrameBufferNode& input, int32_t& code) {
        return render(chain.ctx, input.texture, input.width, input.height, node, code);
    });
}

// Tells the pictures that one animation script serves apart.
int32_t sourceKey(const FrameElement& element) {
    // Unsigned, since the hash wraps for long paths and signed overflow is undefined. `c & 127`
    // gives the same value whether `char` is signed or not, and `strnlen` copes with a path that
    // fills its array without a terminator. "ab" gives 97 * 31 + 98 = 3105.
    uint32_t hash = 0;
    for (const char c : std::string_view(element.path, strnlen(element.path, sizeof element.path))) {
        hash = hash * 31 + (c & 127);
    }
    return static_cast<int32_t>(hash);
}

// An animation with an "other" part, which draws over what the script's element drew.
const FrameBufferNode* animateWithOtherPart(const EffectChain& chain, const FrameBufferNode& input,
                                            const FilterNode& animation, const FilterNode& other,
                                            const FrameBufferNode& target, int32_t& code) {
    const AnimationResult result =
        QZAniamtionFilterRender2(chain.ctx, input, animation, target, sourceKey(chain.element));
    code = result.code;
    if (code < 0) return nullptr;
    // The second part uses the result of the first and draws into the same target, so the order is
    // fixed; without uniforms the first part alone is the picture.
    if (result.uniforms) QZAniamtionOtherFilterRender(chain.ctx, other, result, target);
    return &target;
}

bool actsOnWholePicture(const FilterNode* node) {
    const auto* effect = nodeData<SpecialEffectData>(node);
    return effect && effect->wholePicture == 1;
}

int32_t renderSpecialEffect(const EffectChain& chain, const FilterNode& node, float progress,
                            std::optional<int64_t> duration = {}) {
    return chain.replaceWith([&](const FrameBufferNode& input, int32_t& code) {
        const FrameBufferNode* result =
            apiOpenGLRenderMultipleShader(chain.ctx, input, nullptr, &node, progress, duration);
        // Null is this render's one sign of failure. Without a code here, `replaceWith` would
        // return 0 and the failure would look like nothing to do.
        if (!result) code = invalidError();
        return result;
    });
}

int32_t ApplySpecialEffect(const EffectChain& chain, const FilterNode& node) {
    const float now = frameSeconds(chain.ctx);
    // The end is excluded, unlike for animations, so back-to-back effects do not both run on the
    // frame where they meet. It also keeps an empty window from reaching the division below. From
    // 2 to 6 s, a frame at 3 s gives a quarter of `kPercent`.
    if (!(node.startTime <= now && now < node.endTime)) return 0;
    return renderSpecialEffect(chain, node, (now - node.startTime) / (node.endTime - node.startTime) * kPercent);
}

// The topmost media of the normal scene.
bool isMainPicture(const FrameElement& element) {
    // The list runs from the bottom up, so the topmost normal-scene element is the one whose
    // successor is not in a normal scene. With nothing above it the answer is false, and there
    // would be no effects above to run anyway.
    const FrameElement* next = element.next;
    return findFilterNode(element.filters, VFT_ID_NORMAL_SCENE) && next && next->filters &&
           !findFilterNode(next->filters, VFT_ID_NORMAL_SCENE);
}

}  // namespace

const FilterNode* EffectChain::find(VideoFilterType kind) const {
    return findFilterNode(element.filters, kind);
}

int32_t EffectChain::renderInto(VideoFilterType kind, FilterRender* render) const {
    if (!find(kind)) return 0;
    return replaceWith([&](const FrameBufferNode& input, int32_t& code) {
        const FrameBufferNode* target = pingPongTarget(ctx, input.width, input.height, input.texture);
        code =
            target ? render(ctx, input.texture, input.width, input.height, element.filters, *target) : invalidError();
        // The target becomes the new picture just for a positive code. 0 gives null, so
        // `replaceWith` returns 0 and the picture stays; a negative code is passed on as the
        // error.
        return code > 0 ? target : nullptr;
    });
}

int32_t ApplyChromaKeyFilter(const EffectChain& chain) {
    return chain.renderInto(VFT_ID_CHROMA_KEY, RenderTwoColorFilterPass);
}

int32_t ApplyAdjustmentFilter(const EffectChain& chain, VideoFilterType kind) {
    FilterRender* render = adjustmentRender(kind);
    return render ? applyColorFilter(chain, kind, render) : 0;
}

// A mask also fails while the frame time lies outside its key frames, and that must not cost the later effects.
int32_t ApplyMaskFilter(const EffectChain& chain) {
    return std::max(chain.renderInto(VFT_ID_MASK, apiOpenGLRenderMediaMask), 0);
}

int32_t ApplyBlurFilter(const EffectChain& chain) {
    // Tested first, because `replaceWith` would flatten the picture even when there is nothing to
    // blur.
    if (!findActiveBlur(chain.element.filters, chain.ctx.frameTime)) return 0;
    return chain.replaceWith([&](const FrameBufferNode& input, int32_t& code) {
        return renderMediaBlur(chain.ctx, input.texture, input.width, input.height, chain.element.filters, code);
    });
}

int32_t applyBackgroundBlur(const EffectChain& chain) {
    const FilterNode* node = chain.find(VFT_ID_BACKGROUND_BLUR);
    if (!node) return 0;
    const float* strength = nodeData<float>(node);
    return chain.replaceWith([&](const FrameBufferNode& input, int32_t& code) {
        return QZGaussBlurFilterRender(chain.ctx, input.texture, input.width, input.height, strength ? *strength : 1,
                                       kWholePicture, {}, code);
    });
}

int32_t ProcessAnimation(const EffectChain& chain) {
    const FilterNode* animation = findActiveAnimation(chain, VFT_ID_ANIMATION);
    if (!animation) return 0;
    const FilterNode* other = findActiveAnimation(chain, VFT_ID_ANIMATION_OTHER);
    return chain.replaceWith([&](const FrameBufferNode& input, int32_t& code) -> const FrameBufferNode* {
        const FrameBufferNode* target = pingPongTarget(chain.ctx, input.width, input.height, input.texture);
        if (!target) {
            code = invalidError();
            return nullptr;
        }
        if (other) return animateWithOtherPart(chain, input, *animation, *other, *target, code);
        code = QZAniamtionFilterRender(chain.ctx, input, *animation, *target);
        return code > 0 ? target : nullptr;
    });
}

int32_t ApplyCubeLutFilter(const EffectChain& chain) {
    return applyColorFilter(chain, VFT_ID_LUT_CUBE, QZLut3DFilterRender);
}

int32_t ApplyPngLut(const EffectChain& chain) {
    if (!chain.find(VFT_ID_LUT_IMAGE)) return 0;
    // Without fusing, what came before is drawn first, so the lookup starts from a flat picture.
    // Either way it is appended to the colour steps and has no render of its own here.
    if (!chain.ctx.fusesPasses && !chain.picture.flatten(chain.ctx)) return invalidError();
    return chain.picture.colors().append(chain.ctx, chain.element.filters, VFT_ID_LUT_IMAGE);
}

int32_t ApplyMosaicFilter(const EffectChain& chain) {
    return applyRegions(chain, VFT_ID_MOSAIC, apiOpenGLRenderMosaicList);
}

int32_t ApplyDeLogoFilter(const EffectChain& chain) {
    return applyRegions(chain, VFT_ID_DELOGO, QZDeLogoFilterRender);
}

int32_t applyDoodleMosaic(const EffectChain& chain) {
    const FilterNode* node = chain.find(VFT_ID_DOODLE_MOSAIC);
    if (!node) return 0;
    const Placement placement = enginePlacement(chain.ctx, chain.element);
    const auto width = static_cast<float>(chain.ctx.outputSize.width);
    const auto height = static_cast<float>(chain.ctx.outputSize.height);
    const PixelRect& show = placement.show;
    // The placement is in output pixels, and the render takes it as fractions: a left edge of 270
    // in an output 1080 wide becomes 0.25.
    const Rect fractions =
        Rect::fromEdges(show.left / width, show.top / height, show.right / width, show.bottom / height);
    return chain.replaceWith([&](const FrameBufferNode& input, int32_t& code) {
        return QZDoodleMosaicFilterRender(chain.ctx, input, fractions, placement.rotation, node, code);
    });
}

int32_t ApplySpecialEffects(const EffectChain& chain) {
    const FilterNode* own = chain.find(VFT_ID_SPECIAL_EFFECT);
    // The element's own whole-picture effect is skipped here; such effects run from the main
    // picture below them, in the loop further down.
    int32_t result = own && !actsOnWholePicture(own) ? ApplySpecialEffect(chain, *own) : 0;
    if (result < 0 || !isMainPicture(chain.element)) return result;

    for (const FrameElement* above = chain.element.next; above; above = above->next) {
        const FilterNode* node = findFilterNode(above->filters, VFT_ID_SPECIAL_EFFECT);
        // Effects stack from the bottom up, each working on the result of the one before. One that
        // fails is passed over without changing `result`, so the chain goes on.
        if (actsOnWholePicture(node) && ApplySpecialEffect(chain, *node) > 0) result = kOk;
    }
    return result;
}

int32_t applyLayerSpecialEffect(const EffectChain& chain) {
    const FilterNode* node = chain.find(VFT_ID_SPECIAL_EFFECT);
    const auto* effect = nodeData<SpecialEffectData>(node);
    // The counterpart of `ApplySpecialEffects`: a whole-picture effect is picked up there by the
    // main picture, so it is left out here.
    if (!effect || effect->wholePicture != 0) return 0;
    // Only a layer tells its effect how long it lasts.
    const int64_t duration = std::llround(double{node->endTime - node->startTime} * kMicrosecondsPerSecond);
    // Progress comes from the element, while the length comes from the node: from 1.5 to 4 s it is
    // 2,500,000 microseconds.
    return renderSpecialEffect(chain, *node, static_cast<float>(chain.element.progress), duration);
}

}  // namespace tervyn
