#pragma once

#include <span>
#include <string>
#include <vector>

#include "render/base/matrix3.h"
#include "text/label/label.h"
#include "text/label/style_range.h"
#include "text/style/label_text_style_impl.h"

namespace tervyn {

// A label's text, shaped, fitted into its box and broken into lines.
class LabelParagraph {
public:
    // `ranges` are normalised. The text is shaped again only when it, its fonts, its direction or whether it is spaced
    // have changed.
    void build(std::string text, std::span<const StyleRange> ranges, LabelTextStyleImpl& defaultStyle,
               const LabelLayoutSettings& settings);
    void clear();

    const Paragraph& paragraph() const { return paragraph_; }
    // The label's size before any background is added, in whole pixels unless both limits give it.
    Size contentSize() const { return contentSize_; }
    // From the paragraph's pixels to the label's: the alignment across the lines, and the turn of vertical text.
    const Matrix3& toLabelSpace() const { return toLabelSpace_; }

    const AutoPtr<LabelTextStyleImpl>& styleOf(const ShapedCluster& cluster) const { return styles_[cluster.span]; }
    // The size after fitting.
    float fontSizeOf(const ShapedCluster& cluster) const { return metrics_[cluster.span].fontSize; }
    // Of the font that the style names, even where the cluster comes from a fallback.
    const FontMetrics& fontMetricsOf(const ShapedCluster& cluster) const {
        return shaped_.input.spans[cluster.span].typeface->metrics();
    }
    bool hasDirtyStyle() const;
    // Whether the glyph images that suit one drawing scale also suit the other.
    bool sharesGlyphImages(float scale, float otherScale) const;

    // How often a text has been shaped.
    size_t shapeCount() const { return shapeCount_; }

private:
    void shape(std::string text, std::span<const StyleRange> ranges, LabelTextStyleImpl& defaultStyle,
               const LabelLayoutSettings& settings);
    float largestFontSize() const;
    void shrinkBy(float percent);
    void shrinkCoarsely(const ParagraphStyle& style, float heightLimit);
    void fitInto(const ParagraphStyle& style, float heightLimit);

    ShapedText shaped_;
    // One of each for every span, then the default style's.
    std::vector<AutoPtr<LabelTextStyleImpl>> styles_;
    std::vector<SpanMetrics> metrics_;
    Paragraph paragraph_;
    Size contentSize_;
    Matrix3 toLabelSpace_;
    size_t shapeCount_ = 0;
};

}  // namespace tervyn
