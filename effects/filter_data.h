// The data of filter nodes, by kind. Each is flat and complete in itself, so that a frame in flight never reaches into
// a record that the host may change or delete.
//
// Kinds without a record here: adjustments (261 to 273), skin beauty, the blend mode and the effect mode hold a
// decimal text; the background blur a float; HSL a QZHsl; toning a QZHighLightShadow; the quadrangle a QZQuadRangle;
// a zoom a ZoomItem; a transition its path; the scene background a QZColor; the doodle mosaic a DoodleParam, with the
// host's block as `extra`. The scene-caption node has no data, and the scene as `extra`.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/media.h"
#include "effects/shared_ref.h"
#include "tervyn/mask.h"
#include "tervyn/media_blocks.h"
#include "tervyn/media_effects.h"

namespace tervyn {

struct LutTable;

// Fields for paths and tags, the terminator included.
inline constexpr size_t kEffectPathSize = 1024;
inline constexpr size_t kMaskTextSize = 2048;
inline constexpr size_t kSceneTagSize = 1024;

inline constexpr QZRect kWholePicture{0, 0, 1, 1};

// Microseconds on the timeline, both ends included. An end below 1 is open.
struct TimeWindow {
    int64_t start = 0;
    int64_t end = 0;

    bool holds(int64_t time) const { return time >= start && (end < 1 || time <= end); }
};

// VFT_ID_SPECIAL_EFFECT.
struct SpecialEffectData {
    char path[kEffectPathSize];
    int32_t wholePicture;  // 1: acts on the main picture below instead of its own media
};

// VFT_ID_ANIMATION and VFT_ID_ANIMATION_OTHER.
struct AnimationData {
    char path[kEffectPathSize];
    float cycleSeconds;  // 0 unless this is the combined animation and it has a cycle duration
};

// VFT_ID_MOSAIC and VFT_ID_DELOGO.
struct RegionData {
    TimeWindow window;
    QZRect rect;
    float strength;  // of a mosaic
};

// VFT_ID_BLUR: the blur of a whole media or of a region.
struct BlurData {
    QZBlur blur;
    QZRect region;
    TimeWindow window;
};

// VFT_ID_CHROMA_KEY.
struct ChromaKeyData {
    std::array<uint8_t, 3> firstKey;  // red, green, blue
    std::array<uint8_t, 3> secondKey;
    std::array<double, 3> ratios;
    double mode;
};

// How a media lies in the show rectangle of a key frame: by its display mode, as in its own.
struct KeyFramePlacement {
    DisplayMode mode = DisplayMode::Stretch;
    double pictureShape = 0;   // width over height of the whole upright picture as shown; 0 when unknown
    QZRect clip = kWholeRect;  // the media's own, which cropping starts from: fractions of the upright picture
};

// VFT_ID_KEYFRAME.
struct KeyFrameData {
    QZKeyFrame block;
    int64_t origin;  // where the block's time counts from, in microseconds on the timeline
    KeyFramePlacement placement;
};

// VFT_ID_MASK. In the node, `paramCount` QZMaskKeyFrame records follow.
struct MaskData {
    char vertexPath[kMaskTextSize];
    char fragmentPath[kMaskTextSize];
    char texturePath[kMaskTextSize];
    int64_t origin;  // where key times count from, in microseconds on the timeline
    size_t paramCount;

    std::span<const QZMaskKeyFrame> params() const {
        return {reinterpret_cast<const QZMaskKeyFrame*>(this + 1), paramCount};
    }
};

// VFT_ID_LUT_CUBE and VFT_ID_LUT_IMAGE.
struct LutData {
    SharedRef<LutTable> table;
    float intensity;
};

// The control points of a tone curve: one on the curve, then two handles and one on the curve for each segment.
struct CurvePoints {
    static constexpr size_t kCapacity = 75;

    std::array<float, 2 * kCapacity> coordinates;  // x, y
    int32_t count;
};

// VFT_ID_RGB_CURVE.
struct CurveData {
    CurvePoints red, luma, green, blue;
};

// VFT_ID_SCENE_LEVEL: the layer pass in which a scene is drawn.
struct SceneLevelData {
    int32_t level;
    int32_t order;
    const void* scene;  // an identity, never followed
    char tag[kSceneTagSize];
};

}  // namespace tervyn
