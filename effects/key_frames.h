// What a media's key frames give at a moment.
#pragma once

#include <cstdint>
#include <optional>

#include "effects/filter_nodes.h"

namespace tervyn {

struct OpenglCtx;

// Two consecutive key frames, and how far a moment lies from the first to the second.
struct KeyFrameSpan {
    const QZKeyFrame& from;
    const QZKeyFrame& to;
    float fraction;
    const KeyFramePlacement& placement;

    float between(float first, float second) const { return first + (second - first) * fraction; }
};

// The first pair of key frames in a filter list that holds `time`, in microseconds on the timeline.
std::optional<KeyFrameSpan> findKeyFrameSpan(const FilterNode* list, int64_t time);

// The value of an adjustment node (kinds 261 to 273) at the frame time, on the scale of its render: from the key
// frames behind the node when a pair of them holds that time, else the node's own. 0 for other kinds.
float QZInterpolateKeyFrameParam(const OpenglCtx& ctx, const FilterNode* node);

// The blur of a filter list at `time`: from the key frames alone when it has any, else its first blur node. Nothing
// when there is nothing to blur.
std::optional<BlurData> findActiveBlur(const FilterNode* list, int64_t time);

}  // namespace tervyn
