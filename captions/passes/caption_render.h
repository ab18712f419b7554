#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "captions/caption.h"
#include "captions/layout/caption_pose.h"
#include "captions/text_effect_config.h"
#include "render/base/mat4.h"

namespace tervyn {

class LabelSkia;
class SDFRendererImpl;

// Around the text of an item that has just a background colour, in font sizes.
inline constexpr float kPlainBackgroundPadding = 0.15f;

// What the caption's layout decides for an item's label, in pixels.
struct TextLayout {
    int fontSize = 0;
    // A side of 0 sets no limit. With both sides, the text shrinks until it fits.
    Size box;

    bool operator==(const TextLayout&) const = default;
};

// Where a laid-out label lies in its caption, before the caption is scaled and turned.
struct TextPlace {
    Size size;
    Vec2 offset;                // of its centre from the caption's
    bool turnsInPlace = false;  // about its own centre instead of the caption's
};

// A font size that is given relative to the frame's width, in pixels, and back.
int pixelFontSize(float relativeSize, int frameWidth);
float relativeFontSize(int pixelSize, int frameWidth);

// Lays the item's text out once, which finds and opens its fonts, so that its first frame need not.
void loadFontsOf(const CaptionItem& item);

// Turns one caption item into a label of one render object. It names the label by its id, since the label cache may
// drop it at any time, and so sets all of it at every frame; a setter that changes nothing costs nothing.
class CaptionRender {
public:
    CaptionRender(SDFRendererImpl& renderer, int32_t labelId) : renderer_(&renderer), labelId_(labelId) {}

    // Applies the item to the label and lays it out. Nothing for an item without text.
    std::optional<Size> GetTextContentSize(const CaptionItem& item, const TextLayout& layout, int frameWidth);
    // Whether the text needs the box of `layout`, because it would not fit into it as it comes.
    bool overflows(const CaptionItem& item, const TextLayout& layout, int frameWidth);
    // Less than was asked for when the text had to shrink.
    int drawnFontSize() const;

    // Places the label that has been laid out, and undoes what scripts did to it.
    void initLabel(const CaptionItem& item, const TextPlace& place, const CaptionPose& pose);
    // The label's rectangle on the frame, unscaled and unturned.
    const Rect& textRect() const { return textRect_; }
    // The point of the frame about which it is scaled and turned.
    Vec2 pivot() const { return pivot_; }
    // From the label's own pixels to those of the frame.
    Mat4 labelTransform() const;

    void drawLabel(const Mat4& projection) const;
    LabelSkia& label() const;

private:
    struct Overflow {
        uint64_t revision = 0;
        TextLayout layout;
        bool overflows = false;
    };

    void initSDFRender(const CaptionItem& item, int fontSize);
    void setTextParams(const CaptionItem& item, const TextLayout& layout, int frameWidth);
    void setKaraokeColor(const QZColor& color);
    void addStyleRanges(const CaptionItem& item, int fontSize, int frameWidth);
    // Null without a path, and for a file that cannot be parsed.
    const TextStyleDesc* effectOf(const CaptionItem& item, const std::string& path);

    SDFRendererImpl* renderer_;
    int32_t labelId_;
    bool hasKaraokeColor_ = false;
    Rect textRect_;
    Vec2 pivot_;
    std::optional<Overflow> overflow_;

    // By path. They are read again after each change to the item, whose colour they may take.
    std::map<std::string, std::optional<TextStyleDesc>> effects_;
    uint64_t effectsRevision_ = 0;
};

}  // namespace tervyn
