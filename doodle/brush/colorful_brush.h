#pragma once

#include <optional>

#include "doodle/brush/brush.h"

namespace tervyn {

// A brush whose image is scaled to the size that it is given.
class KisScalingSizeBrush : public KisBrush {
public:
    float brushSize() const override { return width() * sizeFactor_; }
    // `size` becomes the image's longer side.
    void setBrushSize(float size) override;

protected:
    float imageScale() const override { return scale() * sizeFactor_; }

private:
    float sizeFactor_ = 1;
};

// Two straight lines that remap a tip's grey levels, 0 to 255; x is the line below the mid point, y the one above.
struct LightnessAdjustment {
    bool enabled = false;
    Vec2 slopes;
    Vec2 offsets;
    float midPoint = 0;
    float target = 0;  // the level that the mid point maps to
};

// An image brush whose brightness and contrast can be adjusted.
class KisColorfulBrush : public KisScalingSizeBrush {
public:
    static constexpr uint8_t kNeutralMidPoint = 127;

    DoodleShaderProgram* selectDabProgram(DoodleRenderer& renderer, DabProgramParams& params) override;
    void applyProgramUniforms(DoodleShaderProgram& program) override;
    void setTipImage(AutoPtr<CoreImage> image) override;
    void setBrushApplication(BrushApplication application) override;

    void setAdjustmentMidPoint(uint8_t level) { change(midPoint_, level); }
    // Takes the mid point from the image's mean lightness.
    void setAutoAdjustMidPoint(bool automatic) { change(autoMidPoint_, automatic); }
    // Both from -1 to 1.
    void setBrightnessAdjustment(float brightness) { change(brightness_, brightness); }
    void setContrastAdjustment(float contrast) { change(contrast_, contrast); }
    void setDistanceMaskFade(float fade) { distanceMaskFade_ = fade; }

    bool isColorfulKind() const { return brushKind() == BrushKind::Image || brushKind() == BrushKind::ImageSheet; }
    bool hasColor() const { return hasColor_; }
    const LightnessAdjustment& adjustment() const;

protected:
    KisColorfulBrush() = default;
    explicit KisColorfulBrush(std::string fileName);

    // Takes a loaded tip. `cell` is the size of one cell of a sheet, or nothing for a single image.
    void adoptImage(AutoPtr<CoreImage> image, std::optional<Size> cell);

private:
    template <class T>
    void change(T& field, T value) {
        field = value;
        adjustment_.reset();
    }
    LightnessAdjustment computeAdjustment() const;

    bool autoMidPoint_ = true;
    uint8_t midPoint_ = kNeutralMidPoint;
    float brightness_ = 1;
    float contrast_ = 0;
    bool hasColor_ = false;
    float distanceMaskFade_ = 1;
    mutable std::optional<LightnessAdjustment> adjustment_;
};

}  // namespace tervyn
