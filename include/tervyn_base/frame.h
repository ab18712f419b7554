// The frame list: everything visible at one time, bottom first. The engine never composites; it
// hands these records to the preview and encode callbacks, and they are valid until the callback
// returns. Pixels are stored top row first and are shared with the engine: only those of an
// element with a user-draw callback may be written to.
//
// A picture is turned by sourceRotation, cut to its clip, mirrored, stretched over its show
// rectangle and rotated about that rectangle's centre, in this order.
#pragma once

#include "tervyn/playback_types.h"
#include "tervyn_base/base.h"
#include "tervyn_base/filter_node.h"

namespace tervyn {

enum class ColorMatrix : int32_t { Bt601 = 0, Bt709 = 1 };
enum class ColorRange : int32_t { Video = 0, Full = 1 };

// A decoded video frame, of kind Nv12 and even size. The planes are separate blocks.
struct PlanarFrame {
    ColorMatrix matrix;
    ColorRange range;
    int32_t width;
    int32_t height;
    ElementKind kind;
    int32_t lumaLineSize;    // bytes; height rows
    int32_t chromaLineSize;  // bytes, even; height / 2 rows
    uint8_t reserved0[12];
    uint8_t* luma;
    uint8_t* chroma;
    uint8_t reserved1[24];
};
static_assert(sizeof(PlanarFrame) == 80 && offsetof(PlanarFrame, width) == 8 &&
              offsetof(PlanarFrame, lumaLineSize) == 20 && offsetof(PlanarFrame, luma) == 40);

// Both markers of a mask image, whose alpha masks the element. With markers of 0 it is the gray
// map of a transition, whose gray level is compared with the progress.
constexpr int32_t kMaskImageMarker = 255;

struct GrayImage {
    uint8_t reserved0[2084];
    int32_t width;
    int32_t height;
    int32_t lineSize;
    ElementKind kind;  // Bgra
    uint8_t* pixels;
    uint8_t reserved1[108];
    int32_t cacheKey;  // as in FrameElement, and from the same range
    uint8_t reserved2[8];
    int32_t markers[2];
    uint8_t reserved3[16];

