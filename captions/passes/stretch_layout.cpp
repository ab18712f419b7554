/*
 * Finds the size that a caption's picture must take for its text region to hold the first item's
 * text. The region, given in fractions of the picture, becomes margins that keep their size and a
 * part that stretches. An item without a font size gets one by trial layouts, which is stored in
 * the item and reused by later calls. The text is then laid out at its final size, which has to
 * come last because the trials use the same label, and the margins are added around it.
 */
#include "captions/passes/stretch_layout.h"

#include <algorithm>
#include <cmath>

#include "captions/pictures/frame_set.h"
#include "core/log.h"
#include "core/numeric.h"
#include "platform/text.h"

namespace tervyn {
namespace {

constexpr int kNoPictureSite = 3256;

// The picture around its text region, in whole pixels.
struct Margins {
    float left, top, right, bottom;
};

Margins marginsOf(const CaptionItemParam& item, Size picture) {
    // Left and top are cut to whole pixels, right and bottom are rounded. In a picture 99 wide
    // with its text from 0.25 to 0.75, 24.75 becomes 24 on the left and 25 on the right.
    return {std::trunc(item.fTextLeft * picture.width), std::trunc(item.fTextTop * picture.height),
            std::trunc((1 - item.fTextRight) * picture.width + 0.5f),
            std::trunc((1 - item.fTextBottom) * picture.height + 0.5f)};
}

Rect regionOf(const CaptionItemParam& item, Size picture, const Margins& margins) {
    return {margins.left, margins.top, std::trunc((item.fTextRight - item.fTextLeft) * picture.width),
            std::trunc((item.fTextBottom - item.fTextTop) * picture.height)};
}

// These pictures only give the layout.
bool isDrawn(std::string_view imageName) {
    return !equalsIgnoringCase(imageName, "text_vertical") && !equalsIgnoringCase(imageName, "text_sample");
}

// A line break at the very end starts no line.
bool hasSeveralLines(std::string_view text) {
    // Without a break, find gives npos, which is not less. "a\n" compares 1 < 1 and is one line,
    // "a\nb" compares 1 < 2 and is several.
    return !text.empty() && text.find('\n') < text.size() - 1;
}

// The room for a text without a font size: what the caption's size leaves, or else one or two of the picture's lines.
Size roomForText(const Caption& caption, const CaptionItem& item, PixelSize frame, const Margins& margins,
                 Size region) {
    const CaptionParam& param = caption.param;
    // The text is laid out before the caption is scaled, so the scale is divided out: a width of
    // 0.5 at scale 2 leaves 0.25. A scale that is not positive counts as 1.
    const float scale = param.fScale > 0 ? param.fScale : 1;
    const Size exact = inPixels({param.fWidth / scale, param.fHeight / scale}, frame);
    const Size size{std::trunc(exact.width), std::trunc(exact.height)};
    if (isPositive(exact)) {
        // Large margins can make this zero or negative. fitFontSize then starts from a size of 1,
        // or sets no box when it is the width.
        return {size.width - margins.left - margins.right, size.height - margins.top - margins.bottom};
    }
    const bool vertical = item.param.bVertical != 0;
    // A width of 0 makes fitFontSize lay out without a box, so the height given here becomes the
    // font size. For vertical text, the caption's width plays that part.
    if ((vertical ? param.fWidth : param.fHeight) > 0) return {0, vertical ? size.width : size.height};
    return {0, (hasSeveralLines(item.param.szText) ? 2.0f : 1.0f) * (vertical ? region.width : region.height)};
}

std::optional<Size> backgroundPadding(const CaptionItem& item) {
    const CaptionItemBackground& block = item.background;
    // The plain colour wins when an item has both kinds of background.
    if (item.param.clrBackground.alpha > 0) return Size{kPlainBackgroundPadding, kPlainBackgroundPadding};
    return block.color.alpha > 0 ? std::optional(Size{block.fAdditionalWidth, block.fAdditionalHeight}) : std::nullopt;
}

// The largest font size at which the text fits the room. When it is wrapped, its background has to fit as well.
int fitFontSize(const Caption& caption, const CaptionItem& item, CaptionRender& render, Size room, int frameWidth) {
    // Starts from a font as high as the room and leaves it to the layout to shrink the text into
    // the box.
    TextLayout layout{std::max(truncated<int>(room.height), 1), room.width > 0 ? room : Size{}};
    std::optional<Size> content = render.GetTextContentSize(item, layout, frameWidth);
    if (const auto padding = backgroundPadding(item); padding && caption.wrapSize > 0 && isPositive(room)) {
        constexpr float kLargestWidthStep = 5;
        constexpr int kMostSteps = 256;
        // A tenth of the padding per step. A padding of 0.15 in a room of 400 by 100 gives 6,
        // limited to 5, across and 1.5, cut to 1, down. At least 1 each, so that the box keeps
        // shrinking.
        const Size step{std::clamp(std::trunc(padding->width * room.width / 10), 1.0f, kLargestWidthStep),
                        std::max(std::trunc(padding->height * room.height / 10), 1.0f)};
        for (int steps = 0; content && steps < kMostSteps; ++steps) {
            layout.box = {layout.box.width - step.width, layout.box.height - step.height};
            // The content is compared with the room and not with the smaller box, and less than a
            // pixel too much is accepted: 100.6 fits into 100.
            const bool fits = content->width - room.width < 1 && content->height - room.height < 1;
            if (fits || !isPositive(layout.box)) break;
            content = render.GetTextContentSize(item, layout, frameWidth);
        }
    }
    return content ? render.drawnFontSize() : 0;
}

// The host's size is relative to the frame's width, except in a measure that has been given no frame.
int fontSizeOf(const Caption& caption, const CaptionItem& item, int frameWidth) {
    const float size = item.fontSize();
    // The fitted size is kept relative to the width, so one found as 50 pixels in a frame 1000
    // wide is drawn at about 100 in one 2000 wide.
    if (size <= 0) return pixelFontSize(item.fittedFontSize, frameWidth);
    return caption.isMeasure && caption.measureWidth <= 0 ? truncated<int>(size) : pixelFontSize(size, frameWidth);
}

}  // namespace

std::optional<CaptionLayout> ProcessStretchBackgroundImage(const CaptionCanvas& canvas, Caption& caption,
                                                           CaptionRender& render) {
    if (!caption.namesPicture()) return std::nullopt;
    const auto picture = LoadCaptionImage(canvas.ctx, stretchPicturePath(caption));
    if (!picture) {
        QZLogPrint(SdkLogLevel::Error, "%s line:%d\n", __func__, kNoPictureSite);
        return std::nullopt;
    }
    normalizeCaptionSize(caption, canvas.ownFrame, picture->size);

    // The caption must have an item by now, as front() is undefined on an empty vector.
    CaptionItem& item = caption.items.front();
    const int frameWidth = canvas.frame.width;
    const Margins margins = marginsOf(item.param, sizeOf(picture->size));
    const Rect region = regionOf(item.param, sizeOf(picture->size), margins);
    if (item.fontSize() <= 0 && item.fittedFontSize <= 0) {
        const Size room = roomForText(caption, item, canvas.ownFrame, margins, region.size());
        // Fitted in the caption's own frame, so the stored size does not depend on the frame being
        // drawn.
        const int ownWidth = canvas.ownFrame.width;
        item.fittedFontSize = relativeFontSize(fitFontSize(caption, item, render, room, ownWidth), ownWidth);
    }

    const TextLayout text{fontSizeOf(caption, item, frameWidth), wrapBox(caption, item, canvas.frame)};
    const std::optional<Size> content = render.GetTextContentSize(item, text, frameWidth);
    // An empty layout, unlike nullopt, says that the caption has its picture but no text to put in
    // it.
    if (!content) return CaptionLayout{};
    const Size size{std::trunc(margins.left + margins.right + content->width),
                    std::trunc(margins.top + margins.bottom + content->height)};
    // Unequal margins move the text off the centre. With 30 on the left, 10 on the right and a
    // text 100 wide, the size is 140 and the offset 30 + (100 - 140) / 2 = 10.
    const Vec2 offset{margins.left + (content->width - size.width) / 2,
                      margins.top + (content->height - size.height) / 2};
    return CaptionLayout{.picture = isDrawn(caption.param.szImageName) ? picture : nullptr,
                         .size = size,
                         .stretchRegion = region,
                         .firstItem = TextPlace{*content, offset}};
}

}  // namespace tervyn
