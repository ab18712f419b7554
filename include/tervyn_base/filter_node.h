// The list that describes what happens to a source's picture. The engine keeps a deep copy and
// hands it back with every frame; only zoom nodes does it evaluate itself.
#pragma once

#include "tervyn_base/base.h"

namespace tervyn {

enum VideoFilterType : int32_t {
    VFT_ID_GENERAL = 0,  // program only
    VFT_ID_SPECIAL_EFFECT = 1,
    VFT_ID_TRANSITION_OUT = 2,
    VFT_ID_TRANSITION_IN = 3,
    VFT_ID_BACKGROUND_BLUR = 4,
    VFT_ID_MOSAIC = 5,
    VFT_ID_SKIN_BEAUTY = 6,
    VFT_ID_DELOGO = 7,
    VFT_ID_BLEND_MODE = 8,
    VFT_ID_CHROMA_KEY = 9,
    VFT_ID_DLIB_DY = 10,
    VFT_ID_ANIMATION = 11,
    VFT_ID_ZOOM = 12,
    VFT_ID_DLIB_FACE = 13,
    VFT_ID_KEYFRAME = 14,
    VFT_ID_MASK = 15,
    VFT_ID_BLUR = 16,
    VFT_ID_QUAD = 17,
    VFT_ID_EFFECT_MODE = 18,
    VFT_ID_LUT_CUBE = 19,
    VFT_ID_DOODLE_MOSAIC = 20,
    VFT_ID_DOODLE_PATTERN = 21,  // program only, as are the kinds up to 27
    VFT_ID_DIRECTIONAL_BLUR = 22,
    VFT_ID_KUWAHARA = 23,
    VFT_ID_MASKED_BLUR = 24,
    VFT_ID_CURVE_IMAGE = 25,
    VFT_ID_TONING_LIGHT = 26,
    VFT_ID_TONING_SHADOW = 27,
    VFT_ID_AI_MATTING = 28,
    VFT_ID_DEHAZE = 29,
    VFT_ID_HDR = 30,
    VFT_ID_ERASURE = 31,
    VFT_ID_FLOW_EFFECT = 32,
    VFT_ID_ANIMATION_OTHER = 33,
    VFT_ID_NINE_SLICE = 35,  // program only
    VFT_ID_DARK = 257,
    VFT_ID_LUT_IMAGE = 259,
    VFT_ID_BRIGHT = 261,
    VFT_ID_CONTRAST = 262,
    VFT_ID_SATURATION = 263,
    VFT_ID_VIGNETTE = 264,
    VFT_ID_EXPOSURE = 265,
    VFT_ID_SHARP = 266,
    VFT_ID_WHITE_BALANCE = 267,
    VFT_ID_TINT = 268,
    VFT_ID_SHADOW = 269,
    VFT_ID_GRAININESS = 270,
    VFT_ID_HIGHLIGHT = 271,
    VFT_ID_LIGHT_SENSATION = 272,
    VFT_ID_FADE = 273,
    VFT_ID_HSL = 274,
    VFT_ID_HIGHLIGHT_SHADOW = 275,
    VFT_ID_RGB_CURVE = 276,
    VFT_ID_NORMAL_SCENE = 2000,
    VFT_ID_SCENE_BACKGROUND = 2001,
    VFT_ID_SCENE_CAPTION = 2002,
    VFT_ID_SCENE_LEVEL = 2003,
};

// A list owns its nodes and their data, both from QZMemAlloc.
struct FilterNode {
    VideoFilterType kind;
    int32_t enabled;
    int32_t dataSize;
    void* data;       // flat: copying dataSize bytes copies all of it
    float startTime;  // seconds; microseconds for masks, doodle mosaics and scene captions
    float endTime;
    int32_t keyFrameValues[2];
    float transitionIn;  // seconds
    float transitionOut;
    const void* extra;  // borrowed; the engine copies the pointer and never follows it
    FilterNode* next;
};
static_assert(sizeof(FilterNode) == 64 && offsetof(FilterNode, data) == 16 &&
              offsetof(FilterNode, transitionIn) == 40 && offsetof(FilterNode, extra) == 48);

// The data of a zoom node. From sceneStart + time the view closes in on the rectangle, stays, and
// is back at the media's own clip when the duration is over.
struct ZoomItem {
    int64_t sceneStart;
    int64_t time;
    int64_t duration;
    float left, top, right, bottom;  // fractions of the upright picture
    ZoomItem* next;                  // means nothing in a node
};
static_assert(sizeof(ZoomItem) == 48);

}  // namespace tervyn
