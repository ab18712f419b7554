/*
 * Setters that normalise values before they enter the layout settings, which are later compared to
 * decide on a new layout. They also keep the box mode consistent with the layout size, and let a
 * background and an arc displace each other.
 */
#include "text/label/label.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/units.h"
#include "render/base/float_compare.h"

namespace tervyn {
namespace {

// A stored NaN would differ even from itself, so the settings would never compare equal.
float finiteOrZero(float value) {
    return std::isfinite(value) ? value : 0;
}

}  // namespace

void Label::setAlignment(TextAlignment horizontal, TextAlignment vertical) {
    setHorizontalAlignment(horizontal);
    setVerticalAlignment(vertical);
}

float Label::setLineSpacing(float spacing) {
    return std::exchange(settings_.lineSpacing, finiteOrZero(spacing));
}

float Label::setLetterSpacing(float spacing) {
    return std::exchange(settings_.letterSpacing, finiteOrZero(spacing));
}

void Label::setBoxMode(BoxMode mode) {
    if (std::exchange(settings_.boxMode, mode) != mode && mode == BoxMode::LineLength) {
        // Applies the new mode to the size already stored, clearing its side across the lines.
        setLayoutSize(getLayoutWidth(), getLayoutHeight());
        wrapEnabled_ = true;
    }
}

void Label::setLayoutSize(float width, float height) {
    Size size{finiteOrZero(width), finiteOrZero(height)};
    if (settings_.boxMode == BoxMode::LineLength) {
        (isVertical() ? size.width : size.height) = 0;
    }
    if (!visuallyEqual(size.width, getLayoutWidth()) || !visuallyEqual(size.height, getLayoutHeight())) {
        settings_.layoutSize = size;
    }
}

bool Label::setBackground(bool enabled, const LabelBackgroundParams* params) {
    std::optional<LabelBackgroundParams> background;
    if (enabled) {
        background = params ? *params : settings_.background.value_or(LabelBackgroundParams{});
        for (float* value : {&background->radiusFactor, &background->padX, &background->padY, &background->marginX,
                             &background->marginY}) {
            *value = finiteOrZero(*value);
        }
        settings_.arcAngle.reset();
    }
    // A dropped arc needs no check of its own: while it was set there was no background, so this
    // comparison already differs.
    return std::exchange(settings_.background, background) != background;
}

void Label::setArcAngle(float degrees) {
    // Tested first because clamp would let NaN through; infinities end up at a full turn.
    if (std::isnan(degrees)) {
        settings_.arcAngle.reset();
    } else {
        settings_.arcAngle = std::clamp<float>(degrees, -kFullTurn, kFullTurn);
        settings_.background.reset();
    }
}

void Label::resetLayoutSettings() {
    settings_ = {.layoutSize = settings_.layoutSize, .layoutHint = settings_.layoutHint};
}

}  // namespace tervyn
