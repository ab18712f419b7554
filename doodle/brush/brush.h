#pragma once

#include <algorithm>
#include <string>

#include "doodle/brush/dab_geometry.h"
#include "doodle/brush/painting_info.h"
#include "doodle/doodle_programs.h"
#include "doodle/resource_interface.h"

namespace tervyn {

class DoodleRenderer;
class KisBrush;
using BrushPtr = IntrusivePtr<KisBrush>;

enum class BrushKind { NotLoaded = 0, Mask = 1, Image = 2, MaskSheet = 3, ImageSheet = 4 };

// How the tip's pixels are applied. Any other number stamps the tip tinted by the paint colour.
enum class BrushApplication : int32_t {
    Mask = 0,          // the tip is the coverage of the paint colour
    Stamp = 1,         // the tip keeps its own colours
    LightnessMap = 2,  // the tip shades the paint colour
};

// What the brush op stamps at every dab. GL thread only.
class KisBrush : public KisShared {
public:
    static constexpr float kDefaultSpacing = 0.25f;
    static constexpr float kMinSpacing = 0.02f;

    virtual BrushPtr clone() const = 0;
    virtual bool loadFile(CoreResourceInterface&) { return false; }
    virtual bool isGenerated() const { return false; }
    // Whether every dab has the same mask.
    virtual bool isMaskFixed() const { return true; }
    // Whether the dabs are of one colour, and so hard that the shader gives each pixel the share of it that a dab
    // covers.
    virtual bool paintsPixelShares() const { return false; }
    // Pixels around each side of a dab that its quad also covers, for that smoothing.
    virtual float dabMargin() const { return 0; }

    // Pixels.
    virtual float brushSize() const = 0;
    virtual void setBrushSize(float size) = 0;

    // The program for the dabs with the brush's uniforms set, or null. The brush completes `params`.
    virtual DoodleShaderProgram* selectDabProgram(DoodleRenderer& renderer, DabProgramParams& params);
    // The program that colours the finished stroke; null when the dabs need none.
    virtual ShaderProgram* selectEffectPassProgram(DoodleRenderer&, DabProgramParams&) { return nullptr; }
    virtual void applyProgramUniforms(DoodleShaderProgram&) {}

    // The size of a dab before it is turned.
    float dabWidth(const DabGeometry& geometry) const { return dabSize(geometry).width; }
    float dabHeight(const DabGeometry& geometry) const { return dabSize(geometry).height; }
    virtual Size dabSize(const DabGeometry& geometry) const;
    // The size of the upright box around the turned dab.
    Size dabBoundingSize(const DabGeometry& geometry) const;
    Vec2 dabAnchor() const { return {0.5f, 0.5f}; }
    // The texels of the tip image that the next dab shows.
    virtual Rect sourceRect() const { return sourceRect_; }

    // The hooks of brushes that change from dab to dab.
    virtual void resetForStroke() {}
    virtual bool isReadyForDab(const PaintingInfo&) const { return true; }
    virtual void afterDab(const PaintingInfo&, int32_t /*sequenceNumber*/) {}
    virtual int32_t currentCellIndex() const { return 0; }

    // A fraction of the dab's size.
    float spacing() const { return spacing_; }
    virtual void setSpacing(float spacing) { spacing_ = std::max(kMinSpacing, spacing); }
    bool autoSpacingActive() const { return autoSpacingActive_; }
    float autoSpacingCoeff() const { return autoSpacingCoeff_; }
    void setAutoSpacing(bool active, float coefficient);
    float angle() const { return angle_; }  // radians
    virtual void setAngle(float angle) { angle_ = angle; }
    float scale() const { return scale_; }
    virtual void setScale(float scale) { scale_ = scale; }

    BrushApplication brushApplication() const { return application_; }
    virtual void setBrushApplication(BrushApplication application) { application_ = application; }
    bool appliesLightnessMap() const { return application_ == BrushApplication::LightnessMap; }
    // Whether a mask paints where it is dark.
    bool revertMask() const { return revertMask_; }
    void setRevertMask(bool revert) { revertMask_ = revert; }

    const AutoPtr<CoreImage>& tipImage() const { return tipImage_; }
    virtual void setTipImage(AutoPtr<CoreImage> image) { tipImage_ = std::move(image); }
    const std::string& fileName() const { return fileName_; }
    void setFileName(std::string name) { fileName_ = std::move(name); }
    const std::string& distanceMaskPath() const { return distanceMaskPath_; }
    void setDistanceMaskPath(std::string path) { distanceMaskPath_ = std::move(path); }

    BrushKind brushKind() const { return kind_; }
    // Of one unscaled dab image.
    float width() const { return sourceRect_.width; }
    float height() const { return sourceRect_.height; }

protected:
    // The factor from the dab image to canvas pixels.
    virtual float imageScale() const { return scale_; }
    void setBrushKind(BrushKind kind) { kind_ = kind; }
    void setSourceRect(const Rect& rect) { sourceRect_ = rect; }

private:
    std::string fileName_;
    std::string distanceMaskPath_;
    BrushKind kind_ = BrushKind::NotLoaded;
    BrushApplication application_ = BrushApplication::Mask;
    float spacing_ = 1;
    float angle_ = 0;
    float scale_ = 1;
    bool autoSpacingActive_ = false;
    float autoSpacingCoeff_ = 1;
    AutoPtr<CoreImage> tipImage_;
    Rect sourceRect_;
    bool revertMask_ = true;
};

}  // namespace tervyn
