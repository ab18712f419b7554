#pragma once

#include <string>

#include "render/base/color.h"
#include "render/base/text_style_records.h"

namespace tervyn {

struct LabelFontDesc {
    std::string name;  // A family or a font file.
    float size = 60;   // Pixels to the em.
    bool italic = false;
    bool bold = false;
    bool underline = false;
    std::string file;  // The font file to use when `name` is empty.
};

// How a stretch of label text looks. Reference counted: hold it in an AutoPtr. Setters that change nothing cost
// nothing, so they may be called again at every frame.
class LabelTextStyle {
public:
    // Bits for `disableStyles`.
    static constexpr int kItalic = 1;
    static constexpr int kBold = 2;
    static constexpr int kUnderline = 4;

    virtual void retain() const = 0;
    virtual void release() const = 0;

    // Always true. Until it is first called, the text has no size and draws nothing.
    virtual bool setFont(const LabelFontDesc& font) = 0;
    // After a layout that shrank the text to fit its box, the size is the one that is drawn.
    virtual const LabelFontDesc& fontDesc() const = 0;
    virtual void enableItalic() = 0;
    virtual void enableBold() = 0;
    virtual void enableUnderline() = 0;
    virtual void disableStyles(int mask) = 0;

    virtual void setColor(Color4B color) = 0;
    virtual Color4B color() const = 0;

    // A width of 1 is a fifth of the font size, and the widest.
    virtual void setOutline(bool enabled, Color4B color, float width) = 0;
    // 0 unless the outline is enabled.
    virtual float outlineWidth() const = 0;

    // The units are those of `FontShadow`.
    virtual void setShadow(bool enabled, Color4B color, float distance, float angle, float radius) = 0;
    virtual bool isShadowEnabled() const = 0;
    virtual float shadowRadius() const = 0;
    virtual Color4B shadowColor() const = 0;

    // An enabled effect draws in place of the colour, outline and shadow. The description is copied; null keeps it.
    virtual void setEffect(bool enabled, const TextStyleDesc* description) = 0;
    virtual const TextStyleDesc& effect() const = 0;

    virtual bool equals(const LabelTextStyle* other) const = 0;

protected:
    ~LabelTextStyle() = default;
};

}  // namespace tervyn
