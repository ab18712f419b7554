// What a slide shows. A source is a picture with its own time. An element shows a source for a
// while inside a group. A group covers [start, end) of the timeline; later groups lie on top, and
// so do later elements of a group.
#pragma once

#include "tervyn_base/base.h"
#include "tervyn_base/frame.h"

namespace tervyn {

// Names that apiAddMediaSource and apiAddLeftNode take in place of a path.
constexpr char kGroupVideoSource[] = "Group_Video";    // the picture of the element's whole group
constexpr char kMainPictureSource[] = "Main_Picture";  // everything that lies below

struct ElementTimeline {
    int64_t groupSource;  // 1 for a "Group_Video" source; the engine goes by the source itself
    int64_t sourceStart;  // how much of the source has already played when the element starts
    int64_t sourceEnd;    // informative: the source plays on for as long as the element shows
    int64_t start;        // inside the group
    int64_t end;          // 0: the group's end, so 0..0 is the whole group
};
static_assert(sizeof(ElementTimeline) == 40);

enum class MotionType : int32_t {
    Static = 0,
    Move = 1,     // the rectangles go from their start to their end values
    Grow = 3,     // as Move
    Wipe = 6,     // the picture is uncovered in place
    Mirror = 10,  // a half-transparent reflection that fades away
};

// Where a wipe starts. Without a shape block it starts at the left.
enum class WipeShape : int32_t { Left = 0, Right = 1, Top = 2, Bottom = 3, CentreColumn = 5, CentreRow = 6 };

struct WipeParam {
    WipeShape shape;
    int32_t reserved;
};

struct MirrorParam {
    int32_t flip;  // informative: the source's own flip mirrors the picture
    int32_t reserved;
};

// A transition file; it reaches the renderer as the path of an incoming-transition node.
struct EffectFileParam {
    int32_t reserved0;
    char path[2056];
    uint8_t reserved1[12];
};
static_assert(sizeof(EffectFileParam) == 2072);

// See GrayImage. A mask image without transparency masks by its brightness.
struct GrayImageParam {
    char path[2064];
    int32_t markers[2];
    uint8_t reserved[8];
};
static_assert(sizeof(GrayImageParam) == 2080);

// The alpha modes of a placement block.
inline constexpr int32_t kAlphaModeOpaque = 1;
inline constexpr int32_t kAlphaModeTransparent = 2;

// Everything the pointers name is copied during the call and stays the caller's.
// Clips are in pixels of the upright source at its own size: after the file's rotation metadata
// or EXIF angle and after apiSetMediaRotateAngle. A right or bottom of 0 is the picture's edge.
struct ElementMoveParam {
    MotionType motion;
    uint8_t reserved0[12];
    const EffectFileParam* effectFile;
    const GrayImageParam* grayImage;
    PixelRect clipStart;
    PixelRect clipEnd;  // all zero: as at the start
    uint8_t reserved1[32];
    PixelRect displayStart;  // frame pixels; all zero: the whole frame
    PixelRect displayEnd;    // all zero: as at the start
    uint8_t reserved2[16];
    int32_t rotationStart;  // degrees clockwise
    int32_t rotationEnd;
    float rotationCentreX;  // informative: elements turn about their centre
    float rotationCentreY;
    int32_t transparency;  // percent
    int64_t fadeIn;
    int64_t fadeOut;
    int32_t fadeInAmount;  // percent of the opacity that the fade takes away
    int32_t fadeOutAmount;
    int32_t alphaMode;
    uint8_t reserved3[28];
    const WipeParam* wipe;
    uint8_t reserved4[24];
    const MirrorParam* mirror;
    uint8_t reserved5[8];
    const void* extra;  // read for "Group_Video" elements only: an int32 transition half, 1 or 2
};
static_assert(sizeof(ElementMoveParam) == 280 && offsetof(ElementMoveParam, clipStart) == 32 &&
              offsetof(ElementMoveParam, displayStart) == 96 && offsetof(ElementMoveParam, rotationStart) == 144 &&
              offsetof(ElementMoveParam, fadeIn) == 168 && offsetof(ElementMoveParam, alphaMode) == 192 &&
              offsetof(ElementMoveParam, wipe) == 224 && offsetof(ElementMoveParam, mirror) == 256);

// The clip at a time counted from the element's start; between entries it moves evenly.
struct ClipListEntry {
    PixelRect clip;  // in the pixels of ElementMoveParam's clips
    int64_t time;
    int64_t reserved;
};
static_assert(sizeof(ClipListEntry) == 32);

// From this time of the source as cut, until the next point, it plays at this speed.
struct SpeedCurvePoint {
    double seconds;
    double speed;
};

// Fills width x height BGRA pixels and returns 1, or 0 when there is no new frame.
using CameraFrameCallback = int32_t (*)(uint8_t* pixels, int32_t width, int32_t height, void* user);

// ---- Sources

// A video or picture file, an RTMP address, or one of the two names above. A cut end of 0 is the
// file's end. A video that has played out holds its last frame unless it repeats.
TERVYN_BASE_API SlideSource* apiAddMediaSource(Slide* slide, const char* path, int64_t cutStart, int64_t cutEnd);
// A fixed picture from memory, in Bgra, Rgba or Nv12.
TERVYN_BASE_API SlideSource* apiAddMediaSource2(Slide* slide, int32_t width, int32_t height, ElementKind format,
                                                int32_t size, const uint8_t* pixels);
// The callback is asked for every frame, and never again once the source has been removed.
TERVYN_BASE_API SlideSource* apiAddMediaCamera(Slide* slide, const char* name, int32_t width, int32_t height,
                                               CameraFrameCallback callback, void* user);
// Shows the picture pushed last, and nothing before the first.
TERVYN_BASE_API SlideSource* apiAddMediaLiveStream(Slide* slide, int32_t width, int32_t height, ElementKind format);
TERVYN_BASE_API int32_t apiPushMediaStreamData(Slide* slide, SlideSource* source, int32_t width, int32_t height,
                                               ElementKind format, const uint8_t* data, int32_t size);
// A twin that shares the source's decoder and all its settings, present and future, except the
// filter list.
TERVYN_BASE_API SlideSource* apiDumpMediaSource(Slide* slide, SlideSource* source);
// Removes the source. Its elements show nothing from then on and, if asked, are removed too.
TERVYN_BASE_API int32_t apiClearMedia(Slide* slide, SlideSource* source, int32_t withElements);

TERVYN_BASE_API int32_t apiSetMediaCutTime(Slide* slide, SlideSource* source, int64_t start, int64_t end);
TERVYN_BASE_API int32_t apiSetMediaRepeat(Slide* slide, SlideSource* source);
TERVYN_BASE_API int32_t apiSetMediaRepeat2(Slide* slide, SlideSource* source, int32_t repeat);
TERVYN_BASE_API int32_t apiSetMediaPlaySpeed(Slide* slide, SlideSource* source, double speed);
// A curve takes the place of the play speed; no points remove it.
TERVYN_BASE_API int32_t apiSetMediaCurveRate(Slide* slide, SlideSource* source, const SpeedCurvePoint* points,
                                             int32_t count);
// Clockwise; anything but a multiple of 90 counts as 0.
TERVYN_BASE_API int32_t apiSetMediaRotateAngle(Slide* slide, SlideSource* source, int32_t degrees);
TERVYN_BASE_API int32_t apiSetMediaFlip(Slide* slide, SlideSource* source, int32_t mirror);
// Takes the place of the element's clip; no entries remove it.
TERVYN_BASE_API int32_t apiSetMediaClipList(Slide* slide, SlideSource* source, int32_t count,
                                            const ClipListEntry* entries);
// Keeps a deep copy; null removes the list.
TERVYN_BASE_API int32_t apiSetMediaVideoFilter(Slide* slide, SlideSource* source, const FilterNode* filters);
// An FFmpeg filter chain for the source's pictures; null or empty removes it.
TERVYN_BASE_API int32_t apiSetMediaVideoFFmpegFilter(Slide* slide, SlideSource* source, const char* text);
// What apiSetMediaVideoFFmpegFilter would answer for the chain, without a source to set it on.
TERVYN_BASE_API int32_t apiCheckVideoFFmpegFilter(const char* text);
TERVYN_BASE_API int32_t apiSetMediaUserDraw(Slide* slide, SlideSource* source, QZUserDrawCallback callback, void* user);
TERVYN_BASE_API int32_t apiSetMediaTryBigImage(Slide* slide, SlideSource* source, int32_t enabled);
// Has a playing preview open the source earlier than others, for files that are slow to start.
TERVYN_BASE_API int32_t apiSetMediaPrePreview(Slide* slide, SlideSource* source);
// The source's own picture at the preview's time (its first when it does not show then), upright,
// scaled to width x height, as BGRA.
TERVYN_BASE_API int32_t apiGetMediaSnapshot(Slide* slide, SlideSource* source, int32_t width, int32_t height,
                                            uint8_t* pixels);

// ---- Groups. They cover the whole frame, so their placement block has no effect and may be null.

// On top of all groups, just above the anchor, and just below it.
TERVYN_BASE_API SlideGroup* apiCreateSlideGroup(Slide* slide, int64_t start, int64_t end,
                                                const ElementMoveParam* placement);
TERVYN_BASE_API SlideGroup* apiCreateSlideGroup2(Slide* slide, SlideGroup* anchor, int64_t start, int64_t end,
                                                 const ElementMoveParam* placement);
TERVYN_BASE_API SlideGroup* apiCreateSlideBeforeGroup(Slide* slide, SlideGroup* anchor, int64_t start, int64_t end,
                                                      const ElementMoveParam* placement);
// Removes the group with its elements and, if asked, their sources.
TERVYN_BASE_API int32_t apiClearSlideGroup(Slide* slide, SlideGroup* group, int32_t withSources);
TERVYN_BASE_API int32_t apiUpdateGroupTimeline(Slide* slide, SlideGroup* group, int64_t start, int64_t end);
// Moves the group to just above the anchor, or to the bottom for a null anchor.
TERVYN_BASE_API int32_t apiChangeGroupOrderAfterGroup(Slide* slide, SlideGroup* group, SlideGroup* anchor);
// A repeating group starts its media over when all of them have ended.
TERVYN_BASE_API int32_t apiSlideGroupRepeatPlay2(Slide* slide, SlideGroup* group, int32_t repeat);
TERVYN_BASE_API int32_t apiSetSlideGroupShowStatus(Slide* slide, SlideGroup* group, int32_t hidden);

enum class HeldFrame : int32_t { First = 1, Last = 2 };
// Makes the group show one frame of another group's media.
TERVYN_BASE_API int32_t apiSetGroupSource(Slide* slide, SlideGroup* group, SlideGroup* replayed, HeldFrame frame);

// ---- Elements

TERVYN_BASE_API int32_t apiAddSlideGroupElement(Slide* slide, SlideGroup* group, SlideSource* source,
                                                const ElementTimeline* timeline, const ElementMoveParam* placement);
// The element added to the group last.
TERVYN_BASE_API SlideElement* apiGetGroupPreAddElementHandle(Slide* slide, SlideGroup* group);
TERVYN_BASE_API int32_t apiDeleteGroupElement(Slide* slide, SlideGroup* group, SlideElement* element,
                                              int32_t withSource);
TERVYN_BASE_API int32_t apiUpdateElementMedia(Slide* slide, SlideGroup* group, SlideElement* element,
                                              SlideSource* source, const ElementTimeline* timeline);
TERVYN_BASE_API int32_t apiUpdateElementMoveParam(Slide* slide, SlideGroup* group, SlideElement* element,
                                                  const ElementMoveParam* placement);
// Level 1 is the bottom of the group.
TERVYN_BASE_API int32_t apiUpdateElementLevel(Slide* slide, SlideGroup* group, SlideElement* element, int32_t level);
TERVYN_BASE_API int32_t apiSetSlideEelementShowStatus(Slide* slide, SlideGroup* group, SlideElement* element,
                                                      int32_t hidden);

// ---- Composition trees. Start and end are times of the timeline; rectangles are those of
// ElementMoveParam and may be null. A tree shows once its root is added, in a group of its own.

// A leaf with a source of its own, and one that shows an existing source.
TERVYN_BASE_API SlideNode* apiAddLeftNode(Slide* slide, const char* path, MixMode mix, int64_t start, int64_t end,
                                          const PixelRect* display, const PixelRect* clip);
TERVYN_BASE_API SlideNode* apiAddNode3(Slide* slide, SlideSource* source, MixMode mix, int64_t start, int64_t end,
                                       const PixelRect* display, const PixelRect* clip);
TERVYN_BASE_API SlideNode* apiCreateFatherNode(Slide* slide, SlideNode* left, SlideNode* right, MixMode mix);
TERVYN_BASE_API int32_t apiAddRootNode(Slide* slide, SlideNode* root);
// The next tree's group goes just below the anchor; without one it goes on top.
TERVYN_BASE_API int32_t apiSetNodeBeforeGroup(Slide* slide, SlideGroup* anchor);
// Whether apiAddNode3 shows a twin of its source (see apiDumpMediaSource); off until set.
TERVYN_BASE_API int32_t apiSetNodeMediaDumpStatus(Slide* slide, int32_t enabled);
// The group created last, which after apiAddRootNode is the tree's.
TERVYN_BASE_API SlideGroup* apiGetPreAddedSlideGroup(Slide* slide);
// The source of a leaf.
TERVYN_BASE_API SlideSource* apiGetBlendNodeMedia(Slide* slide, SlideNode* leaf);
// These act on the node and all below it.
TERVYN_BASE_API int32_t apiSetNodeRepeat(Slide* slide, SlideNode* node);
TERVYN_BASE_API int32_t apiSetNodeFlags(Slide* slide, SlideNode* node, int32_t hidden);
TERVYN_BASE_API int32_t apiUpdateNodeTimeline(Slide* slide, SlideNode* node, int64_t start, int64_t end);
// Removes the sources that the leaves own and, if asked, those given to apiAddNode3. The tree's
// group shows nothing from then on and stays until it is cleared.
TERVYN_BASE_API int32_t apiDeleteNode(Slide* slide, SlideNode* node, int32_t withSources);

}  // namespace tervyn
