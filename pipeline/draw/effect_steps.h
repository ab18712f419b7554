// The steps of an effect chain. Each looks for its kind in a filter list and gives 1 when it changed the picture, 0
// when it had nothing to do, or an error code, which leaves the picture as it was. GL thread only.
#pragma once

#include <cstdint>

#include "effects/filter_renders.h"
#include "pipeline/draw/working_picture.h"
#include "tervyn_base/error_code.h"

namespace tervyn {

// What every step works on.
struct EffectChain {
    OpenglCtx& ctx;
    const FrameElement& element;
    WorkingPicture& picture;

    const FilterNode* find(VideoFilterType kind) const;

    // Runs a render that draws into a target of the caller's, if the element has a node of `kind`.
    int32_t renderInto(VideoFilterType kind, FilterRender* render) const;

    // Runs `render(input, code)`, which brings its own target and returns it, or null.
    template <typename Render>
    int32_t replaceWith(Render render) const {
        const FrameBufferNode* input = picture.flatten(ctx);
        if (!input) return invalidError();
        int32_t code = kOk;
        const FrameBufferNode* result = render(*input, code);
        if (!result) return code < 0 ? code : 0;
        picture = WorkingPicture(*result);
        return kOk;
    }
};

int32_t ApplyChromaKeyFilter(const EffectChain& chain);
int32_t ApplyAdjustmentFilter(const EffectChain& chain, VideoFilterType kind);
int32_t ApplyMaskFilter(const EffectChain& chain);
int32_t ApplyBlurFilter(const EffectChain& chain);
int32_t applyBackgroundBlur(const EffectChain& chain);
int32_t ProcessAnimation(const EffectChain& chain);
int32_t ApplyCubeLutFilter(const EffectChain& chain);
int32_t ApplyPngLut(const EffectChain& chain);
int32_t ApplyMosaicFilter(const EffectChain& chain);
int32_t ApplyDeLogoFilter(const EffectChain& chain);
int32_t applyDoodleMosaic(const EffectChain& chain);

// The element's own special effect and, when it is the main picture, the whole-picture effects of the elements above.
int32_t ApplySpecialEffects(const EffectChain& chain);
// The special effect of an effect layer, which runs with the layer's progress.
int32_t applyLayerSpecialEffect(const EffectChain& chain);

}  // namespace tervyn
