#pragma once

#include <cstdint>

#include "render/base/geometry.h"
#include "render/base/mat4.h"
#include "render/base/matrix3.h"
#include "render/base/text_style_records.h"

namespace tervyn {

enum class TextDirection : int32_t { Horizontal, Vertical, HorizontalRightToLeft, VerticalRightToLeft };

constexpr bool isVerticalDirection(TextDirection direction) {
    return direction == TextDirection::Vertical || direction == TextDirection::VerticalRightToLeft;
}

constexpr bool isRightToLeftDirection(TextDirection direction) {
    return direction == TextDirection::HorizontalRightToLeft || direction == TextDirection::VerticalRightToLeft;
}

namespace qjs {

// One letter of a label as text scripts see it. Used on the thread that draws the label.
class CharAnimInterface {
public:
    // Chooses which of three stacked transforms (0 to 2, clamped) the setters write. Set 0 acts first.
    virtual void selectTransformSet(int32_t index) = 0;

    // The letter's unanimated box on the frame.
    virtual const Rect& original() const = 0;
    // The letter's unanimated box in its label.
    virtual const Rect& originalLocal() const = 0;

    // Pixels from the letter's own place.
    virtual void setPosition(float x, float y, float z) = 0;
    virtual void setScale(float x, float y, float z) = 0;
    // Degrees about each axis.
    virtual void setRotation(float x, float y, float z) = 0;
    // Fractions of the letter's box.
    virtual void setAnchorPoint(float x, float y) = 0;
    // Clamped to 0 to 1.
    virtual void setAlpha(float alpha) = 0;
    // The fraction of the letter, along the writing direction, that the karaoke style covers.
    virtual void setKokOffset(float offset, TextDirection direction) = 0;
    // Traces the letter's outline up to `progress` (0 to 1).
    virtual void setWriting(bool enabled, float progress) = 0;
    // Styles of a single letter; null for none. A letter may ignore them.
    virtual void setKokConfig(const TextBaseConfig* config) = 0;
    virtual void setTextConfig(const TextBaseConfig* config) = 0;

protected:
    ~CharAnimInterface() = default;
};

// A label as text scripts see it. Used on the thread that draws the label.
class LabelAnimInterface {
public:
    // Flag of `setTransform`: the matrix acts on the placed label instead of in the label's own space.
    static constexpr uint32_t kStickerTransform = 1;

    virtual void retain() const = 0;
    virtual void release() const = 0;

    // Null outside the letters. The pointer is good until the label is next laid out.
    virtual CharAnimInterface* letterAt(int32_t index) = 0;
    // The letter's first code point; 0 outside the letters.
    virtual uint32_t charCodeAt(int32_t index) const = 0;
    // Letters of the last layout. Blanks draw nothing and are not letters.
    virtual int32_t letterCount() const = 0;
    // Whether a glyph of another letter draws this one's ink, as that of the second and third letter of "ffi".
    virtual bool letterDrawsNothing(int32_t index) const = 0;

    // In merge mode the label is drawn into a target of its own, which is then animated as one picture.
    virtual void setMergeRender(bool merge) = 0;
    virtual bool isMergeRender() const = 0;

    // Moves and fades the whole label; `alpha` is clamped to 0 to 1.
    virtual void setTransform(const Matrix3& matrix, float alpha, uint32_t flags) = 0;
    virtual TextDirection textDirection() const = 0;

    virtual void setKokEnabled(bool enabled) = 0;
    virtual bool isKokEnabled() const = 0;
    // Copies the karaoke style; null restores its defaults.
    virtual void setTextBaseConfig(const TextBaseConfig* config) = 0;

    // The model-view matrix of the last draw.
    virtual const Mat4& nodeTransform() const = 0;
    // Where the pen is, in label space, when letter `index` is written up to `progress`. False leaves `point` alone.
    virtual bool writingTouchPoint(int32_t index, float progress, Vec2& point) = 0;
    virtual float nodeScale() const = 0;

protected:
    ~LabelAnimInterface() = default;
};

}  // namespace qjs
}  // namespace tervyn
