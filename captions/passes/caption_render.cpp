/*
 * Turns the settings of a caption item into a label, measures it, places it and draws it.
 * GetTextContentSize fills the label through setTextParams, initLabel then places it at a pose,
 * and labelTransform and drawLabel use it as it was left. The label lives in the renderer under
 * one id, so each measurement overwrites the one before, and the last one is what gets drawn. Two
 * results are kept between frames by the item's revision: whether the text overflows its box, and
 * the effects read from files.
 */
#include "captions/passes/caption_render.h"

#include <algorithm>

#include "core/log.h"
#include "core/numeric.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/text.h"
#include "text/label/label_skia.h"
#include "text/renderer/sdf_renderer_impl.h"
#include "text/unicode/utf.h"

namespace tervyn {
namespace {

// A relative size of 100 is this share of the frame's width.
constexpr double kFontShareOfWidth = 0.58;
// The upper bound in usableFontSize, for the item's own font and for those of its style ranges.
constexpr int kLargestFontSize = 16384;
constexpr int kPreparedFontSize = 48;
// This and the next number only appear in log messages; nothing branches on them.
constexpr int kEmptyTextSite = 375;
constexpr int kNoTextSizeSite = 1166;
constexpr Color4B kDefaultTextColor{255, 255, 255, 255};

// Empty when the font has not been installed beside the library.
const std::string& getDefaultFontFilePath() {
    // Looked up once per process, so a font file that appears later is not noticed. The string is
    // never deleted, which keeps the returned reference valid until the very end.
    static const auto* const path = [] {
        const std::string file = resourcePath("font/PingFang-SC-Regular.otf");
        if (fileExists(file)) return new std::string(file);
        QZLogPrint(SdkLogLevel::Debug, "%s %s apiIsFileExist false\n", "CaptionRender::getDefaultFontFilePath",
                   file.c_str());
        return new std::string;
    }();
    return *path;
}

// The lower bound keeps a size of 0 or less from reaching the label: it becomes 1.
float usableFontSize(int size) {
    return static_cast<float>(std::clamp(size, 1, kLargestFontSize));
}

LabelFontDesc fontOf(const CaptionItemParam& item, int fontSize) {
    // A font path wins over a font name. Only when both are empty does the default file come in,
    // and when that is missing as well, a family name is left for the system to find.
    LabelFontDesc font{.name = item.szFontPath[0] ? &item.szFontPath[0] : &item.szFontName[0],
                       .size = usableFontSize(fontSize),
                       .italic = item.bItalic != 0,
                       .bold = item.bBold != 0,
                       .underline = item.bUnderline != 0};
    if (font.name.empty()) font.file = getDefaultFontFilePath();
    if (font.name.empty() && font.file.empty()) font.name = "黑体";
    return font;
}

TextAlignment alignmentOf(int32_t alignment) {
    // Any value but left and right, unknown ones included, is centred.
    if (alignment == QZ_ALIGN_LEFT) return TextAlignment::Start;
    return alignment == QZ_ALIGN_RIGHT ? TextAlignment::End : TextAlignment::Center;
}

void setParagraph(LabelSkia& label, const CaptionItemParam& item, Size box) {
    // One positive side is enough for a box, as wrapBox leaves the other at 0. With both at 0 the
    // text is measured without limits.
    label.setBoxMode(box.width > 0 || box.height > 0 ? BoxMode::Bounded : BoxMode::Unbounded);
    label.setLayoutSize(box.width, box.height);
    const TextAlignment along = alignmentOf(item.nAlignment);
    // The item's alignment works along its lines, which run downwards in vertical text, so it
    // moves to the vertical axis there. The other axis is centred.
    label.setTextAlignment(item.bVertical ? TextAlignment::Center : along);
    label.setVerticalAlignment(item.bVertical ? along : TextAlignment::Center);
    label.setTextDirection(item.bVertical ? TextDirection::Vertical : TextDirection::Horizontal);
    label.setLineSpacing(item.fLineSpacing);
    label.setLetterSpacing(item.fWordSpacing);
}

// The text is always opaque here: the label's opacity fades it together with its stroke, shadow and background.
void setColors(LabelSkia& label, const CaptionItem& item) {
    const QZColor& text = item.param.clrText;
    // A colour left at zero counts as not set and gives white. The alpha of any other colour is
    // replaced by 1.
    label.setColor(isZero(text) ? kDefaultTextColor : colorBytes({text.red, text.green, text.blue, 1}));

    const CaptionItemShadow& shadow = item.shadow;
    // Whether there is a shadow depends on `item.shadow` alone; any one of its fields is enough.
    // The colour in `param` only takes the place of the shadow's own.
    const bool hasShadow = !isZero(shadow.color) || shadow.fDistance != 0 || shadow.fAngle != 0 || shadow.fBlur != 0;
    const QZColor& shadowColor = hasPositiveChannel(item.param.clrShadow) ? item.param.clrShadow : shadow.color;
    label.setShadow(hasShadow, hasShadow ? colorBytes(shadowColor) : Color4B{}, shadow.fDistance, shadow.fAngle,
                    shadow.fBlur);

    // The stroke follows the same rule: `item.stroke` switches it on, and the colour in `param`
    // can only replace its colour.
    const bool hasStroke = !isZero(item.stroke.color) || item.stroke.fWidth != 0;
    const QZColor& strokeColor = hasPositiveChannel(item.param.clrStroke) ? item.param.clrStroke : item.stroke.color;
    label.setOutline(hasStroke, hasStroke ? colorBytes(strokeColor) : Color4B{}, item.stroke.fWidth);
}

std::optional<LabelBackgroundParams> backgroundOf(const CaptionItem& item) {
    using Mode = LabelBackgroundParams::Mode;
    // The item's background block wins as soon as it is at all visible. The plain background
    // colour counts only without it, and is drawn line by line with square corners and fixed
    // padding.
    if (const CaptionItemBackground& block = item.background; block.color.alpha > 0) {
        return LabelBackgroundParams{.color = colorBytes(block.color),
                                     .mode = block.nType != 0 ? Mode::EachLine : Mode::WholeText,
                                     .radiusFactor = block.fCornerRadius,
                                     .padX = block.fAdditionalWidth,
                                     .padY = block.fAdditionalHeight,
                                     .marginX = block.fOffsetX / 2,
                                     .marginY = block.fOffsetY / 2};
    }
    if (!(item.param.clrBackground.alpha > 0)) return std::nullopt;
    return LabelBackgroundParams{.color = colorBytes(item.param.clrBackground),
                                 .mode = Mode::EachLine,
                                 .radiusFactor = 0,
                                 .padX = kPlainBackgroundPadding,
                                 .padY = kPlainBackgroundPadding};
}

// The end of the character that `offset` lies in, or `offset` itself where a character starts.
size_t characterEnd(std::string_view text, size_t offset) {
    // In "aé", which is three bytes long, offset 2 lies inside the second character and gives 3,
    // while offset 1 is its start and stays.
    if (characterStart(text, offset) == offset) return offset;
    const auto continues = [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; };
    while (offset < text.size() && continues(text[offset])) ++offset;
    return offset;
}

// Without its style. The system's code page is UTF-8, so two of the three units count bytes. A range of the code page
// takes every character that it reaches into.
template <typename Block>
std::optional<StyleRange> rangeOf(const Block& block, std::string_view text) {
    // Negative and empty ranges have to go before the casts, which would turn a negative start
    // into a huge one.
    if (block.nStart < 0 || block.nEnd <= block.nStart) return std::nullopt;
    StyleRange range{.start = static_cast<size_t>(block.nStart), .end = static_cast<size_t>(block.nEnd)};
    if (block.nRangeUnit == QZ_RANGE_UTF16) range.encoding = RangeEncoding::Utf16Units;
    // The end is held to the length of the text first. A range of 8 to 10 in a text of 6 bytes
    // becomes 8 to 6, which the last check drops.
    if (block.nRangeUnit == QZ_RANGE_CODE_PAGE) range.end = characterEnd(text, std::min(range.end, text.size()));
    return range.start < range.end ? std::optional(range) : std::nullopt;
}

// A label has one highlight, so of several the last counts.
void setSelection(LabelSkia& label, const CaptionItem& item) {
    // Only the last block is looked at. If its range is not usable, the highlight is cleared and
    // the earlier blocks are not tried.
    const CaptionTextSelect* block = item.selections.empty() ? nullptr : &item.selections.back();
    if (const auto range = block ? rangeOf(*block, fieldText(item.param.szText)) : std::nullopt) {
        label.setSelection({range->start, range->end}, colorBytes(block->color), range->encoding);
    } else {
        label.clearSelection();
    }
}

// `font` comes in as the item's own. The block replaces its size and name only where it gives
// them, but its bold, italic and underline flags and its colour always count, so a range in a bold
// item is not bold unless the block says so.
void setRangeLook(LabelTextStyle& style, const CaptionTextStyle& block, LabelFontDesc font, int frameWidth) {
    if (block.fFontSize > 0) font.size = usableFontSize(pixelFontSize(block.fFontSize, frameWidth));
    if (block.szFont[0]) font.name = fieldText(block.szFont);
    font.bold = block.bBold != 0;
    font.italic = block.bItalic != 0;
    font.underline = block.bUnderline != 0;
    style.setFont(font);
    style.setColor(colorBytes(block.color));
    // Without a positive distance the style's shadow is not touched, and the stroke below is
    // treated the same way.
    if (block.fShadowDistance > 0) {
        style.setShadow(true, colorBytes(block.shadowColor), block.fShadowDistance, block.fShadowAngle,
                        block.fShadowBlur);
    }
    if (block.fStrokeWidth > 0) style.setOutline(true, colorBytes(block.strokeColor), block.fStrokeWidth);
}

void logTextParams(const CaptionRender& render, const CaptionItem& item, const TextLayout& layout, int frameWidth) {
    QZLogPrint(SdkLogLevel::Debug,
               "%s(%p) text:%s len:%d m_viewPortSize:%.3f m_fontSizeNormal:%.3f m_fontSize %d "
               "m_textDimensionsWidth:%d m_textDimensionsHeight:%d fWordWarpSize:%.3f\n",
               "CaptionRender::setTextParams", address(render), item.param.szText,
               static_cast<int>(fieldText(item.param.szText).size()), static_cast<double>(frameWidth), item.fontSize(),
               layout.fontSize, truncated<int>(layout.box.width), truncated<int>(layout.box.height),
               item.owner->wrapSize);
}

void logPlacement(const CaptionRender& render, const CaptionItem& item, Vec2 anchor, const CaptionPose& pose) {
    const Caption& caption = *item.owner;
    const Rect& rect = render.textRect();
    QZLogPrint(SdkLogLevel::Debug,
               "%s(%p) len:%d centerPosition(%.3f %.3f) anchX:%.3f anchY:%.3f m_fontSize:%d "
               "m_captionStretchSize(%.3f %.3f) pos(%.3f %.3f) m_textRect:(%.3f %.3f %.3f %.3f) "
               "m_labelContentSize:(%.3f %.3f) scale:%.3f angle:%.3f\n",
               "CaptionRender::initLabel", address(render), static_cast<int>(fieldText(item.param.szText).size()),
               caption.param.fCenterX, caption.param.fCenterY, anchor.x, anchor.y, render.drawnFontSize(),
               caption.measuredSize.width, caption.measuredSize.height, rect.x, rect.y, rect.x, rect.y, rect.right(),
               rect.bottom(), rect.width, rect.height, pose.scale, pose.angle);
}

}  // namespace

int pixelFontSize(float relativeSize, int frameWidth) {
    // The added half rounds to the nearest pixel. A relative size of 10 in a frame 1080 wide is
    // 62.64 pixels, which gives 63.
    return truncated<int>(frameWidth * kFontShareOfWidth * relativeSize / 100 + 0.5);
}

float relativeFontSize(int pixelSize, int frameWidth) {
    // The way back from pixelFontSize, but not an exact one because of the rounding there: 63
    // pixels at a width of 1080 give about 10.06, not 10. The width must not be 0.
    return static_cast<float>(pixelSize * 100.0 / (frameWidth * kFontShareOfWidth));
}

// The label is not one of the cache's: making room there could destroy a label that has been drawn, and with it vertex
// arrays that belong to the render thread's context.
void loadFontsOf(const CaptionItem& item) {
    const AutoPtr<LabelSkia> label = LabelSkia::create(nullptr);
    label->setString(item.param.szText);
    label->setFont(fontOf(item.param, kPreparedFontSize));
    // The size itself is not needed. Asking for it makes the label lay out its text, and that is
    // what needs the fonts.
    label->getContentSize();
}

// Looked up afresh on each call and not checked, so initSDFRender must have created the label
// before anything here reads it.
LabelSkia& CaptionRender::label() const {
    return *renderer_->getLabel(labelId_);
}

void CaptionRender::initSDFRender(const CaptionItem& item, int fontSize) {
    renderer_->createLabel(labelId_, fontOf(item.param, fontSize), item.param.szText);
}

std::optional<Size> CaptionRender::GetTextContentSize(const CaptionItem& item, const TextLayout& layout,
                                                      int frameWidth) {
    if (item.param.szText[0]) {
        // The label keeps this layout after the call, even when no size comes back. Whatever
        // places or draws it later sees the last layout that was measured.
        setTextParams(item, layout, frameWidth);
        if (const Size size = label().getContentSize(); isPositive(size)) return size;
    } else {
        QZLogPrint(SdkLogLevel::Debug, "invalid params fail %d \n", kEmptyTextSite);
    }
    QZLogPrint(SdkLogLevel::Debug, "%s getTextSize failed text:%s line %d \n", "CaptionRender::setTextParams",
               item.param.szText, kNoTextSizeSite);
    return std::nullopt;
}

// Finding out takes a layout of its own, so the answer is kept.
bool CaptionRender::overflows(const CaptionItem& item, const TextLayout& layout, int frameWidth) {
    // The answer holds for one revision of the item and one layout. A miss measures again and
    // leaves the label without its box, while a hit does not touch the label, so the caller has to
    // measure once more with the layout it chooses, as layOutItem does.
    if (!overflow_ || overflow_->revision != item.revision || overflow_->layout != layout) {
        // Measured with the font size alone, so no box wraps or limits the text. A text that
        // cannot be measured counts as 0 by 0 and does not overflow.
        const Size size = GetTextContentSize(item, {layout.fontSize}, frameWidth).value_or(Size{});
        overflow_ = {item.revision, layout, size.width > layout.box.width || size.height > layout.box.height};
    }
    return overflow_->overflows;
}

// Read from the label, so it is the size after usableFontSize has limited it, which may differ
// from the one in the layout.
int CaptionRender::drawnFontSize() const {
    return truncated<int>(label().fontDesc().size);
}

void CaptionRender::setTextParams(const CaptionItem& item, const TextLayout& layout, int frameWidth) {
    logTextParams(*this, item, layout, frameWidth);
    // Has to come first: label() finds nothing to set up until the label exists under its id.
    initSDFRender(item, layout.fontSize);
    LabelSkia& text = label();
    setParagraph(text, item.param, layout.box);
    setColors(text, item);
    setKaraokeColor(item.param.clrKaraoke);
    const std::optional<LabelBackgroundParams> background = backgroundOf(item);
    // An absent background or effect is switched off explicitly, so that the label does not depend
    // on what was set on it before.
    text.setBackground(background.has_value(), background ? &*background : nullptr);
    const TextStyleDesc* effect = effectOf(item, item.effectPath);
    text.setEffect(effect != nullptr, effect);
    addStyleRanges(item, layout.fontSize, frameWidth);
    setSelection(text, item);
}

// Without a colour, the karaoke style is the scripts' to set.
void CaptionRender::setKaraokeColor(const QZColor& color) {
    const bool hadColor = std::exchange(hasKaraokeColor_, !isZero(color));
    const TextBaseConfig config{.color = colorBytes(color)};
    // When a colour goes away the label is told so once, with null. On the calls after that both
    // flags are false and the label is left alone, so a style that a script has set in the
    // meantime survives.
    if (hasKaraokeColor_ || hadColor) label().setTextBaseConfig(hasKaraokeColor_ ? &config : nullptr);
}

void CaptionRender::addStyleRanges(const CaptionItem& item, int fontSize, int frameWidth) {
    LabelSkia& text = label();
    for (const CaptionTextStyle& block : item.styles) {
        std::optional<StyleRange> range = rangeOf(block, fieldText(item.param.szText));
        // A block whose range is not usable is skipped before a style is created for it.
        if (!range) continue;
        range->style = text.createTextStyle();
        // Each range starts again from the item's font, so one block's changes do not carry over
        // to the next.
        setRangeLook(*range->style, block, fontOf(item.param, fontSize), frameWidth);
        const TextStyleDesc* effect = effectOf(item, std::string(fieldText(block.szEffectConfig)));
        // A block without an effect, or with one that cannot be read, takes the item's.
        if (!effect) effect = effectOf(item, item.effectPath);
        range->style->setEffect(effect != nullptr, effect);
        text.addTextStyleRange(*range);
    }
}

const TextStyleDesc* CaptionRender::effectOf(const CaptionItem& item, const std::string& path) {
    if (path.empty()) return nullptr;
    // Effects are built from the item's values as well as from the file, so a new revision throws
    // them all away. Pointers returned earlier are invalid from then on.
    if (std::exchange(effectsRevision_, item.revision) != item.revision) effects_.clear();
    const auto [entry, isNew] = effects_.try_emplace(path);
    // A path is parsed only the first time it is met. A file that cannot be read leaves an empty
    // entry, so it is not tried again until the item changes.
    if (const auto config = isNew ? ParseTextEffectConfig(path) : std::nullopt) {
        entry->second = BuildTextStyleDescFromConfig(*item.owner, item, *config);
    }
    return entry->second ? &*entry->second : nullptr;
}

void CaptionRender::initLabel(const CaptionItem& item, const TextPlace& place, const CaptionPose& pose) {
    // With the caption's centre at (500, 300), an offset of (100, 0) and a text of 200 by 80, the
    // corner is (500, 260).
    const Vec2 corner = pose.center + place.offset - Vec2{place.size.width, place.size.height} / 2;
    textRect_ = {corner.x, corner.y, place.size.width, place.size.height};
    pivot_ = place.turnsInPlace ? textRect_.center() : pose.center;
    // The pivot as a share of the text's box. For that text it is (0.5, 0.5) when it turns in
    // place, and (0, 0.5) when it turns about the caption's centre, which lies on its left edge. A
    // pivot outside the box gives values below 0 or above 1. The size must not be 0 on either
    // side, which holds for every size that GetTextContentSize returns.
    const Vec2 anchor{(pivot_.x - corner.x) / place.size.width, (pivot_.y - corner.y) / place.size.height};
    logPlacement(*this, item, anchor, pose);

    LabelSkia& text = label();
    text.setAnchorPoint(anchor);
    text.setScale(pose.scale);
    text.setPosition(corner);
    text.setRotation(pose.angle);
    // The item's alpha and the key-framed opacity multiply: 0.5 and 0.5 leave a quarter.
    // colorBytes serves here only to turn that into a byte.
    text.setOpacity(colorBytes({.alpha = item.param.fAlpha * pose.textOpacity}).a);
    text.setMergeRender(false);
    text.resetLetterAnimation();
    // A label finds the strokes for a script's pen only once it has met its renderer. This visit draws nothing.
    text.visit(renderer_, {}, LabelSkia::kSkipLetters | LabelSkia::kSkipUnderlay);
}

// Meaningful after initLabel, which sets the anchor, scale, position and rotation that it is made
// of.
Mat4 CaptionRender::labelTransform() const {
    return label().getNodeToParentTransform();
}

void CaptionRender::drawLabel(const Mat4& projection) const {
    // No skip flags here, unlike the visit in initLabel, so the letters and what lies under them
    // are drawn this time.
    label().visit(renderer_, projection, 0);
}

}  // namespace tervyn
