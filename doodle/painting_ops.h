#pragma once

#include <functional>
#include <optional>

#include "doodle/brush/batch_op.h"
#include "doodle/brush_preset.h"
#include "doodle/resource_interface.h"

namespace tervyn {

class DoodleNode;
class DoodleRenderImpl;
struct OpenglCtx;

// Where the canvas lies in the space of the host's points.
struct SourcePlacement {
    Rect rect{0, 0, 1, 1};
    float angle = 0;        // degrees, clockwise about the rectangle's centre
    float frameAspect = 1;  // width to height of that space, which the turn does not distort

    bool operator==(const SourcePlacement&) const = default;
};

// The painting state of one host block inside one render object. From frame to frame it paints only what the block
// has gained, or everything when its batch list has changed. GL thread only.
class doodlePaintingOps {
public:
    // What `render` gives. The negative ones stand for a canvas without a size.
    enum class Result : int32_t {
        Painted = 1,
        Plain = 0,
        NoBatchCanvas = -1060,
        NoLiveCanvas = -1373,
        NoPlainCanvas = -1886
    };
    using FillListener = std::function<void(const DoodleFillReport&)>;

    // The canvas keeps this size, and is stretched over a target of another.
    doodlePaintingOps(OpenglCtx& ctx, int width, int height);
    doodlePaintingOps(const doodlePaintingOps&) = delete;
    doodlePaintingOps& operator=(const doodlePaintingOps&) = delete;
    ~doodlePaintingOps();

    // Brings the canvas up to date with the block and lays it over the bound frame buffer. `rotation` is in degrees and
    // `placement` in fractions of the canvas. `changed` tells whether the batch list differs from the one last painted.
    Result render(const DoodleParam& block, float scale, float rotation, const Rect& placement, float alpha,
                  bool& changed);
    // The same, placed as the block says.
    Result render(const DoodleParam& block);

    // It hears, during `render`, how the flood fill of the live list ended.
    void setHostCallback(FillListener listener) { onFill_ = std::move(listener); }

    // The frame that texture fills copy and masked strokes reveal; it stays the caller's. False for no texture.
    bool setFillTexture(GLuint texture, int width, int height);
    void setSourcePlacement(const SourcePlacement& source) { source_ = source; }
    Size canvasSize() const { return canvas_; }

private:
    void initBrushMapFromDoodle(const DoodleParam& block);
    void addLiveFill(const DoodleParam& block, const OperationRecord& operation);
    void setUpLiveBrush(const OperationStyle& style);
    bool paintLivePoints(const OperationRecord& operation);
    void paintPoint(const OperationPoint& point);

    void updateBatch(std::vector<OperationRecord> batch);
    DoodleBatchOp strokeOf(const OperationRecord& operation);
    DoodleBatchOp fillOf(const OperationRecord& operation);
    ValueMap brushSettingsOf(const OperationStyle& style);
    bool readsFrame(const OperationStyle& style);

    void placeLayer(float scale, float rotation, const Rect& fractions, bool isLive);
    void drawNode(const DoodleOperation* liveOperation);
    float brushSizeOf(const OperationStyle& style) const;
    Vec2 toCanvas(Vec2 hostPoint) const;

    Size canvas_;
    AutoPtr<CoreResourceInterfaceImpl> resources_;
    AutoPtr<FillTextureResourceImpl> fillTexture_;
    AutoPtr<DoodleRenderImpl> renderer_;
    AutoPtr<DoodleNode> node_;
    BrushPresetCache presets_;
    SourcePlacement source_;
    FillListener onFill_;

    // What the canvas was last painted from.
    std::vector<OperationRecord> batch_;
    SourcePlacement batchSource_;
    std::optional<OperationRecord> live_;
    bool hasLivePaint_ = false;  // it holds more than the batch
    // The batch list has differed since, though it may be the same again: a live stroke was appended and undone.
    bool batchIsPending_ = false;
};

}  // namespace tervyn
