/*
 * Shapes a label's text, breaks it into lines and, when the box limits both sides, shrinks the
 * fonts until the text fits. shape collects one style and one set of metrics for each span and
 * reshapes only if the shaping input differs. build then lays the result out, either once or
 * repeatedly through fitInto, and reports the final sizes to the styles. Layout always works along
 * and across the lines; the matrix made at the end turns vertical text into the label's space.
 */
#include "text/label/label_paragraph.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/units.h"
#include "render/base/float_compare.h"
#include "text/glyph/glyph_sub_run.h"

namespace tervyn {
namespace {

constexpr float kUnlimited = std::numeric_limits<float>::infinity();
constexpr float kSmallestFittedSize = 1;
// Far beyond any frame; keeps all later sums finite.
constexpr float kLargestFontSize = 1e6f;
constexpr float kLargestSpacing = 1e3f;
// The room that lines need beyond their own area, as they never fill a box exactly.
constexpr float kAreaMargin = 1.2f;

// The limits along the lines (width) and across them (height).
Size limitsOf(const LabelLayoutSettings& settings) {
    // A side of zero or less means no limit, and text on an arc has none at all. For vertical text
    // the sides are exchanged: a layout size of 200 by 300 gives a limit of 300 along the lines
    // and 200 across them.
    const bool bounded = settings.boxMode != BoxMode::Unbounded && !settings.arcAngle;
    const auto limit = [&](float side) { return bounded && side > 0 ? side : kUnlimited; };
    const Size limits{limit(settings.layoutSize.width), limit(settings.layoutSize.height)};
    return settings.isVertical() ? Size{limits.height, limits.width} : limits;
}

float alignedOffset(float leftover, TextAlignment alignment) {
    return alignment == TextAlignment::Center ? leftover / 2 : alignment == TextAlignment::End ? leftover : 0;
}

SpanMetrics scaledMetrics(SpanMetrics metrics, float factor) {
    // Size and spacing are both in pixels and must shrink together. The height multiplier is
    // relative to the size and stays as it is.
    metrics.fontSize *= factor;
    metrics.letterSpacing *= factor;
    return metrics;
}

}  // namespace

void LabelParagraph::build(std::string text, std::span<const StyleRange> ranges, LabelTextStyleImpl& defaultStyle,
                           const LabelLayoutSettings& settings) {
    shape(std::move(text), ranges, defaultStyle, settings);

    const bool vertical = settings.isVertical();
    const Size limits = limitsOf(settings);
    const ParagraphStyle style{limits.width, vertical ? settings.verticalAlignment : settings.horizontalAlignment,
                               vertical};
    Size size = limits;
    float offset = 0;
    // Shrinking needs both limits. With one or none, the text is laid out once at full size and
    // the label takes the paragraph's rounded size, so there is no leftover to align in.
    if (std::isfinite(limits.width) && std::isfinite(limits.height)) {
        fitInto(style, limits.height);
        offset = alignedOffset(limits.height - paragraph_.height,
                               vertical ? settings.horizontalAlignment : settings.verticalAlignment);
    } else {
        paragraph_ = layOutParagraph(shaped_, metrics_, style);
        size = {roundToPixel(paragraph_.width), roundToPixel(paragraph_.height)};
    }
    for (size_t i = 0; i < styles_.size(); ++i) {
        styles_[i]->setFittedSize(metrics_[i].fontSize);
    }
    contentSize_ = vertical ? Size{size.height, size.width} : size;
    // The quarter turn sends the paragraph's y towards negative x, and the translation brings it
    // back inside. In a label 200 wide without an offset, the point (0, 10) lands at (190, 0), so
    // lines follow each other from right to left.
    toLabelSpace_ = vertical ? Matrix3::translation(contentSize_.width - offset, 0) * Matrix3::rotation(kQuarterTurn)
                             : Matrix3::translation(0, offset);
}

// The shaped text is kept on purpose: shape calls this first and then compares its new input with
// the old one to avoid shaping again.
void LabelParagraph::clear() {
    paragraph_ = {};
    styles_.clear();
    metrics_.clear();
}

void LabelParagraph::shape(std::string text, std::span<const StyleRange> ranges, LabelTextStyleImpl& defaultStyle,
                           const LabelLayoutSettings& settings) {
    clear();
    const std::shared_ptr<FontCollection> fonts = EnsureFontCollection();
    const auto bounded = [](float spacing) { return std::clamp(spacing, -kLargestSpacing, kLargestSpacing); };
    // What ends a shaping run besides the font: a change of size, weight or slant.
    struct RunLook {
        float size;
        bool bold;
        bool italic;

        bool operator==(const RunLook&) const = default;
    };
    std::vector<RunLook> looks;
    // Adds to three lists in step, so an index is valid in all of them. The spacing is a multiple
    // of the font size and becomes pixels here.
    const auto addStyle = [&](LabelTextStyleImpl& style) {
        const ParagraphTextStyle resolved =
            style.toParagraphStyle(*fonts, bounded(settings.lineSpacing), !settings.arcAngle);
        const float size = std::min(resolved.fontSize, kLargestFontSize);
        styles_.emplace_back(&style);
        metrics_.push_back({size, size * bounded(settings.letterSpacing), resolved.heightMultiplier});
        looks.push_back({size, style.fontDesc().bold, style.fontDesc().italic});
        return resolved.typeface;
    };
    const BaseDirection direction =
        isRightToLeftDirection(settings.direction) ? BaseDirection::RightToLeft : BaseDirection::FirstStrong;
    ShapingInput input{std::move(text), {}, direction, bounded(settings.letterSpacing) != 0};
    const auto addSpan = [&](size_t end, LabelTextStyleImpl& style) {
        // Spans are stored by their ends alone, so ends must rise and an empty span is skipped. In
        // a text of 10 bytes, a range from 3 to 6 gives spans ending at 3, 6 and 10; a range from
        // 0 to 6 gives ends at 6 and 10.
        if (end > (input.spans.empty() ? 0 : input.spans.back().end)) {
            TypefaceRef typeface = addStyle(style);
            // Equal looks share the index of the first one, so styles that differ in colour alone
            // do not look different to the shaper.
            const auto look = static_cast<uint32_t>(std::ranges::find(looks, looks.back()) - looks.begin());
            input.spans.push_back({end, std::move(typeface), look});
        }
    };
    for (const StyleRange& range : ranges) {
        // A missing style, or one of another kind, falls back to the default.
        auto* style = dynamic_cast<LabelTextStyleImpl*>(range.style.get());
        addSpan(range.start, defaultStyle);
        addSpan(range.end, style ? *style : defaultStyle);
    }
    addSpan(input.text.size(), defaultStyle);
    // The default style is added even if no span uses it. It keeps the metrics from being empty,
    // and shrinkCoarsely relies on it being last. Without a typeface for it, no text is shaped at
    // all.
    if (!addStyle(defaultStyle)) {
        input = {};
    }
    if (input != shaped_.input) {
        shaped_ = shapeText(std::move(input), *fonts);
        ++shapeCount_;
    }
}

float LabelParagraph::largestFontSize() const {
    return std::ranges::max(metrics_, {}, &SpanMetrics::fontSize).fontSize;
}

void LabelParagraph::shrinkBy(float percent) {
    // The lower bound stops the largest font at exactly 1: from 1.005, a step of one percent would
    // give 0.995. All spans share the factor, so smaller ones can drop below 1.
    const float factor = std::max(1 - percent / 100, kSmallestFittedSize / largestFontSize());
    for (SpanMetrics& metrics : metrics_) {
        metrics = scaledMetrics(metrics, factor);
    }
}

// Halves the size while the text plainly needs more area than the box has, which spares many steps of one percent.
void LabelParagraph::shrinkCoarsely(const ParagraphStyle& style, float heightLimit) {
    const SpanMetrics base = metrics_.back();
    const auto areaFits = [&](float size) {
        // The trial gives every span the same size, which makes the result an estimate and not a
        // final fit.
        const std::vector uniform(metrics_.size(), scaledMetrics(base, size / base.fontSize));
        const Paragraph trial = layOutParagraph(shaped_, uniform, style);
        return style.widthLimit * heightLimit >= roundToPixel(trial.longestLine) * trial.height * kAreaMargin;
    };
    const float largest = largestFontSize();
    float failed = largest;
    // Stops at the last size whose half was not rejected. From 80, if 40 fails and 20 passes, the
    // result is 40, and fitInto does the rest in small steps. A base size of zero would divide by
    // zero in the trial.
    while (base.fontSize > 0 && failed / 2 >= kSmallestFittedSize && !areaFits(failed / 2)) {
        failed /= 2;
    }
    if (failed < largest) {
        shrinkBy((largest - failed) / largest * 100);
    }
}

void LabelParagraph::fitInto(const ParagraphStyle& style, float heightLimit) {
    shrinkCoarsely(style, heightLimit);
    // Each step takes one percent of the present size: 100, 99, 98.01. The layout runs before the
    // test, so the paragraph matches the metrics on return.
    for (;; shrinkBy(1)) {
        paragraph_ = layOutParagraph(shaped_, metrics_, style);
        const bool fits = roundToPixel(paragraph_.longestLine) <= style.widthLimit &&
                          (paragraph_.height <= heightLimit || visuallyEqual(paragraph_.height, heightLimit));
        // Text that still does not fit at the smallest size is accepted as it is. The tolerant
        // comparison matters because rounding can leave the size a hair above 1, where shrinking
        // no longer gets anywhere.
        if (fits || largestFontSize() <= kSmallestFittedSize || visuallyEqual(largestFontSize(), kSmallestFittedSize)) {
            return;
        }
    }
}

bool LabelParagraph::hasDirtyStyle() const {
    return std::ranges::any_of(styles_, [](const auto& style) { return style->isDirty(); });
}

bool LabelParagraph::sharesGlyphImages(float scale, float otherScale) const {
    // One span that needs another image size is enough to fail, since the images of all spans are
    // chosen by the same scale.
    return std::ranges::all_of(metrics_, [&](const SpanMetrics& span) {
        return ChooseDistanceFieldFont(span.fontSize, scale).size ==
               ChooseDistanceFieldFont(span.fontSize, otherScale).size;
    });
}

}  // namespace tervyn
