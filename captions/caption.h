// The records behind caption handles.
//
// Locking: a caption's `mutex` guards all of it, with its items. Exports hold it while they read or change the caption,
// render threads while they draw it. Whoever holds it takes no project, list or other caption lock.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/pixel_size.h"
#include "platform/units.h"
#include "render/base/geometry.h"
#include "render/base/value.h"
#include "render/context/layer_key.h"
#include "tervyn/caption.h"

namespace tervyn {

struct Caption;
struct CaptionFrameSet;
struct Scene;
struct VirtualVideoObj;

// An animation package, with what its configuration says beside the script.
struct AnimationPackage {
    std::string path;  // empty for none
    bool hasOther = false;
    bool playsOnce = false;         // as a cycle, it stays at its end after one round
    bool malformed = false;         // no JSON object, which is refused
    bool scriptUnloadable = false;  // which leaves the text plain

    // A file that cannot be opened gives just the path.
    static AnimationPackage read(std::string path);
};

struct AnimationSlot {
    AnimationPackage package;
    int64_t start = 0;  // from the caption's start
    int64_t duration = 0;
    float cycleSeconds = 0;
};

// Indexed by QZ_ANIMATION_SLOT_*.
using AnimationSlots = std::array<AnimationSlot, 3>;

struct CaptionItemAnimation {
    Caption* owner = nullptr;
    AnimationPackage package;
    int64_t start = 0;  // from the caption's start
    int64_t end = 0;
    ValueMap scriptParams;
    bool deleted = false;
};

struct CaptionItem {
    Caption* owner = nullptr;
    CaptionItemParam param{};
    CaptionItemShadow shadow{};
    CaptionItemStroke stroke{};
    CaptionItemBackground background{};
    std::string effectPath;
    std::vector<CaptionTextStyle> styles;
    std::vector<CaptionTextSelect> selections;
    AnimationSlots slots;
    std::list<CaptionItemAnimation> animations;

    float fontSizeOverride = 0;
    // What fitting the text into a stretching caption gave, in the unit of `nFontSize`; 0 until then.
    float fittedFontSize = 0;
    // Counts the host's changes, so that renderers know when to drop what they worked out.
    uint64_t revision = 0;

    // 0 when the host leaves the size open.
    float fontSize() const;
    bool hasBox() const { return param.fWidth > 0 && param.fHeight > 0; }

    // Both cut the text to its field, and drop the ranges when the text is another one.
    void setText(std::string_view text);
    void setParam(const CaptionItemParam& block);
};

// What a caption shows. A copy draws the same, and leaves the original alone.
struct CaptionContent {
    CaptionParam param{};  // its two pointers are null; the texts follow
    std::optional<std::string> timeArray;
    std::optional<std::string> frameArray;
    std::list<CaptionItem> items;
    std::list<CaptionKeyFrame> keyFrames;
    AnimationSlots stickerSlots;

    std::string sourcePath;    // the template or picture that it was made from
    std::string pictureFile;   // of a sticker that is just this file
    PixelSize imageSize;       // of its picture, once known
    PixelSize referenceFrame;  // the frame that its template was designed for, if that says so
    Size designPixels;         // the design size from before it became a fraction of the frame
    Size baseSize;             // fractions of the frame, without the scale; 0 until the first frame
    float pendingScale = 0;

    float wrapSize = 0;
    int32_t wrapAlignment = 0;

    bool isMeasure = false;
    int32_t measureWidth = 0;
};

// How far a caption's drawing can reach from its centre, as its last layout found. It lets a frame in which the caption
// cannot be seen leave it out, without laying it out again.
struct CaptionReach {
    // Where one item's drawing can reach, in pixels without the scale: its box, and how far ink lies beyond it.
    struct Item {
        Vec2 offset;  // of the box's centre from the caption's
        Size halfSize;
        float margin = 0;
    };

    PixelSize frame;   // that it was laid out in
    float radius = 0;  // pixels, without the scale
    std::vector<Item> items;
};

struct Caption : CaptionContent, std::enable_shared_from_this<Caption> {
    mutable std::mutex mutex;

    // Pixels of the project's frame, without the scale, as last drawn.
    Size measuredSize;
    PixelSize measuredFrame;  // differs from the project's after an output of another shape
    // Dropped by every change to the caption or its items, which may make it reach further.
    std::optional<CaptionReach> reach;
    // Found on first use, unless its template has done that.
    std::shared_ptr<CaptionFrameSet> frames;

    std::weak_ptr<VirtualVideoObj> project;
    LayerKey layer;
    std::string tag;
    bool hidden = false;
    bool released = false;

    // Render threads only compare the address, and ask the weak pointer whether it still names that scene.
    const void* boundSceneId = nullptr;
    std::weak_ptr<Scene> boundScene;

    QZCaptionSizeCallback sizeCallback = nullptr;
    void* sizeCallbackUser = nullptr;
    Size reportedSize;
    float reportedScale = 0;

    bool holds(int64_t time) const { return param.nStartTime <= time && time <= param.nEndTime; }
    bool showsAt(int64_t time) const { return !hidden && !released && holds(time); }
    bool namesPicture() const { return param.szResourcePath[0] && param.szImageName[0]; }

    CaptionItem& addItem();
    // The block as the host sees it, pointing to the caption's own texts.
    CaptionParam hostParam() const;
    void setParam(const CaptionParam& block);
    void setBackgroundImage(const CaptionBackgroundImage& block);
    // Fractions of the frame, with the scale in them.
    void setSize(Size size);

    // A free-standing caption with the same content.
    std::shared_ptr<Caption> copy() const;
};

// Ends the text of a host's field inside it.
template <size_t N>
void terminateField(char (&field)[N]) {
    if (std::string_view(field, N).find('\0') == std::string_view::npos) field[N - 1] = '\0';
}

inline bool isZero(const QZColor& color) {
    return color.red == 0 && color.green == 0 && color.blue == 0 && color.alpha == 0;
}

inline bool hasPositiveChannel(const QZColor& color) {
    return color.red > 0 || color.green > 0 || color.blue > 0 || color.alpha > 0;
}

inline bool isPositive(Size size) {
    return size.width > 0 && size.height > 0;
}

}  // namespace tervyn
