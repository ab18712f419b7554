/*
 * Holds the brush op's values together with a brush built from them. Assigning values rebuilds the
 * brush, so adjustments made through the setters have to follow the assignment.
 */
#include "doodle/brush/paint_op_settings.h"

#include <algorithm>

#include "doodle/brush/brush_registry.h"

namespace tervyn {

// Null compares unequal; it is tested before the lambda can dereference it.
bool KisPaintOpSettings::isEqualTo(const KisPaintOpSettings* other) const {
    const auto agrees = [&](const std::string& key) { return lookup(key) == other->lookup(key); };
    return other && std::ranges::all_of(keys(), agrees);
}

void KisBrushPaintOpSettings::assignFrom(const ValueMap& values) {
    KisPaintOpSettings::assignFrom(values);
    // The base call comes first, since the definition is read from the values it stores.
    brush_ = createBrushFromDefinition(mapValue("brushDefinition"), resources_.get());
}

void KisBrushPaintOpSettings::setBrushAngle(float radians) {
    if (brush_) brush_->setAngle(radians);
}

void KisBrushPaintOpSettings::setBrushSpacing(float spacing) {
    if (brush_) brush_->setSpacing(spacing);
}

void KisBrushPaintOpSettings::setAutoSpacing(bool active, float coefficient) {
    if (brush_) brush_->setAutoSpacing(active, coefficient);
}

void KisBrushPaintOpSettings::setBrushSize(float pixels) {
    if (brush_) brush_->setBrushSize(pixels);
}

}  // namespace tervyn
