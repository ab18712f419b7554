// From points to dabs. Drawing them is in painter_render.cpp.
#include "doodle/brush/painter.h"

#include "doodle/brush/brush_math.h"
#include "doodle/brush/identifiers.h"
#include "doodle/brush/paint_op_registry.h"
#include "doodle/brush/segment_clipping.h"
#include "render/base/log_print.h"

namespace tervyn {
namespace {

// In pixels: the widest margin around the canvas in which dabs are placed, and the farthest corner of a shape.
constexpr float kMaxDabReach = 1 << 14;
constexpr float kMaxShapeCoordinate = 1 << 16;

// Clamps the axes separately: (100000, 50) becomes (65536, 50). This bounds the outline that has
// to be sampled.
Vec2 withinShapeRange(Vec2 point) {
    return {std::clamp(point.x, -kMaxShapeCoordinate, kMaxShapeCoordinate),
            std::clamp(point.y, -kMaxShapeCoordinate, kMaxShapeCoordinate)};
}

PaintingInfo movedTo(PaintingInfo info, Vec2 position) {
    info.position = position;
    return info;
}

bool refuse(const char* reason) {
    LogPrint(Severity::Warning, kLogTag, "%s", reason);
    return false;
}

}  // namespace

KisPainter::KisPainter(AutoPtr<CoreResourceInterface> resources, Size canvas)
    : resources_(std::move(resources)), canvas_(canvas) {}

// Settings must not be null, as they are read at once. An existing paint op stays until
// beginStroke drops it.
void KisPainter::setSettings(IntrusivePtr<KisBrushPaintOpSettings> settings) {
    settings_ = std::move(settings);
    readStrokeMaskSettings();
}

void KisPainter::readStrokeMaskSettings() {
    strokeMaskType_ = settings_->intValue("strokeMaskType", 0);
    usePaintedColor_ = settings_->boolValue("usePaintedColor", false);
    maskSource_ = AutoPtr(objectAt<FillTextureResource>(*settings_, "maskSource"));
}

// An op that exists is kept, whatever the settings now say.
bool KisPainter::ensurePaintOp() {
    if (paintOp_) return true;
    if (!settings_) return false;
    const std::string id = settings_->stringValue("paintOp", kBrushOpId);
    shape_.reset();
    // A shape is no paint op of its own: it records its kind here and borrows the brush op's
    // factory below.
    if (id == kShapeOpId) shape_ = static_cast<ShapeKind>(settings_->intValue("paintOpSub", 0));
    if (const KisPaintOpFactory* factory = KisPaintOpRegistry::instance().get(shape_ ? kBrushOpId : id)) {
        paintOp_ = factory->createPaintOp(*settings_);
    }
    if (!paintOp_) LogPrint(Severity::Warning, kLogTag, "Not exists paint op,%s", id.c_str());
    return static_cast<bool>(paintOp_);
}

PaintingInfo KisPainter::infoAt(Vec2 position, float pressure, int32_t milliseconds) {
    return builder_.createPaintingInfo({.x = position.x, .y = position.y, .pressure = pressure}, milliseconds);
}

void KisPainter::beginStroke(Vec2 position, float pressure) {
    paintOp_ = nullptr;
    stroke_.reset();
    // Leaving here means no active stroke, so the continueStroke and endStroke calls that follow
    // do nothing.
    if (!brush_math::isFinite(position) || !ensurePaintOp()) return;
    paintOp_->paintColor = settings_->paintColor;
    builder_.reset();
    // A shape copies its first point's info along the whole outline, so the first touch's pressure
    // must not shape it.
    builder_.setUsePressure(settings_->usePressure && !shape_);
    stroke_ = KisStrokeRecord{StrokeDistance(position, 0), infoAt(position, pressure, 0)};
}

void KisPainter::continueStroke(Vec2 position, float pressure) {
    if (!hasActiveStroke() || !brush_math::isFinite(position)) return;
    // Set even if the segment is clipped away, so that endStroke adds no dot to a stroke that
    // moved.
    stroke_->moved = true;
    // For a shape lastInfo stays at the first point, and the outline is rebuilt from there to the
    // pointer.
    if (shape_) return paintShape(stroke_->lastInfo, position);
    const PaintingInfo info = infoAt(position, pressure, builder_.elapsedMilliseconds());
    paintSegment(stroke_->lastInfo, info, stroke_->distance);
    stroke_->lastInfo = info;
}

void KisPainter::endStroke() {
    if (!hasActiveStroke()) return;
    if (!stroke_->moved) paintDot(stroke_->lastInfo);
    // The paint op outlives the stroke record because it still holds the dabs that the next render
    // draws.
    stroke_.reset();
    hasFinishedDabs_ = true;
}

void KisPainter::loadSettings(const DoodleBatchOp& operation) {
    if (!settings_) settings_ = makeIntrusive<KisBrushPaintOpSettings>(resources_);
    // Rebuilds the brush, so the overrides below have to come after it. NaN marks a value that the
    // operation leaves to its settings.
    settings_->assignFrom(operation.settings);
    if (!std::isnan(operation.opacity)) settings_->setOpacity(operation.opacity);
    if (!std::isnan(operation.brushSize)) settings_->setBrushSize(operation.brushSize);
    if (!std::isnan(operation.spacing)) settings_->setBrushSpacing(operation.spacing);
    if (!std::isnan(operation.autoSpacingCoeff)) {
        settings_->setAutoSpacing(operation.autoSpacing, operation.autoSpacingCoeff);
    }
    if (!std::isnan(operation.brushAngle)) settings_->setBrushAngle(operation.brushAngle);
    readStrokeMaskSettings();
}

bool KisPainter::paintOperation(const DoodleBatchOp& operation, bool usePressure) {
    if (operation.type == DoodleBatchOp::Type::Clear) {
        // Recorded here and carried out by the next render, before that render's dabs.
        requestClear(brush_math::colorFromArgb(operation.color));
        return true;
    }
    loadSettings(operation);
    if (!ensurePaintOp()) return false;
    std::vector<DoodleBatchOp::Point> points = operation.points;
    // Done before counting: a shape with one finite and one NaN point has a single point left and
    // is refused.
    std::erase_if(points, [](const DoodleBatchOp::Point& point) { return !brush_math::isFinite(point.position); });
    if (points.empty()) return refuse("Doodle op invalid,empty points");
    if (shape_ && points.size() < 2) return refuse("Doodle op invalid,not enough points for shape paint.");

    paintOp_->paintColor = brush_math::colorFromArgb(operation.color);
    hasFinishedDabs_ = true;
    builder_.reset();
    builder_.setUsePressure(usePressure && !shape_);
    if (shape_) {
        // Takes just the first and last points, at full pressure; those between have no effect on
        // a shape.
        paintShape(infoAt(points.front().position, 1, 0), points.back().position);
    } else {
        paintFreehand(points);
    }
    return true;
}

void KisPainter::paintFreehand(const std::vector<DoodleBatchOp::Point>& points) {
    const DoodleBatchOp::Point& first = points.front();
    PaintingInfo last = infoAt(first.position, first.pressure, 0);
    if (points.size() == 1) return paintDot(last);
    StrokeDistance distance(first.position, 0);
    for (const DoodleBatchOp::Point& point : std::span(points).subspan(1)) {
        // Times count from the first point, so 1000 and 1016 become 0 and 16. The subtraction is
        // done in 64 bits, so it cannot overflow before the cast.
        const PaintingInfo info =
            infoAt(point.position, point.pressure, static_cast<int32_t>(int64_t{point.time} - first.time));
        paintSegment(last, info, distance);
        last = info;
    }
}

Rect KisPainter::reachableArea() const {
    // For a reach of 20 on an 800 by 600 canvas the margin is 21, so x runs from -21 to 821 and y
    // from -21 to 621. Needs a paint op.
    const float margin = brush_math::limit(paintOp_->dabReach(), 0, kMaxDabReach) + 1;
    return Rect::fromEdges(-margin, -margin, canvas_.width + margin, canvas_.height + margin);
}

void KisPainter::paintDot(PaintingInfo info) {
    // Clips a segment of no length, which serves as a test of whether the dot can touch the
    // canvas.
    if (!clipSegment(info.position, info.position, reachableArea())) return;
    info.angleOverride = 0;  // a dot has no direction
    StrokeDistance distance;
    paintOp_->placeDab(info, distance);
}

void KisPainter::paintSegment(const PaintingInfo& from, const PaintingInfo& to, StrokeDistance& distance) {
    const std::optional<ClippedSegment> part = clipSegment(from.position, to.position, reachableArea());
    if (!part || !paintOp_->hasBrush()) return;
    // The cut ends get info mixed at the cut: from x = -121 to 79 with an edge at -21,
    // startFraction is 0.5, so the walk starts with values halfway between both points. The
    // tracker is not told of the skipped part.
    paintOp_->paintLine(PaintingInfo::mix(part->start, part->startFraction, from, to),
                        PaintingInfo::mix(part->end, part->endFraction, from, to), distance);
}

// Replaces the pending dabs, so that an active shape follows the pointer.
void KisPainter::paintShape(const PaintingInfo& start, Vec2 end) {
    if (shape_ == ShapeKind::Line) {
        paintOp_->clearDabs();
        StrokeDistance distance(end, brush_math::direction(end, start.position, 0));
        // Walks from the pointer back to the first point, which is why the tracker starts at the
        // end. Both ends carry the first point's info.
        return paintSegment(movedTo(start, end), start, distance);
    }
    const Path* customPath = objectAt<const Path>(*settings_, "paintOpSub1");
    const std::vector<Vec2> points =
        sampleOutline(shapeOutline(*shape_, withinShapeRange(start.position), withinShapeRange(end), customPath));
    // Returns before clearDabs, so an outline too short to draw leaves the previous dabs pending.
    if (points.size() < 2) return;
    paintOp_->clearDabs();
    StrokeDistance distance(points[0], brush_math::direction(points[0], points[1], 0));
    for (size_t i = 0; i < points.size(); ++i) {
        // The modulo closes the outline: four points give 0-1, 1-2, 2-3 and 3-0. Sharing one
        // tracker carries the spacing around corners.
        paintSegment(movedTo(start, points[i]), movedTo(start, points[(i + 1) % points.size()]), distance);
    }
}

}  // namespace tervyn
