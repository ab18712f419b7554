#pragma once

#include <cstdint>
#include <optional>

#include "render/node/node.h"
#include "script/label_anim_interface.h"
#include "text/paragraph/text_alignment.h"

namespace tervyn {

enum class BoxMode : int32_t {
    Unbounded = 0,
    // Each positive side of the layout size is a limit. With both, the text shrinks until it fits.
    Bounded = 1,
    // Only the side along the lines is a limit.
    LineLength = 3,
};

struct LabelBackgroundParams {
    enum class Mode : int32_t { WholeText, EachLine };

    Color4B color{0, 0, 0, 255};
    Mode mode = Mode::WholeText;
    float radiusFactor = 0.4f;  // Corner radius, in font sizes.
    float padX = 0.15f;         // On each side, in font sizes.
    float padY = 0.15f;
    float marginX = 0;  // Shifts the background against the text by twice this share of its size.
    float marginY = 0;

    bool operator==(const LabelBackgroundParams&) const = default;
};

// All that a label's layout depends on, but for its text and styles.
struct LabelLayoutSettings {
    TextDirection direction = TextDirection::Horizontal;
    TextAlignment horizontalAlignment = TextAlignment::Start;
    TextAlignment verticalAlignment = TextAlignment::Start;
    Size layoutSize;
    BoxMode boxMode = BoxMode::Unbounded;
    float letterSpacing = 0;
    float lineSpacing = 0;
    bool layoutHint = false;
    std::optional<LabelBackgroundParams> background;
    std::optional<float> arcAngle;

    bool isVertical() const { return isVerticalDirection(direction); }
    bool operator==(const LabelLayoutSettings&) const = default;
};

// A node that lays text out, in pixels with y down from its top left corner. The layout is redone only when the
// settings differ from those of the last one, so setters may be called, even back and forth, at every frame.
class Label : public Node {
public:
    // Restores the settings that `LabelSkia::create` gave, but for the layout size, wrapping and the hint.
    virtual void reset() = 0;

    const LabelLayoutSettings& layoutSettings() const { return settings_; }

    void setTextDirection(TextDirection direction) { settings_.direction = direction; }
    TextDirection getTextDirection() const { return settings_.direction; }
    bool isVertical() const { return settings_.isVertical(); }

    void setAlignment(TextAlignment horizontal, TextAlignment vertical);
    void setHorizontalAlignment(TextAlignment alignment) { settings_.horizontalAlignment = alignment; }
    TextAlignment getHorizontalAlignment() const { return settings_.horizontalAlignment; }
    void setTextAlignment(TextAlignment alignment) { setHorizontalAlignment(alignment); }
    TextAlignment getTextAlignment() const { return getHorizontalAlignment(); }
    void setVerticalAlignment(TextAlignment alignment) { settings_.verticalAlignment = alignment; }
    TextAlignment getVerticalAlignment() const { return settings_.verticalAlignment; }

    // Font sizes added to each line and to each letter. Both give the previous value, and take 0 for one that is
    // not finite.
    float setLineSpacing(float spacing);
    float setLetterSpacing(float spacing);
    float getLineSpacing() const { return settings_.lineSpacing; }
    float getLetterSpacing() const { return settings_.letterSpacing; }

    void setBoxMode(BoxMode mode);
    BoxMode getBoxMode() const { return settings_.boxMode; }
    // A side that is not finite counts as 0, which sets no limit.
    void setLayoutSize(float width, float height);
    void setLayoutWidth(float width) { setLayoutSize(width, getLayoutHeight()); }
    void setLayoutHeight(float height) { setLayoutSize(getLayoutWidth(), height); }
    Size getLayoutSize() const { return settings_.layoutSize; }
    float getLayoutWidth() const { return settings_.layoutSize.width; }
    float getLayoutHeight() const { return settings_.layoutSize.height; }

    // Neither changes what is drawn.
    void setLayoutHint(bool hint) { settings_.layoutHint = hint; }
    void setWrapEnabled(bool enabled) { wrapEnabled_ = enabled; }
    bool isWrapEnabled() const { return wrapEnabled_; }

    // Null `params` keep the present ones. A background and an arc exclude each other: the later call wins.
    // Gives whether anything changed.
    bool setBackground(bool enabled, const LabelBackgroundParams* params);
    // Null without a background.
    const LabelBackgroundParams* getBackgroundParams() const {
        return settings_.background ? &*settings_.background : nullptr;
    }

    // Bends the text, as one unbounded line without underlines, along an arc of up to a full turn: over the top of
    // a circle when positive, under its bottom when negative. NaN straightens it again.
    void setArcAngle(float degrees);

    static constexpr float sizeWithMargin(float size) { return size + 16; }

protected:
    void resetLayoutSettings();

private:
    LabelLayoutSettings settings_;
    bool wrapEnabled_ = true;
};

}  // namespace tervyn
