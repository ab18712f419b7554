// The frame's entry, the live list and the placement. The batch list is in painting_ops_batch.cpp.
#include "doodle/painting_ops.h"

#include "doodle/brush/brush_math.h"
#include "doodle/doodle_node.h"
#include "doodle/doodle_renderer.h"
#include "platform/system.h"

namespace tervyn {
namespace {

constexpr float kSizeDivisor = 6;
// A live stroke goes on as long as its first point moves no further than this fraction.
constexpr float kSameStartTolerance = 0.01f;
// A live flood fill that reaches this corner pixel has leaked out of its outline.
constexpr Value::Int2 kLeakProbe{1, 1};

bool continues(const OperationRecord& before, const OperationRecord& now) {
    // A fill has no stroke to go on with, and without points there is no start to compare.
    if (before.style.isFill() || before.points.empty() || now.points.empty()) return false;
    // Measured in host fractions: a start that moves from 0.500 to 0.508 continues the stroke, one
    // that moves to 0.520 begins another.
    const Vec2 shift = now.points.front().position - before.points.front().position;
    return std::abs(shift.x) <= kSameStartTolerance && std::abs(shift.y) <= kSameStartTolerance;
}

float finiteOr(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

}  // namespace

doodlePaintingOps::doodlePaintingOps(OpenglCtx& ctx, int width, int height)
    : canvas_{static_cast<float>(width), static_cast<float>(height)},
      resources_(makeRef<CoreResourceInterfaceImpl>()),
      fillTexture_(makeRef<FillTextureResourceImpl>()),
      renderer_(makeRef<DoodleRenderImpl>(ctx, width, height)),
      node_(makeRef<DoodleNode>(resources_, canvas_)) {}

doodlePaintingOps::~doodlePaintingOps() = default;

bool doodlePaintingOps::setFillTexture(GLuint texture, int width, int height) {
    // A refused texture leaves the earlier one in place.
    if (texture == 0 || width <= 0 || height <= 0) return false;
    fillTexture_->setTexture(texture, width, height);
    return true;
}

doodlePaintingOps::Result doodlePaintingOps::render(const DoodleParam& block) {
    // An edge that is not finite falls back to that of the unit square, which covers the whole
    // canvas.
    const Rect placement = Rect::fromEdges(finiteOr(block.fLeft, 0), finiteOr(block.fTop, 0), finiteOr(block.fRight, 1),
                                           finiteOr(block.fBottom, 1));
    bool changed = false;
    // The remainder keeps its sign, so a rotation of -450 becomes -90.
    return render(block, finiteOr(block.fScale, 1), static_cast<float>(block.nRotation % 360), placement, block.fAlpha,
                  changed);
}

doodlePaintingOps::Result doodlePaintingOps::render(const DoodleParam& block, float scale, float rotation,
                                                    const Rect& placement, float alpha, bool& changed) {
    const bool isLive = block.pLiveOps != nullptr;
    const bool hasOperations = isLive || block.pBatchOps;
    // Checked before any state changes, so a canvas without area leaves the painter as it was.
    if (canvas_.width < 1 || canvas_.height < 1) {
        return isLive ? Result::NoLiveCanvas : hasOperations ? Result::NoBatchCanvas : Result::NoPlainCanvas;
    }
    // Read on live frames too, to notice a change. A null list gives an empty batch, which is how
    // the host clears the drawing.
    std::vector<OperationRecord> batch = readOperations(block.pBatchOps);
    // Compares values, not addresses, so a host that rebuilds an equal list causes no repaint.
    changed = batch != batch_;
    // A live frame skips updateBatch, so a change seen during one must be remembered and not
    // overwritten by a later false.
    batchIsPending_ |= changed;
    if (isLive) {
        initBrushMapFromDoodle(block);
    } else {
        updateBatch(std::move(batch));
    }
    // A block without operations leaves the last placement and opacity as they were.
    if (hasOperations) {
        placeLayer(scale, rotation, placement, isLive);
        node_->setOpacity(brush_math::toByte(alpha));
    }
    if (!batch_.empty() || hasLivePaint_) drawNode(block.pLiveOps);
    return hasOperations ? Result::Painted : Result::Plain;
}

void doodlePaintingOps::drawNode(const DoodleOperation* liveOperation) {
    // Set anew for each frame because it captures that frame's live operation. Comparing addresses
    // lets only the live fill reach onFill_, and the null check keeps an absent operation from
    // matching an absent live one.
    renderer_->setHostCallback([this, liveOperation](DoodleEvent, const DoodleParam*, const DoodleOperation* operation,
                                                     const DoodleFillReport& report) {
        if (onFill_ && operation && operation == liveOperation) onFill_(report);
    });
    node_->visit(renderer_.get(), Mat4::orthographic(canvas_.width, canvas_.height), 0);
    // Has to follow the visit, whose strokes may still share the frame's blur.
    renderer_->endFrame();
}

void doodlePaintingOps::initBrushMapFromDoodle(const DoodleParam& block) {
    OperationRecord operation = readOperation(*block.pLiveOps);
    hasLivePaint_ = true;
    if (operation.style.isFill()) {
        addLiveFill(block, operation);
    } else {
        // Brush settings are touched only when the style differs from the last live operation's,
        // not on each new point.
        if (!live_ || live_->style != operation.style) setUpLiveBrush(operation.style);
        // When points went missing, the record keeps those already painted. After 5 painted
        // points, a list of 3 paints nothing; a later list of 6 then paints just the sixth. live_
        // is set whenever paintLivePoints returns false.
        if (!paintLivePoints(operation)) operation.points = live_->points;
    }
    // Must stay last, since the steps above compare the new operation with the previous one.
    live_ = std::move(operation);
}

void doodlePaintingOps::addLiveFill(const DoodleParam& block, const OperationRecord& operation) {
    const DoodleBatchOp fill = fillOf(operation);
    const bool isFlood = fill.fillMode == FillMode::Flood;
    // A flood fill starts from its first point, which is read below.
    if (isFlood && fill.points.empty()) return;
    KisFillPainter& painter = node_->addFill({&block, block.pLiveOps});
    if (isFlood) {
        painter.setFloodFill(fill.points.front().position, operation.style.color, KisFillPainter::kDefaultThreshold,
                             Value(ValueVector{Value(kLeakProbe)}));
    } else {
        painter.paintOperation(fill, false);
    }
}

void doodlePaintingOps::setUpLiveBrush(const OperationStyle& style) {
    writeDebuggerOutput("-- doodlePaintingOps initBrushMapFromDoodle -- ");
    const BrushSpacing& spacing = presets_.loadBrushPreset(style.presetPath).spacing;
    node_->setSettings(brushSettingsOf(style));
    node_->setPaintColor(style.color);
    node_->setBrushAngle(0);
    node_->setBrushSize(brushSizeOf(style));
    node_->setBrushSpacing(spacing.spacing);
    node_->setAutoSpacing(spacing.automatic, spacing.coefficient);
    // Passing through a byte puts the opacity on a multiple of 1/255.
    node_->setStrokeOpacity(static_cast<float>(brush_math::toByte(style.opacity)) / 255);
}

// False when the stroke has lost points that are painted already.
bool doodlePaintingOps::paintLivePoints(const OperationRecord& operation) {
    // A view into operation.points, not a copy. It holds the whole list unless the stroke
    // continues, in which case it is cut down to what is not painted yet.
    std::span<const OperationPoint> fresh = operation.points;
    if (live_ && continues(*live_, operation)) {
        if (operation.style.isShape()) {
            // A shape is defined by its latest point, so the points between are skipped, and an
            // unchanged list paints nothing. Dragging from A to B and then to C can replace the
            // last point without making the list longer, so counting would not do. continues has
            // made sure that there is a point to take.
            fresh = fresh.last(operation.points == live_->points ? 0 : 1);
        } else if (live_->points.size() <= fresh.size()) {
            // After 5 painted points, a list of 8 leaves the last 3; an equal count leaves none.
            fresh = fresh.subspan(live_->points.size());
        } else {
            writeDebuggerOutput("\n doodle painting ops invalid ****** \n");
            return false;
        }
    }
    for (const OperationPoint& point : fresh) {
        // A shape ends where the pointer went up, as it does when the batch list replays it.
        const bool isUp = point.state != DOODLE_POINT_DOWN && point.state != DOODLE_POINT_MOVE;
        // endStroke takes no position, so a move has to carry the shape to its end first. A
        // pointer that goes up exactly at the start adds no move.
        if (isUp && operation.style.isShape() && point.position != operation.points.front().position) {
            paintPoint({point.position, DOODLE_POINT_MOVE});
        }
        paintPoint(point);
    }
    return true;
}

void doodlePaintingOps::paintPoint(const OperationPoint& point) {
    switch (point.state) {
        case DOODLE_POINT_DOWN: return node_->beginStroke(toCanvas(point.position), 1);
        case DOODLE_POINT_MOVE: return node_->continueStroke(toCanvas(point.position), 1);
        // Any state other than down or move ends the stroke.
        default: return node_->endStroke();
    }
}

float doodlePaintingOps::brushSizeOf(const OperationStyle& style) const {
    return std::min(canvas_.width, canvas_.height) * style.size / kSizeDivisor;
}

Vec2 doodlePaintingOps::toCanvas(Vec2 hostPoint) const {
    const Rect& rect = source_.rect;
    if (source_.angle != 0) {
        const Vec2 center = rect.center();
        // Fractions of a frame that is not square have unequal units in x and y. Turning between a
        // stretch by frameAspect and its inverse, all about one center, keeps the rotation from
        // skewing the point.
        const Matrix3 turnBack = Matrix3::scaling(1 / source_.frameAspect, 1, center) *
                                 Matrix3::rotation(-source_.angle, center) *
                                 Matrix3::scaling(source_.frameAspect, 1, center);
        hostPoint = turnBack.mapPoint(hostPoint);
    }
    return {(hostPoint.x - rect.x) / rect.width * canvas_.width, (hostPoint.y - rect.y) / rect.height * canvas_.height};
}

void doodlePaintingOps::placeLayer(float scale, float rotation, const Rect& fractions, bool isLive) {
    const auto whole = [](float pixels) { return static_cast<float>(brush_math::truncate(pixels)); };
    // Live layers land on whole pixels and others on even ones: 101.7 becomes 101 for the first
    // and 50 * 2 = 100 for the second.
    const auto snapped = [&](float pixels) { return isLive ? whole(pixels) : whole(pixels / 2) * 2; };

    const Vec2 center = fractions.center();
    const float width = whole(fractions.width * canvas_.width * scale);
    const float height = whole(fractions.height * canvas_.height * scale);
    // The layer is scaled about the center of its rectangle. For the full unit square at scale 0.5
    // on a canvas 1000 pixels wide, the width is 500 and the left edge 500 - 250 = 250.
    const Rect placement{snapped(center.x * canvas_.width - width / 2), snapped(center.y * canvas_.height - height / 2),
                         snapped(width), snapped(height)};
    renderer_->setPlacement(placement);
    node_->setAnchorPoint(isLive ? center : Vec2{0.5f, 0.5f});
    node_->setScale(scale);
    node_->setPosition(placement.origin());
    node_->setRotation(rotation);
}

}  // namespace tervyn
