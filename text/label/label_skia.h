#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/base/release_pool.h"
#include "render/base/value.h"
#include "render/gl/blend_func.h"
#include "text/label/label.h"
#include "text/label/style_range.h"

namespace tervyn {

class LabelLetter;

// Styled text as a node, drawn from the glyph atlases of an SDFRenderer. As a LabelTextStyle it is the style of all
// text outside its style ranges. Used on the thread of the renderer that draws it.
class LabelSkia final : public Label, public LabelTextStyle, public qjs::LabelAnimInterface {
public:
    // Flags of `visit` that draw only what lies under the letters, or only the letters and what lies over them.
    static constexpr uint32_t kSkipLetters = 0x20;
    static constexpr uint32_t kSkipUnderlay = 0x40;

    struct UserData {
        int32_t tag = 0;
        ValueMap values;
    };

    // How often the expensive steps have run.
    struct Statistics {
        size_t shapings = 0;
        size_t layouts = 0;
    };

    // A pool, when given, holds a reference of its own until it is next cleared.
    static AutoPtr<LabelSkia> create(ReleasePool* pool);
    ~LabelSkia() override;

    void retain() const override { RefCountedObject::retain(); }
    void release() const override { RefCountedObject::release(); }

    // Also drops the styles, the selection and the letters. The text stays.
    void reset() override;
    void releaseGLResources() override;

    // Text and styles

    // Always empties the pending style ranges. A different text also resets the label's own style, font included,
    // so styles are set after the text.
    void setString(const std::string& utf8);
    const std::string& getString() const;

    AutoPtr<LabelTextStyle> createTextStyle() const;
    // The range is pending until a query such as `getContentSize` lays the label out. False for a range that is
    // empty, reversed, past the text's end, or overlaps a pending one.
    bool addTextStyleRange(const StyleRange& range);
    // The pending ranges or, without any, those of the last layout.
    std::vector<StyleRange> getTextStyleRanges() const;

    // Highlights a range in the encoding's units. One that is empty or leaves the text clears the highlight.
    // Gives whether anything changed.
    bool setSelection(TextRange range, Color4B color, RangeEncoding encoding);
    void clearSelection() { setSelection({}, {}, RangeEncoding::Utf8Bytes); }

    bool setFont(const LabelFontDesc& font) override { return style().setFont(font); }
    const LabelFontDesc& fontDesc() const override { return style().fontDesc(); }
    void enableItalic() override { style().enableItalic(); }
    void enableBold() override { style().enableBold(); }
    void enableUnderline() override { style().enableUnderline(); }
    void disableStyles(int mask) override { style().disableStyles(mask); }
    void setColor(Color4B color) override { style().setColor(color); }
    Color4B color() const override { return style().color(); }
    void setOutline(bool enabled, Color4B color, float width) override { style().setOutline(enabled, color, width); }
    float outlineWidth() const override { return style().outlineWidth(); }
    void setShadow(bool enabled, Color4B color, float distance, float angle, float radius) override {
        style().setShadow(enabled, color, distance, angle, radius);
    }
    bool isShadowEnabled() const override { return style().isShadowEnabled(); }
    float shadowRadius() const override { return style().shadowRadius(); }
    Color4B shadowColor() const override { return style().shadowColor(); }
    void setEffect(bool enabled, const TextStyleDesc* description) override { style().setEffect(enabled, description); }
    const TextStyleDesc& effect() const override { return style().effect(); }
    bool equals(const LabelTextStyle* other) const override { return style().equals(other); }

    // Queries that commit the pending style ranges and lay the label out

    Size getContentSize() const override;
    Rect getBoundingBox() const override;
    int32_t getLineCount() const;
    // The sprite of a letter, made on first use and put back at its place; null outside the letters.
    LabelLetter* getLetter(int32_t index);

    // Of the last layout.
    int32_t getLetterCount() const;
    Statistics statistics() const;

    // Drawing

    // Draws the background, the selection, the hand-writing strokes, the letters and further children, in that order.
    void visit(NodeRenderer* renderer, const Mat4& parentTransform, uint32_t flags) override;
    void draw(NodeRenderer* renderer, const Mat4& transform, uint32_t flags) override;

    // The default suits targets that hold premultiplied alpha.
    const BlendFunc& getBlendFunc() const { return look_.blend; }
    void setBlendFunc(const BlendFunc& blend) { look_.blend = blend; }
    bool isOpacityModifyRGB() const override { return look_.opacityModifyRGB; }
    void setOpacityModifyRGB(bool modify) override { look_.opacityModifyRGB = modify; }
    // The pen of the hand-writing strokes, whose width is five times `widthFactor` in pixels.
    void setWritingStroke(float widthFactor, const Color4F& color);

    // Only kept for the caller.
    void setUserData(int32_t tag, const ValueMap* values) { userData_ = {tag, values ? *values : ValueMap{}}; }
    const UserData& getUserData() const { return userData_; }

    // Animation

    // Undoes what scripts did to the label and its letters, and switches karaoke off.
    void resetLetterAnimation();
    const TextBaseConfig& getTextBaseConfig() const { return look_.karaokeStyle; }

    qjs::CharAnimInterface* letterAt(int32_t index) override;
    uint32_t charCodeAt(int32_t index) const override;
    int32_t letterCount() const override { return getLetterCount(); }
    bool letterDrawsNothing(int32_t index) const override;
    void setMergeRender(bool merge) override;
    bool isMergeRender() const override { return mergeRender_; }
    void setTransform(const Matrix3& matrix, float alpha, uint32_t flags) override;
    TextDirection textDirection() const override { return getTextDirection(); }
    void setKokEnabled(bool enabled) override { look_.karaoke = enabled; }
    bool isKokEnabled() const override { return look_.karaoke; }
    void setTextBaseConfig(const TextBaseConfig* config) override;
    const Mat4& nodeTransform() const override { return getModelViewTransform(); }
    bool writingTouchPoint(int32_t index, float progress, Vec2& point) override;
    float nodeScale() const override { return getScaleX(); }

protected:
    Mat4 computeTransform() const override;

private:
    class Private;

    // What changes the drawing but not the layout.
    struct Look {
        BlendFunc blend = kBlendStraightOver;
        bool opacityModifyRGB = false;
        bool karaoke = false;
        TextBaseConfig karaokeStyle;
        float writingWidthFactor = 0.2f;
        Color4F writingColor{1, 1, 1, 1};
    };

    LabelSkia();
    LabelTextStyle& style() const;
    void visitChildren(NodeRenderer& renderer, uint32_t flags, bool underlay);

    std::unique_ptr<Private> priv_;
    Look look_;
    bool mergeRender_ = false;
    Matrix3 extraMatrix_;
    uint32_t transformFlags_ = 0;
    UserData userData_;
};

}  // namespace tervyn
