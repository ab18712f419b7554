/*
 * Turns strokes, fills, clears and batches into painters that wait in queues, and runs them at the
 * next draw. A draw holds the same mutex as the methods that fill the queues. It paints the batch
 * first, then the finished painters, both into the lasting canvas, and puts a stroke still in
 * progress on a copy. The resulting layer is then composited over the frame buffer that was bound
 * before.
 */
#include "doodle/doodle_node.h"

#include <mutex>

#include "doodle/canvas_gl.h"
#include "doodle/doodle_renderer.h"
#include "render/base/log_print.h"

namespace tervyn {
namespace {

constexpr const char* kLiveFailure = "Painter draw failed.";

std::atomic<int32_t> nextTag{0};

}  // namespace

DoodleNode::DoodleNode(AutoPtr<CoreResourceInterface> resources, Size canvas)
    : resources_(std::move(resources)),
      canvasSize_(canvas),
      settings_(makeIntrusive<KisBrushPaintOpSettings>(resources_)) {
    setTag(nextTag++);
    setContentSize(canvas);
}

void DoodleNode::setSettings(const ValueMap& settings) {
    const std::lock_guard lock(mutex_);
    settings_->assignFrom(settings);
}

void DoodleNode::setPaintColor(Color4B color) {
    const std::lock_guard lock(mutex_);
    settings_->paintColor = color;
}

void DoodleNode::setStrokeOpacity(float opacity) {
    const std::lock_guard lock(mutex_);
    settings_->setOpacity(opacity);
}

void DoodleNode::setBrushSize(float pixels) {
    const std::lock_guard lock(mutex_);
    settings_->setBrushSize(pixels);
}

void DoodleNode::setBrushAngle(float radians) {
    const std::lock_guard lock(mutex_);
    settings_->setBrushAngle(radians);
}

void DoodleNode::setBrushSpacing(float spacing) {
    const std::lock_guard lock(mutex_);
    settings_->setBrushSpacing(spacing);
}

void DoodleNode::setAutoSpacing(bool active, float coefficient) {
    const std::lock_guard lock(mutex_);
    settings_->setAutoSpacing(active, coefficient);
}

void DoodleNode::beginStroke(Vec2 position, float pressure) {
    const std::lock_guard lock(mutex_);
    livePainter_ = newPainter<KisPainter>();
    livePainter_->setSettings(settings_);
    livePainter_->beginStroke(position, pressure);
}

// Takes no lock itself; its callers already hold the mutex. Having no live painter is normal and
// silent, while a live painter without an active stroke is logged.
bool DoodleNode::strokeIsActive() const {
    if (!livePainter_) return false;
    if (!livePainter_->hasActiveStroke()) LogPrint(Severity::Warning, kLogTag, "Current Painting status invalid.");
    return livePainter_->hasActiveStroke();
}

void DoodleNode::continueStroke(Vec2 position, float pressure) {
    const std::lock_guard lock(mutex_);
    if (strokeIsActive()) livePainter_->continueStroke(position, pressure);
}

void DoodleNode::endStroke() {
    const std::lock_guard lock(mutex_);
    if (!strokeIsActive()) return;
    livePainter_->endStroke();
    // The exchange leaves no live painter, so a second endStroke does nothing.
    finishedPainters_.push_back(std::exchange(livePainter_, nullptr));
}

KisFillPainter& DoodleNode::addFill(FillOrigin origin) {
    const std::lock_guard lock(mutex_);
    const IntrusivePtr<KisFillPainter> painter = newPainter<KisFillPainter>();
    livePainter_ = nullptr;
    // The queue keeps the painter alive after this returns. The caller's reference holds only
    // until a draw or setBatch empties the queue, so the setup has to be done before then.
    finishedPainters_.push_back(painter);
    // Only the newest origin is kept: after two fills before one draw, fillOrigin names the
    // second.
    fillOrigin_ = origin;
    return *painter;
}

void DoodleNode::clearCanvas() {
    const std::lock_guard lock(mutex_);
    // Queued behind the strokes already finished, so it wipes them in turn. A stroke in progress
    // goes on.
    finishedPainters_.push_back(newPainter<KisPainter>());
    finishedPainters_.back()->requestClear({});
}

void DoodleNode::setBatch(std::span<const DoodleBatchOp> operations) {
    const std::lock_guard lock(mutex_);
    // Whatever was waiting belongs to the drawing being replaced, so it is dropped unpainted.
    // Assigning batchPainters_ below likewise discards an earlier batch that no draw has reached.
    livePainter_ = nullptr;
    finishedPainters_.clear();
    // The copy shows the old drawing. Without it, the next masked painter takes a new copy of the
    // canvas as it is by then.
    maskDevice_ = nullptr;
    fillOrigin_ = {};
    // The clear has a painter of its own, so that a masked first stroke does not see the drawing before.
    batchPainters_ = {newPainter<KisPainter>()};
    batchPainters_.front()->requestClear({});
    for (const DoodleBatchOp& operation : operations) {
        using enum DoodleBatchOp::Type;
        if (operation.type != Stroke && operation.type != Clear && operation.type != Fill) continue;
        const PainterPtr painter =
            operation.type == Fill ? PainterPtr(newPainter<KisFillPainter>()) : newPainter<KisPainter>();
        // An operation that the painter turns down is left out, and the rest of the batch still
        // goes ahead.
        if (painter->paintOperation(operation, settings_->usePressure)) batchPainters_.push_back(painter);
    }
}

// A hidden node is not drawn, so its painters stay queued until a visit finds it visible.
void DoodleNode::visit(NodeRenderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // Painters work in canvas pixels, so they get the parent's matrix and not this node's.
    if (isVisible()) draw(renderer, parentTransform, processParentFlags(parentTransform, parentFlags));
}

void DoodleNode::draw(NodeRenderer* nodeRenderer, const Mat4& transform, uint32_t) {
    auto* renderer = dynamic_cast<DoodleRenderer*>(nodeRenderer);
    // With another kind of renderer the queues are left untouched.
    if (!renderer) return;
    const std::lock_guard lock(mutex_);
    renderer->setCurrentNode(*this);
    if (const AutoPtr<Texture2D> layer = updateLayer(*renderer, transform)) composite(*layer, *renderer);
}

bool DoodleNode::bindCanvas() {
    // An existing canvas is bound without a clear, which is what keeps earlier strokes. Only a
    // newly made one starts transparent.
    if (canvas_) return canvas_->texture().focusFrameBuffer();
    canvas_ = makeIntrusive<KisPaintDevice>(RGBAU8ColorSpace::instance(), static_cast<int32_t>(canvasSize_.width),
                                            static_cast<int32_t>(canvasSize_.height));
    canvas_->setBottomUp(true);
    return beginDrawingInto(canvas_->texture());
}

void DoodleNode::renderPainter(KisPainter& painter, DoodleRenderer& renderer, const Mat4& projection,
                               const char* failure) {
    if (painter.needsMaskDevice()) {
        // Copied just before the first masked painter runs, then reused across draws. If plain
        // stroke A is followed by masked strokes B and C, both B and C get a picture that holds A
        // alone.
        if (!maskDevice_) maskDevice_ = canvas_->copyOnGpu(renderer);
        painter.setMaskDevice(maskDevice_);
    }
    // A failure is only logged. Queued painters have already left their queue, so they are not
    // tried again.
    if (!painter.render(*canvas_, renderer, projection)) LogPrint(Severity::Warning, kLogTag, "%s", failure);
}

// Gives the picture to show: the canvas itself, or a copy of it under the stroke that is being drawn.
AutoPtr<Texture2D> DoodleNode::updateLayer(DoodleRenderer& renderer, const Mat4& projection) {
    // Ends with this method, so composite finds the caller's frame buffer and viewport bound
    // again.
    const RenderTargetScope target(renderer);
    // Must come before the queues are emptied: if binding fails, the painters are still there for
    // the next draw.
    if (!bindCanvas()) return nullptr;
    for (const PainterPtr& painter : std::exchange(batchPainters_, {})) {
        renderPainter(*painter, renderer, projection, "batchPainter draw failed.");
    }
    // Runs after the batch because setBatch empties this queue, so whatever is in it was added
    // later.
    for (const PainterPtr& painter : std::exchange(finishedPainters_, {})) {
        renderPainter(*painter, renderer, projection, kLiveFailure);
    }
    if (livePainter_ && !livePainter_->hasActiveStroke()) livePainter_ = nullptr;
    if (!livePainter_) return AutoPtr(&canvas_->texture());

    const AutoPtr<Texture2D> layer = renderer.getViewTexture("layer");
    // Leaves the layer bound for the live painter. The copy is made anew in each draw with a live
    // stroke, so a stroke that gets dropped leaves no trace in the canvas.
    if (!copyPixels(canvas_->texture(), *layer)) return nullptr;
    renderPainter(*livePainter_, renderer, projection, kLiveFailure);
    return layer;
}

void DoodleNode::composite(Texture2D& layer, DoodleRenderer& renderer) {
    DabProgramParams params;
    // Scales 0 to 255 down to 0 to 1, so 128 becomes about 0.5.
    params.alpha = static_cast<float>(getDisplayedOpacity()) / 255;
    params.matrix = getModelViewTransform();
    ShaderProgram* copy = renderer.getPassProgram(PassProgramKind::Copy, params);
    if (!copy) return;

    const Viewport viewport = FrameBufferState::current().viewport;
    const bool sameSize = viewport.width == layer.getWidth() && viewport.height == layer.getHeight();
    // Nearest sampling is exact only when each texel meets one pixel. A layer 1080 wide in a
    // viewport 540 wide, or a scaled or turned node, gets linear filtering.
    setSmoothSampling(layer, !sameSize || getScale() != 1 || getRotation() != 0);
    // Has to precede drawUpright, which reads these parameters back and adds the flip.
    copy->setTargetTransform({{0, 0, getContentSize().width, getContentSize().height}});
    drawUpright(*copy, {&layer});
}

void DoodleNode::releaseGLResources() {
    Node::releaseGLResources();
    // Queued painters and the brush settings stay, so the next draw makes an empty canvas and
    // paints just what is still waiting.
    canvas_ = nullptr;
    maskDevice_ = nullptr;
}

}  // namespace tervyn
