/*
 * Finds the pair of neighbouring key frames around a moment and blends their settings into
 * adjustment values or a blur. Both public lookups go through the same span search and fall back
 * on a node's own data under different conditions: an adjustment whenever no pair holds the time,
 * a blur only when the list has no key frames at all.
 */
#include "effects/key_frames.h"

#include "render/context/opengl_ctx.h"

namespace tervyn {
namespace {

const KeyFrameData* keyFrameOf(const FilterNode* node) {
    return node && node->kind == VFT_ID_KEYFRAME ? nodeData<KeyFrameData>(node) : nullptr;
}

// The default stands for VFT_ID_FADE, as the caller lets only the kinds from VFT_ID_BRIGHT to
// VFT_ID_FADE through.
int32_t settingOf(const QZKeyFrame& block, VideoFilterType kind) {
    switch (kind) {
        case VFT_ID_BRIGHT: return block.bright;
        case VFT_ID_CONTRAST: return block.contrast;
        case VFT_ID_SATURATION: return block.saturation;
        case VFT_ID_VIGNETTE: return block.vignette;
        case VFT_ID_EXPOSURE: return block.exposure;
        case VFT_ID_SHARP: return block.sharpness;
        case VFT_ID_WHITE_BALANCE: return block.whiteBalance;
        case VFT_ID_TINT: return block.tint;
        case VFT_ID_SHADOW: return block.shadow;
        case VFT_ID_GRAININESS: return block.graininess;
        case VFT_ID_HIGHLIGHT: return block.highlight;
        case VFT_ID_LIGHT_SENSATION: return block.lightSensation;
        default: return block.fade;
    }
}

float onRenderScale(VideoFilterType kind, float setting) {
    switch (kind) {
        // Saturation is a factor around 1: a setting of -100 gives 0, 0 gives 1 and 50 gives 1.5.
        case VFT_ID_SATURATION: return setting / 100 + 1;
        case VFT_ID_SHADOW:
        case VFT_ID_GRAININESS: return setting / 2;
        case VFT_ID_FADE: return setting;
        default: return setting / 100;
    }
}

BlurData blurBetween(const KeyFrameSpan& span) {
    // The type cannot be blended, so it stays that of the first key frame until the next pair
    // takes over.
    return {.blur = {.type = span.from.blurType,
                     .strength = span.between(span.from.blurStrength, span.to.blurStrength),
                     .centerX = span.between(span.from.blurCenterX, span.to.blurCenterX),
                     .centerY = span.between(span.from.blurCenterY, span.to.blurCenterY),
                     .radius = span.between(span.from.blurRadius, span.to.blurRadius)},
            .region = kWholePicture};
}

}  // namespace

std::optional<KeyFrameSpan> findKeyFrameSpan(const FilterNode* list, int64_t time) {
    for (const FilterNode* node = list; node; node = node->next) {
        // Only direct neighbours form a pair; a node of another kind between two key frames
        // separates them.
        const KeyFrameData* from = keyFrameOf(node);
        const KeyFrameData* to = keyFrameOf(node->next);
        if (!from || !to) continue;
        const int64_t start = from->origin + from->block.time;
        const int64_t end = to->origin + to->block.time;
        // Both ends count, so a time on a key frame shared by two pairs goes to the earlier pair,
        // with fraction 1.
        if (time < start || time > end) continue;
        // From 1,000,000 to 3,000,000, a time of 1,500,000 gives 0.25. Subtracting as integers
        // first keeps the precision that a float would lose on large times. Two key frames at the
        // same moment give 0, not a division by zero.
        const float fraction = end > start ? static_cast<float>(time - start) / static_cast<float>(end - start) : 0;
        // The span refers to the key frames' data instead of copying it, so it must not outlive
        // the list.
        return KeyFrameSpan{from->block, to->block, fraction, from->placement};
    }
    return std::nullopt;
}

float QZInterpolateKeyFrameParam(const OpenglCtx& ctx, const FilterNode* node) {
    if (!node || node->kind < VFT_ID_BRIGHT || node->kind > VFT_ID_FADE) return 0;
    const auto span = findKeyFrameSpan(node, ctx.frameTime);
    if (!span) return node->data ? onRenderScale(node->kind, static_cast<float>(nodeNumber(*node))) : 0;

    const float setting = span->between(static_cast<float>(settingOf(span->from, node->kind)),
                                        static_cast<float>(settingOf(span->to, node->kind)));
    // Key frames hold brightness in 8-bit levels, where the setter takes percent.
    return node->kind == VFT_ID_BRIGHT ? setting / 255 : onRenderScale(node->kind, setting);
}

std::optional<BlurData> findActiveBlur(const FilterNode* list, int64_t time) {
    std::optional<BlurData> active;
    // A key frame anywhere in the list shuts out the blur node, even at times that no pair holds.
    if (findFilterNode(list, VFT_ID_KEYFRAME)) {
        if (const auto span = findKeyFrameSpan(list, time)) active = blurBetween(*span);
    } else if (const auto* data = findFilterData<BlurData>(list, VFT_ID_BLUR); data && data->window.holds(time)) {
        active = *data;
    }
    return active && active->blur.strength > 0 ? active : std::nullopt;
}

}  // namespace tervyn
