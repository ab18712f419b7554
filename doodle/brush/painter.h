#pragma once

#include <optional>

#include "doodle/brush/batch_op.h"
#include "doodle/brush/paint_device.h"
#include "doodle/brush/paint_op.h"
#include "doodle/brush/paint_op_settings.h"
#include "doodle/brush/painting_info_builder.h"
#include "doodle/brush/shape_outline.h"

namespace tervyn {

// The stroke that is being drawn.
struct KisStrokeRecord {
    StrokeDistance distance;
    PaintingInfo lastInfo;  // for a shape, its first point
    bool moved = false;
};

// Turns points into the dabs of a stroke or a shape, and draws them when it is rendered. Points that are not finite
// are dropped, and what lies too far outside the canvas to touch it is not walked. GL thread only.
class KisPainter : public KisShared {
public:
    KisPainter(AutoPtr<CoreResourceInterface> resources, Size canvas);

    // An interactive stroke uses these settings, with their paint colour.
    void setSettings(IntrusivePtr<KisBrushPaintOpSettings> settings);
    void beginStroke(Vec2 position, float pressure);
    void continueStroke(Vec2 position, float pressure);
    void endStroke();
    bool hasActiveStroke() const { return stroke_ && paintOp_; }

    // Replays a finished operation; false when it has nothing to paint.
    virtual bool paintOperation(const DoodleBatchOp& operation, bool usePressure);
    // The next render starts by clearing its target.
    void requestClear(Color4B color) { clearColor_ = color; }

    // Whether the stroke reveals or samples a picture that its settings do not name.
    bool needsMaskDevice() const { return readsPicture() && !maskSource_; }
    void setMaskDevice(IntrusivePtr<KisPaintDevice> device);

    // Draws into the bound frame buffer. A finished stroke is drawn once, and the caller binds `target` for it. An
    // active one is drawn whole by every call, so the caller binds a copy of the target instead.
    virtual bool render(KisPaintDevice& target, DoodleRenderer& renderer, const Mat4& projection);

    const KisPaintOp* paintOp() const { return paintOp_.get(); }

protected:
    void applyPendingClear(KisPaintDevice& target);
    CoreResourceInterface* resources() const { return resources_.get(); }

private:
    bool readsPicture() const { return strokeMaskType_ > 0 || usePaintedColor_; }
    void readStrokeMaskSettings();
    bool ensurePaintOp();
    void loadSettings(const DoodleBatchOp& operation);
    PaintingInfo infoAt(Vec2 position, float pressure, int32_t milliseconds);

    Rect reachableArea() const;
    void paintDot(PaintingInfo info);
    void paintSegment(const PaintingInfo& from, const PaintingInfo& to, StrokeDistance& distance);
    void paintFreehand(const std::vector<DoodleBatchOp::Point>& points);
    void paintShape(const PaintingInfo& start, Vec2 end);

    void drawStroke(DoodleRenderer& renderer, const Mat4& projection);
    void drawThroughStroke(const Texture2D& picture, DoodleRenderer& renderer, const Mat4& projection);

    AutoPtr<CoreResourceInterface> resources_;
    Size canvas_;
    IntrusivePtr<KisBrushPaintOpSettings> settings_;
    PaintingInfoBuilder builder_;
    IntrusivePtr<KisPaintOp> paintOp_;
    std::optional<ShapeKind> shape_;  // nothing for a freehand stroke
    std::optional<KisStrokeRecord> stroke_;
    bool hasFinishedDabs_ = false;
    std::optional<Color4B> clearColor_;

    int32_t strokeMaskType_ = 0;
    bool usePaintedColor_ = false;
    AutoPtr<FillTextureResource> maskSource_;
    IntrusivePtr<KisPaintDevice> maskDevice_;
};

}  // namespace tervyn
