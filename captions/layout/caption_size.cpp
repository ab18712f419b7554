/*
 * Brings the sizes a host gives, in pixels or in fractions of the frame, to fractions, and keeps
 * them fitting when the text or the frame changes. `normalizeCaptionSize` fills in design, display
 * and base size in that order, each from the one before, and can run at every frame because
 * converted values are recognised by being small. `captionBox` reads the outcome,
 * `setMeasuredSize` takes in what a layout measured, and `refitCaption` carries the sizes over to
 * a new frame.
 */
#include "captions/layout/caption_size.h"

#include <algorithm>
#include <cmath>

#include "core/log.h"

namespace tervyn {
namespace {

// A length above this is in pixels, not a fraction.
constexpr float kLargestFraction = 5;
// A template shrinks in these steps until it covers at most half of each side of the frame.
constexpr float kShrinkStep = 0.9f;
constexpr float kLargestTemplateShare = 0.5f;

Size designOf(const CaptionParam& param) {
    return {param.fDesignWidth, param.fDesignHeight};
}

void setDesign(CaptionParam& param, Size size) {
    param.fDesignWidth = size.width;
    param.fDesignHeight = size.height;
}

Size scaled(Size size, float factor) {
    return {size.width * factor, size.height * factor};
}

// A picture that would cover a whole side of the frame gets half its width.
void takeDesignFromPicture(Caption& caption, PixelSize frame) {
    PixelSize picture = caption.imageSize;
    QZLogPrint(SdkLogLevel::Debug, "%s(%p) nImageWidth:%d nImageHeight:%d\n", "RenderCaptionBackgroundImage", &caption,
               picture.width, picture.height);
    if (picture.width >= frame.width || picture.height >= frame.height) {
        const int width = frame.width / 2;
        // A 2000x1000 picture in a 1000x500 frame becomes 500x250. The product is taken in 64 bits
        // so that it cannot overflow, and a very flat picture keeps a height of at least 1.
        picture = {width, static_cast<int>(std::clamp<int64_t>(int64_t{picture.height} * width / picture.width, 1,
                                                               std::numeric_limits<int>::max()))};
    }
    // The height of a very tall picture must not be taken for pixels at the next frame.
    const Size design = inFractions(sizeOf(picture), frame);
    // Both sides shrink by the same factor to keep the shape: a height of 8 is multiplied by 0.625
    // to give 5, which still counts as a fraction.
    setDesign(caption.param, scaled(design, std::min(kLargestFraction / design.height, 1.0f)));
    QZLogPrint(SdkLogLevel::Debug, "%s(%p) originalSize(%.3f %.3f)\n", "RenderCaptionBackgroundImage", &caption,
               caption.param.fDesignWidth, caption.param.fDesignHeight);
}

Size displaySizeOf(Size design, PixelSize frame) {
    // A width of at most 1 is a fraction already and is not shrunk.
    if (design.width <= 1) return design;
    Size size = inFractions(design, frame);
    // An infinite size would never get smaller in the loop below. A finite one ends soon: a width
    // of 1 takes seven steps to reach about 0.478.
    if (!std::isfinite(size.width) || !std::isfinite(size.height)) return {};
    while (size.width > kLargestTemplateShare || size.height > kLargestTemplateShare) size = scaled(size, kShrinkStep);
    return size;
}

void chooseDisplaySize(CaptionParam& param, PixelSize frame) {
    const bool hasText = param.nType == QZ_CAPTION_PLAIN || param.nType == QZ_CAPTION_TEXT;
    // A size that is already set is kept, as is that of a stretched caption or one of another
    // type.
    if (isPositive({param.fWidth, param.fHeight}) || !hasText || param.bStretch) return;
    const Size size = param.fDesignWidth > 0 ? displaySizeOf(designOf(param), frame) : Size{};
    param.fWidth = size.width;
    param.fHeight = size.height;
    if (param.fScale <= 0) param.fScale = 1;
}

PixelSize referenceOf(const Caption& caption, PixelSize frame) {
    const PixelSize stated = caption.referenceFrame;
    // Each side falls back to the frame's on its own, so a host may state only one of them.
    return {stated.width > 0 ? stated.width : frame.width, stated.height > 0 ? stated.height : frame.height};
}

// At every frame, because a host may put its own block, still in pixels, back at any time.
void convertItemBoxes(Caption& caption, PixelSize frame) {
    if (!isPositive(caption.designPixels)) return;
    // With a base size, boxes are fractions of the design; without one, of the reference frame. In
    // a 400x200 design, a box 100 wide centred at x 200 gets a width of 0.25 and a centre of 0.5.
    const Size unit = isPositive(caption.baseSize) ? caption.designPixels : sizeOf(referenceOf(caption, frame));
    for (CaptionItem& item : caption.items) {
        CaptionItemParam& box = item.param;
        // A box whose sides are at most 5 counts as converted, which keeps the next frame from
        // dividing it again.
        if (!item.hasBox() || std::max(box.fWidth, box.fHeight) <= kLargestFraction) continue;
        box.fCenterX /= unit.width;
        box.fWidth /= unit.width;
        box.fCenterY /= unit.height;
        box.fHeight /= unit.height;
    }
}

Size refitted(Size fractions, PixelSize oldFrame, PixelSize newFrame) {
    if (!isPositive(fractions)) return fractions;
    const Size pixels = inPixels(fractions, oldFrame);
    const Size zoom = inFractions(sizeOf(newFrame), oldFrame);
    // The longer side in pixels sets the zoom, so it keeps its fraction and the shape is kept.
    // From a 1000x500 to a 2000x500 frame, 0.5x0.2 is 500x100 pixels, becomes 1000x200 and ends as
    // 0.5x0.4.
    return inFractions(scaled(pixels, pixels.height > pixels.width ? zoom.height : zoom.width), newFrame);
}

}  // namespace

void normalizeCaptionSize(Caption& caption, PixelSize frame, PixelSize picture) {
    CaptionParam& param = caption.param;
    if (caption.imageSize.empty()) caption.imageSize = picture;
    if (!param.bStretch && param.fDesignHeight <= 0 && !caption.imageSize.empty())
        takeDesignFromPicture(caption, frame);
    // Runs while the design may still be in pixels: once turned into a fraction below, it would be
    // taken as it is and not shrunk.
    chooseDisplaySize(param, frame);
    if (!isPositive(caption.baseSize)) {
        // The base is the size at scale 1: a width of 0.4 at scale 2 gives 0.2. It has to be taken
        // before a pending scale replaces the one that the width belongs to.
        caption.baseSize = scaled({param.fWidth, param.fHeight}, param.fScale > 0 ? 1 / param.fScale : 1);
    }
    if (caption.pendingScale > 0) param.fScale = std::exchange(caption.pendingScale, 0.0f);
    if (param.bStretch) return;

    if (param.fDesignHeight > kLargestFraction) {
        // The pixels are kept because later calls find only the fraction, while `convertItemBoxes`
        // still needs them for boxes put back in pixels. A design 540 high in a 1080 reference
        // becomes 0.5 and is not converted again.
        caption.designPixels = designOf(param);
        setDesign(param, inFractions(caption.designPixels, referenceOf(caption, frame)));
    }
    convertItemBoxes(caption, frame);
}

Size captionBox(const Caption& caption, PixelSize frame) {
    if (caption.param.bStretch) return {};
    const Size size = isPositive(caption.baseSize) ? caption.baseSize : designOf(caption.param);
    // An empty size means that the caption has no box of its own.
    return isPositive(size) ? inPixels(size, frame) : Size{};
}

void setMeasuredSize(Caption& caption, Size size, PixelSize frame) {
    const Size old = std::exchange(caption.measuredSize, size);
    // Sizes measured in different frames cannot be compared, so the new one is stored but the
    // centre stays.
    if (std::exchange(caption.measuredFrame, frame) != frame) return;
    const bool keepsEdge = caption.wrapAlignment == QZ_ALIGN_LEFT || caption.wrapAlignment == QZ_ALIGN_RIGHT;
    if (!(caption.wrapSize > 0) || !keepsEdge || !isPositive(old) || caption.items.empty()) return;

    // The centre moves by half the growth, so that the aligned edge stays in place. Left-aligned
    // text growing by 100 pixels at scale 1 moves 50 to the right, or 0.05 of a frame 1000 wide;
    // right-aligned text moves as far to the left.
    const float towardsFreeEdge = (caption.wrapAlignment == QZ_ALIGN_LEFT ? 0.5f : -0.5f) * caption.param.fScale;
    const Size shift = inFractions(scaled({size.width - old.width, size.height - old.height}, towardsFreeEdge), frame);
    // Vertical text is shifted along the height instead.
    if (caption.items.front().param.bVertical) {
        caption.param.fCenterY += shift.height;
    } else {
        caption.param.fCenterX += shift.width;
    }
}

void refitCaption(Caption& caption, PixelSize oldFrame, PixelSize newFrame) {
    CaptionParam& param = caption.param;
    const Size size = refitted({param.fWidth, param.fHeight}, oldFrame, newFrame);
    param.fWidth = size.width;
    param.fHeight = size.height;
    caption.baseSize = refitted(caption.baseSize, oldFrame, newFrame);
    // A design still in pixels is left for `normalizeCaptionSize` to convert.
    if (param.fDesignHeight <= kLargestFraction) setDesign(param, refitted(designOf(param), oldFrame, newFrame));
    // With no old size, the next measurement does not shift the centre; with no reach, the caption
    // has to be laid out again before its reach is known.
    caption.measuredSize = {};
    caption.reach.reset();
}

}  // namespace tervyn
