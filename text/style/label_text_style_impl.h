#pragma once

#include <map>
#include <memory>
#include <vector>

#include "render/base/ref_counted.h"
#include "text/paragraph/paragraph.h"
#include "text/style/label_text_style.h"
#include "text/style/sub_styles.h"

namespace tervyn {

// A style as the paragraph layout needs it.
struct ParagraphTextStyle {
    TypefaceRef typeface;  // Null only on a system without fonts.
    float fontSize = 0;
    float heightMultiplier = 1;
};

// Used on the thread that draws its label.
class LabelTextStyleImpl final : public RefCountedObject, public LabelTextStyle {
public:
    LabelTextStyleImpl();
    ~LabelTextStyleImpl() override;

    void retain() const override { RefCountedObject::retain(); }
    void release() const override { RefCountedObject::release(); }

    bool setFont(const LabelFontDesc& font) override;
    const LabelFontDesc& fontDesc() const override { return font_; }
    void enableItalic() override { change(font_.italic, true); }
    void enableBold() override { change(font_.bold, true); }
    void enableUnderline() override { change(font_.underline, true); }
    void disableStyles(int mask) override;
    void setColor(Color4B color) override { change(color_, color); }
    Color4B color() const override { return color_; }
    void setOutline(bool enabled, Color4B color, float width) override;
    float outlineWidth() const override;
    void setShadow(bool enabled, Color4B color, float distance, float angle, float radius) override;
    bool isShadowEnabled() const override { return shadow().enabled; }
    float shadowRadius() const override { return shadow().radius; }
    Color4B shadowColor() const override { return shadow().color; }
    void setEffect(bool enabled, const TextStyleDesc* description) override;
    const TextStyleDesc& effect() const override;
    bool equals(const LabelTextStyle* other) const override;

    // White text without a font, size or sub-style.
    void reset();
    bool isOutlineEnabled() const;
    // Whether anything changed since the last `toParagraphStyle`.
    bool isDirty() const { return dirty_; }
    // Equal for styles that draw the same; never 0.
    uint32_t hash() const;

    // Resolves the font. Italic and bold are not part of it: they are a skew and a lower distance threshold.
    // A layout without `underlines` leaves no room for one.
    ParagraphTextStyle toParagraphStyle(FontCollection& fonts, float lineSpacing, bool underlines = true);
    // Records the size that the layout settled on, leaving the size that was asked for alone.
    void setFittedSize(float size);

    // The sub-style that draws the pass of `kind`: with `byPass`, one that stands in for it comes first.
    const LabelSubTextStyleBase* findSubStyle(SubStyleKind kind, bool byPass) const;
    // The passes in which this style draws its distance-field glyphs.
    std::vector<RenderPass> passes() const;
    void drawPass(const StyleDraw& draw, RenderPass pass) const;

private:
    template <typename Field>
    void change(Field& field, const Field& value) {
        if (field != value) {
            field = value;
            markDirty();
        }
    }

    template <typename Config>
    const Config* subStyle() const;
    template <typename Config>
    Config& attachSubStyle();
    const FontShadow& shadow() const;
    void markDirty();

    LabelFontDesc font_;
    float paragraphFontSize_ = 0;
    Color4B color_;
    std::map<SubStyleKind, std::unique_ptr<LabelSubTextStyleBase>> subStyles_;
    bool dirty_ = true;
    mutable uint32_t cachedHash_ = 0;
};

}  // namespace tervyn
