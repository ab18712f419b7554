/*
 * Works out the caption's size first and then the font size, box and offset of its items.
 * layOutCaption tries the stretching picture, falls back to the fixed layout, and records the
 * measured size; further items then go through layOutItem with the finished layout. Text is
 * measured by the CaptionRender passed in, which keeps the label of its last measurement, so each
 * item's render has to be measured with the layout that will be drawn.
 */
#include "captions/passes/caption_layout.h"

#include <cmath>

#include "captions/passes/stretch_layout.h"
#include "core/numeric.h"

namespace tervyn {
namespace {

// In whole pixels. The margin keeps a share that a float only comes near from costing one.
Size boxInside(const CaptionItem& item, Size whole) {
    // A product of 539.9999 gives 540 instead of 539, while 539.99 still gives 539.
    constexpr float kMargin = 1e-3f;
    return {std::trunc(whole.width * item.param.fWidth + kMargin),
            std::trunc(whole.height * item.param.fHeight + kMargin)};
}

int wantedFontSize(const CaptionItem& item, float fallback) {
    return truncated<int>(item.fontSize() > 0 ? item.fontSize() : fallback);
}

// Over a picture the text always fills its box, whatever size it asks for.
TextLayout layoutInCaptionBox(const CaptionItem& item, const CaptionLayout& layout) {
    const Size box = boxInside(item, layout.size);
    // The extent across a line: for vertical text that is the width. A box of 800 by 200 over a
    // picture gives a font size of 200 to horizontal text and 800 to vertical text.
    const float lineHeight = item.param.bVertical ? box.width : box.height;
    return {layout.picture ? truncated<int>(lineHeight) : wantedFontSize(item, lineHeight), box};
}

// A caption without a size is as large as its text, which its box, a share of the frame, only keeps from growing.
TextLayout freeLayout(const CaptionCanvas& canvas, const Caption& caption, const CaptionItem& item,
                      CaptionRender& render) {
    const Size box = boxInside(item, sizeOf(canvas.frame));
    const TextLayout boxed{wantedFontSize(item, std::min(box.width, box.height)), box};
    // A stretching picture grows with its text, and a word-wrap size sets a limit of its own, so
    // neither is held to the item's box.
    const bool limited = item.hasBox() && !caption.param.bStretch && !(caption.wrapSize > 0);
    if (limited && render.overflows(item, boxed, canvas.frame.width)) return boxed;
    // The text fits or is not limited, so it is measured without the item's box and takes its own
    // size.
    return {boxed.fontSize, wrapBox(caption, item, canvas.frame)};
}

// An item without a centre lies in the caption's. In a caption without a size, its centre counts from there.
Vec2 itemOffset(const Caption& caption, const CaptionItem& item, Size captionSize, PixelSize frame) {
    const CaptionItemParam& param = item.param;
    // Both coordinates have to be positive for the centre to count; with one of them at 0 the item
    // lies in the middle.
    if (caption.param.bStretch || !(param.fCenterX > 0 && param.fCenterY > 0)) return {};
    if (isPositive(captionSize)) {
        // In a caption 400 wide, a centre of 0.75 lies 100 to the right of the middle, and 0.5
        // lies on it.
        return {(param.fCenterX - 0.5f) * captionSize.width, (param.fCenterY - 0.5f) * captionSize.height};
    }
    const Size offset = inPixels({param.fCenterX, param.fCenterY}, frame);
    return {offset.width, offset.height};
}

CaptionLayout layOutFixedCaption(const CaptionCanvas& canvas, Caption& caption, CaptionRender* firstRender) {
    CaptionLayout layout;
    if (!caption.param.bStretch) layout.picture = GetCaptionBackgroundImage(canvas.ctx, caption);
    // The picture has to be loaded before this, because its size can decide the caption's. The
    // fractions are taken of the project's frame, and only the box below is worked out in the
    // frame being drawn.
    normalizeCaptionSize(caption, canvas.ownFrame, layout.picture ? layout.picture->size : PixelSize{});
    layout.size = captionBox(caption, canvas.frame);
    if (!firstRender) return layout;
    layout.firstItem = layOutItem(canvas, caption, caption.items.front(), *firstRender, layout);
    // A first item without text hides the picture too. drawnSize then finds nothing to measure,
    // and the recorded size stays as it was.
    if (!caption.items.front().param.szText[0]) layout.picture = nullptr;
    return layout;
}

Size drawnSize(const CaptionCanvas& canvas, const Caption& caption, const CaptionLayout& layout) {
    if (layout.stretchRegion) return layout.size;
    if (layout.picture)
        return EvaluateCaptionKeyFrames(caption, canvas.frame, canvas.time()).size.value_or(layout.size);
    if (!layout.firstItem) return {};
    // Text in a box of its own inside a sized caption counts as the whole caption; otherwise the
    // measured text does.
    return isPositive(layout.size) && caption.items.front().hasBox() ? layout.size : layout.firstItem->size;
}

}  // namespace

CaptionLayout layOutCaption(const CaptionCanvas& canvas, Caption& caption, CaptionRender* firstRender) {
    std::optional<CaptionLayout> layout;
    if (caption.param.bStretch && firstRender) layout = ProcessStretchBackgroundImage(canvas, caption, *firstRender);
    if (!layout) layout = layOutFixedCaption(canvas, caption, firstRender);
    // An empty size is not recorded, so a frame that draws nothing keeps the last good one.
    if (const Size size = drawnSize(canvas, caption, *layout); isPositive(size)) {
        setMeasuredSize(caption, size, canvas.frame);
    }
    return *layout;
}

std::optional<TextPlace> layOutItem(const CaptionCanvas& canvas, const Caption& caption, const CaptionItem& item,
                                    CaptionRender& render, const CaptionLayout& layout) {
    // The stretching picture is fitted to its text, so its size must not in turn limit the text.
    const bool inCaptionBox = !caption.param.bStretch && isPositive(layout.size);
    const TextLayout text =
        inCaptionBox && item.hasBox() ? layoutInCaptionBox(item, layout) : freeLayout(canvas, caption, item, render);
    // A font size of 0 is turned away here, because the renderer would raise it to 1 and draw tiny
    // text.
    const std::optional<Size> size =
        text.fontSize > 0 ? render.GetTextContentSize(item, text, canvas.frame.width) : std::nullopt;
    if (!size) return std::nullopt;
    return TextPlace{*size, itemOffset(caption, item, layout.size, canvas.frame), !inCaptionBox && !item.hasBox()};
}

Size wrapBox(const Caption& caption, const CaptionItem& item, PixelSize frame) {
    if (!(caption.wrapSize > 0)) return {};
    const Size limit = inPixels({caption.wrapSize, caption.wrapSize}, frame);
    // Only the length of a line is limited, and the 0 leaves the other side open. With a wrap size
    // of 0.5 in a frame of 1080 by 1920, horizontal text gets {540, 0} and vertical text {0, 960}.
    return item.param.bVertical ? Size{0, std::trunc(limit.height)} : Size{std::trunc(limit.width), 0};
}

}  // namespace tervyn