    bool isMask() const { return markers[0] == kMaskImageMarker && markers[1] == kMaskImageMarker; }
};
static_assert(sizeof(GrayImage) == 2256 && offsetof(GrayImage, width) == 2084 && offsetof(GrayImage, pixels) == 2104 &&
              offsetof(GrayImage, cacheKey) == 2220 && offsetof(GrayImage, markers) == 2232);

// How the right child of a tree node combines with the left one.
enum class MixMode : int32_t { None = 0, Mask = 1, Screen = 2, Darken = 3 };

// A node of a composition tree: two children, or a leaf with the fields of a FrameElement.
struct TreeNode {
    TreeNode* left;
    TreeNode* right;
    uint8_t reserved0[2056];
    FilterNode* filters;
    int32_t sourceRotation;
    float rotation;
    int32_t mirror;
    int32_t premultiplied;
    int32_t opaque;
    int32_t width;
    int32_t height;
    int32_t lineSize;
    ElementKind kind;  // of a leaf: Bgra, Nv12 or MainPicture
    uint8_t* pixels;
    MixMode mix;
    int32_t transparency;
    PixelRect show;
    PixelRect clip;
    int32_t cacheKey;
    int32_t sourceWidth;
    int32_t sourceHeight;
    uint8_t reserved1[76];
    PlanarFrame* planar;
    uint8_t reserved2[8];
};
static_assert(sizeof(TreeNode) == 2272 && offsetof(TreeNode, filters) == 2072 && offsetof(TreeNode, width) == 2100 &&
              offsetof(TreeNode, pixels) == 2120 && offsetof(TreeNode, planar) == 2256);

struct NodeTreeList {
    TreeNode* root;
    NodeTreeList* next;
};

// A transition centred on a cut runs as two halves, each with a progress of 0 to 100.
enum class TransitionHalf : uint8_t { First = 1, Second = 2 };

// The group key of an element outside any group.
constexpr int32_t kNoGroupKey = -1;

// Bits of a mirror value and of apiSetMediaFlip.
constexpr int32_t kMirrorHorizontal = 1;
constexpr int32_t kMirrorVertical = 2;

// Our engine emits these elements:
//  - Bgra: pixels holds rows without padding and planar is null.
//  - Nv12: planar holds the picture and pixels is null.
//  - MainPicture: an effect layer; it has filters, a progress and a show rectangle.
//  - Group: one for each active "Group_Video" element, followed by the group's members, all with
//    one key of 1 to 1999. The outgoing side of a transition comes before the incoming one, and
//    both carry the same progress and half.
//  - An element with trees: no picture of its own; its filters hold the layer tag of its leaves.
struct FrameElement {
    char path[2048];                       // the source's path or name
    int32_t opaque;                        // 1 when every pixel's alpha is 255
    const TransitionHalf* transitionHalf;  // null, or a constant that lives as long as the process
    double progress;                       // percent of the element's time that has passed
    void* userDrawUser;
    FilterNode* filters;
    int32_t drawRotation;                  // always 0
    int32_t sourceRotation;                // 0, 90, 180 or 270 degrees clockwise
    float rotation;                        // degrees clockwise
    [[gnu::packed]] int64_t elementValue;  // names the element: the same in every frame
    int32_t mirror;
    int32_t width;  // of the pixels as stored, before the source rotation
    int32_t height;
    int32_t lineSize;
    ElementKind kind;
    uint8_t* pixels;
    int32_t premultiplied;
    int32_t blendSelector;  // 2 for a picture that may hold transparency, else 1
    int32_t transparency;   // percent, fades included
    PixelRect show;         // in pixels of FrameInfo's width x height; never all zero
    uint8_t reserved0[68];
    PixelRect clip;    // in pixels of the upright picture as delivered; all zero: all of it
    int32_t cacheKey;  // non-zero only for pixels that never change
    int32_t groupKey;
    int32_t sourceWidth;  // of the upright source at its own size; a large still is delivered smaller
    int32_t sourceHeight;
    QZUserDrawCallback userDraw;  // such an element is always Bgra, with pixels of its own
    int64_t userDrawTime;         // the callback's last argument
    PlanarFrame* planar;
    NodeTreeList* trees;
    GrayImage* grayImage;
    FrameElement* next;
};
static_assert(sizeof(FrameElement) == 2312 && offsetof(FrameElement, transitionHalf) == 2056 &&
              offsetof(FrameElement, filters) == 2080 && offsetof(FrameElement, elementValue) == 2100 &&
              offsetof(FrameElement, width) == 2112 && offsetof(FrameElement, pixels) == 2128 &&
              offsetof(FrameElement, show) == 2148 && offsetof(FrameElement, clip) == 2232 &&
              offsetof(FrameElement, userDraw) == 2264 && offsetof(FrameElement, next) == 2304);

// Flags of a frame. One with a bit of kFrameMustDraw is not dropped by a busy renderer.
constexpr int32_t kFrameSeek = 1;     // the answer to a seek, or the first frame of a playback
constexpr int32_t kFrameRefresh = 4;  // the answer to a refresh
constexpr int32_t kFrameMustDraw = kFrameSeek | kFrameRefresh;

struct FrameInfo {
    int64_t time;
    int32_t flags;
    int16_t width;   // the frame that the show rectangles refer to: the slide's frame size in a
    int16_t height;  // preview, the size asked of the encode callback otherwise
    // When a preview began to make the frame, in ticks of std::chrono::steady_clock; 0 when unknown. The frame shows
    // every seek and edit made before then.
    int64_t begunAt;
    FrameElement* elements;  // null in a gap of the timeline
};
static_assert(sizeof(FrameInfo) == 32 && offsetof(FrameInfo, elements) == 24);

}  // namespace tervyn
