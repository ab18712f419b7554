#pragma once

#include "doodle/brush/brush.h"
#include "doodle/brush/value_map.h"
#include "doodle/resource_interface.h"
#include "render/base/color.h"

namespace tervyn {

class KisPaintOpSettings : public KisValueMap {
public:
    // Paint-op settings hold addresses that mean nothing elsewhere, so they export nothing.
    void exportTo(ValueMap&) const override {}
    virtual const AutoPtr<CoreResourceInterface>& resourceInterface() const = 0;
    // Keys that only `other` has are not looked at.
    bool isEqualTo(const KisPaintOpSettings* other) const;
};

// The settings of the brush op, with the brush that their "brushDefinition" describes. The brush
// setters do nothing before the first assignFrom.
class KisBrushPaintOpSettings final : public KisPaintOpSettings {
public:
    explicit KisBrushPaintOpSettings(AutoPtr<CoreResourceInterface> resources) : resources_(std::move(resources)) {}

    void assignFrom(const ValueMap& values) override;
    const AutoPtr<CoreResourceInterface>& resourceInterface() const override { return resources_; }
    const BrushPtr& brush() const { return brush_; }

    void setBrushAngle(float radians);
    void setBrushSpacing(float spacing);
    void setAutoSpacing(bool active, float coefficient);
    void setBrushSize(float pixels);
    float brushSize() const { return brush_ ? brush_->brushSize() : 0; }
    void setOpacity(float opacity) { setValue("OpacityValue", Value(opacity)); }
    float opacity() const { return floatValue("OpacityValue", 1); }

    bool usePressure = false;
    Color4B paintColor;

private:
    BrushPtr brush_;
    AutoPtr<CoreResourceInterface> resources_;
};

}  // namespace tervyn
