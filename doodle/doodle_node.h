#pragma once

#include <span>
#include <vector>

#include "doodle/brush/fill_painter.h"
#include "render/base/mutex_posix.h"
#include "render/node/node.h"
#include "tervyn/doodle.h"

namespace tervyn {

// The canvas of one doodle. What it is given waits until the next draw, is painted into the canvas there, and stays.
// A draw that has nothing to paint only lays the canvas over the bound frame buffer. GL thread only.
class DoodleNode final : public Node {
public:
    // The host's records that a flood fill's report names. They are never followed.
    struct FillOrigin {
        const DoodleParam* block = nullptr;
        const DoodleOperation* operation = nullptr;
    };

    DoodleNode(AutoPtr<CoreResourceInterface> resources, Size canvas);

    // The brush of the strokes that begin from now on.
    void setSettings(const ValueMap& settings);
    void setPaintColor(Color4B color);
    void setStrokeOpacity(float opacity);
    void setBrushSize(float pixels);
    void setBrushAngle(float radians);
    void setBrushSpacing(float spacing);
    void setAutoSpacing(bool active, float coefficient);

    // A stroke shows while it is drawn and enters the canvas when it ends. One that never ends is dropped by the next.
    void beginStroke(Vec2 position, float pressure);
    void continueStroke(Vec2 position, float pressure);
    void endStroke();

    // The painter of a fill that the next draw makes, for the caller to set up.
    KisFillPainter& addFill(FillOrigin origin);
    FillOrigin fillOrigin() const { return fillOrigin_; }
    void clearCanvas();
    // Replaces all that the canvas holds.
    void setBatch(std::span<const DoodleBatchOp> operations);

    // Draws only with a DoodleRenderer.
    void draw(NodeRenderer* renderer, const Mat4& transform, uint32_t flags) override;
    void visit(NodeRenderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    // The painted content is lost.
    void releaseGLResources() override;

private:
    using PainterPtr = IntrusivePtr<KisPainter>;

    template <class Painter>
    IntrusivePtr<Painter> newPainter() const {
        return makeIntrusive<Painter>(resources_, canvasSize_);
    }
    bool strokeIsActive() const;
    bool bindCanvas();
    void renderPainter(KisPainter& painter, DoodleRenderer& renderer, const Mat4& projection, const char* failure);
    AutoPtr<Texture2D> updateLayer(DoodleRenderer& renderer, const Mat4& projection);
    void composite(Texture2D& layer, DoodleRenderer& renderer);

    mutex_posix mutex_;
    AutoPtr<CoreResourceInterface> resources_;
    Size canvasSize_;
    IntrusivePtr<KisBrushPaintOpSettings> settings_;
    IntrusivePtr<KisPaintDevice> canvas_;
    // The canvas as the first stroke that needed it found it, so that masked strokes do not filter each other.
    IntrusivePtr<KisPaintDevice> maskDevice_;
    std::vector<PainterPtr> batchPainters_;
    std::vector<PainterPtr> finishedPainters_;
    PainterPtr livePainter_;
    FillOrigin fillOrigin_;
};

}  // namespace tervyn
