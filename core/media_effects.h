// The effect records that a media owns. Lists, wherever the address of an entry is a host's handle.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tervyn/mask.h"
#include "tervyn/media_effects.h"

namespace tervyn {

class DoodleMosaicUse;

struct LutTable;

struct Lut {
    std::string path;  // empty for none
    float intensity = 0;
    std::shared_ptr<const LutTable> table;  // loaded by the filter build
};

// The time of a mask's base parameters.
inline constexpr int64_t kMaskBaseTime = -1;

using MediaMaskParam = QZMaskKeyFrame;

struct MediaMask {
    std::string name;
    std::string vertexPath;
    std::string fragmentPath;
    std::string texturePath;           // empty for none
    std::list<MediaMaskParam> params;  // as a rule the base parameters, then key frames
};

// Times are microseconds from the media's start; two zeros are the whole media.
struct BlurItem {
    int64_t start = 0;
    int64_t end = 0;
    QZRect rect{};
    float intensity = 0;
};

class FlowPlan;

struct FlowEffectData {
    std::string maskPath;
    const QZFlowTrack* tracks = nullptr;            // the host's
    const QZFlowAnchorLine* anchorLines = nullptr;  // the host's
    float duration = 3'000'000;                     // of one cycle, in microseconds
    int32_t repeatType = QZ_FLOW_CROSS_FADE;
    mutable std::shared_ptr<const FlowPlan> plan;  // made with the filter list; null after a change
};

struct DynamicClip {
    QZRect clip{};
    int64_t time = 0;
};

struct MediaEffects {
    Lut lut;
    int32_t blendMode = QZ_BLEND_NONE;
    int32_t effectMode = QZ_EFFECT_MODE_NONE;
    std::list<QZKeyFrame> keyFrames;
    std::optional<MediaMask> mask;
    std::optional<FlowEffectData> flow;
    const DoodleParam* doodleMosaic = nullptr;  // the host's
    std::shared_ptr<const DoodleMosaicUse> doodleMosaicUse;
    std::list<BlurItem> blurs;
    std::vector<DynamicClip> dynamicClips;
};

}  // namespace tervyn
