/*
 * Runs tables of effect steps over one `WorkingPicture`. The steps of a run share an
 * `EffectChain`, so what one does to the picture is what the next one works on; a negative result
 * ends the run. A media goes through the steps before the clip, the first crop, the steps after
 * it, the second crop and the lookup image. An effect layer has a single table, whose result is
 * copied back over the picture it came from.
 */
#include "pipeline/draw/effect_chain.h"

#include <algorithm>
#include <span>

#include "effects/retouch_renders.h"
#include "pipeline/draw/effect_steps.h"
#include "pipeline/draw/target_draw.h"

namespace tervyn {
namespace {

using Step = int32_t (*)(const EffectChain&);

int32_t applyAdjustments(const EffectChain& chain) {
    // Walks the enum by value, so these kinds must stay contiguous and their numbering sets the
    // order. A kind without a render gives 0 and the loop passes on.
    for (int32_t kind = VFT_ID_BRIGHT; kind <= VFT_ID_RGB_CURVE; ++kind) {
        if (const int32_t result = ApplyAdjustmentFilter(chain, VideoFilterType{kind}); result < 0) return result;
    }
    return kOk;
}

// An effect layer knows fewer adjustments than a media, and runs them in another order.
int32_t ApplyEffectLayerAdjustments(const EffectChain& chain) {
    for (const VideoFilterType kind : {VFT_ID_WHITE_BALANCE, VFT_ID_TINT, VFT_ID_BRIGHT, VFT_ID_CONTRAST,
                                       VFT_ID_HIGHLIGHT, VFT_ID_LIGHT_SENSATION, VFT_ID_SHARP, VFT_ID_HSL}) {
        if (const int32_t result = ApplyAdjustmentFilter(chain, kind); result < 0) return result;
    }
    return kOk;
}

// Retouching that fails is left out, and the chain goes on.
template <VideoFilterType kind, RetouchRender* render>
int32_t retouch(const EffectChain& chain) {
    if (!chain.find(kind)) return 0;
    const auto run = [&](const FrameBufferNode& input, int32_t& code) {
        return render(chain.ctx, chain.element, input, code);
    };
    // Turns an error into 0, which `runUntilFailure` passes over, while 1 for a changed picture
    // stays 1.
    return std::max(chain.replaceWith(run), 0);
}

int32_t ApplySkinBeautyFilter(const EffectChain& chain) {
    return chain.renderInto(VFT_ID_SKIN_BEAUTY, QZSkinBeautyFilterRender);
}

// clang-format off
// These see the whole source, in whose coordinates faces, mattes and erased parts are given.
constexpr Step kStepsBeforeClip[] = {
    retouch<VFT_ID_HDR, QZHDRFilterRender>,
    retouch<VFT_ID_DEHAZE, QZDehazeFilterRender>,
    retouch<VFT_ID_DLIB_DY, QZFaceReshapeFilterRender>,
    retouch<VFT_ID_DLIB_FACE, QZFaceBeautyFilterRender>,
    retouch<VFT_ID_AI_MATTING, QZAIMattingFilterRender>,
    ApplyChromaKeyFilter,
    retouch<VFT_ID_ERASURE, QZErasureFilterRender>,
};

constexpr Step kStepsAfterClip[] = {
    applyAdjustments,
    ApplySkinBeautyFilter,
    ApplySpecialEffects,
    ApplyMaskFilter,
    ApplyBlurFilter,
    applyBackgroundBlur,
    ProcessAnimation,
    ApplyCubeLutFilter,
    ApplyMosaicFilter,
    retouch<VFT_ID_FLOW_EFFECT, QZFlowEffectFilterRender>,
    ApplyDeLogoFilter,
    applyDoodleMosaic,
};

constexpr Step kEffectLayerSteps[] = {
    ApplyEffectLayerAdjustments,
    ApplyPngLut,
    ApplyCubeLutFilter,
    ApplyMosaicFilter,
    ApplyDeLogoFilter,
    ApplyBlurFilter,
    applyLayerSpecialEffect,
};
// clang-format on

bool runUntilFailure(std::span<const Step> steps, const EffectChain& chain) {
    // `all_of` stops at the first false, so results of 1, 0, -3 end the run at the third step, and
    // the rest are not called.
    return std::ranges::all_of(steps, [&](Step step) { return step(chain) >= 0; });
}

}  // namespace

void ApplyElementEffects(OpenglCtx& ctx, const FrameElement& element, const Placement& placement,
                         WorkingPicture& picture) {
    const EffectChain chain{ctx, element, picture};
    const bool goesOn = runUntilFailure(kStepsBeforeClip, chain);
    picture.crop(placement.clipBeforeEffects);
    if (goesOn) runUntilFailure(kStepsAfterClip, chain);
    // The clip and the lookup image belong to the placement, so they apply wherever the chain stopped.
    picture.crop(placement.clipAfterEffects);
    ApplyPngLut(chain);
}

int32_t applyEffectLayer(OpenglCtx& ctx, const FrameElement& element, const FrameBufferNode& picture) {
    WorkingPicture working(picture);
    runUntilFailure(kEffectLayerSteps, {ctx, element, working});
    const FrameBufferNode* result = working.flatten(ctx);
    if (!result) return invalidError();
    // A step that draws leaves its result in a target held by `working`, so it has to be copied
    // back for the caller to see it.
    apiOpenGLCopyToTarget(*result, picture);
    return kOk;
}

}  // namespace tervyn
