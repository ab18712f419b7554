/*
 * Turns the recorded operations of a block into batch operations for the node, with points and
 * rectangles in canvas pixels and the frame texture passed by address. updateBatch decides whether
 * the canvas must be painted again and, if so, rebuilds the whole list, one fill or stroke for
 * each record. It then keeps the list and the source placement it used, and the next call compares
 * the placement with its own.
 */
#include "doodle/doodle_node.h"
#include "doodle/painting_ops.h"

namespace tervyn {
namespace {

// Alpha is widened to unsigned before the shift, since 255 << 24 does not fit a signed int. Opaque
// red gives 0xFFFF0000.
uint32_t toArgb(Color4B color) {
    return uint32_t{color.a} << 24 | color.r << 16 | color.g << 8 | color.b;
}

Size sizeOf(const Texture2D* texture) {
    if (!texture) return {};
    return {static_cast<float>(texture->getWidth()), static_cast<float>(texture->getHeight())};
}

Value edgesIn(Size size, const Rect& fractions) {
    return Value(Value::Float4{fractions.x * size.width, fractions.y * size.height, fractions.right() * size.width,
                               fractions.bottom() * size.height});
}

// The painters read it back as this interface.
Value addressOf(const FillTextureResource& resource) {
    return addressValue(&resource);
}

}  // namespace

void doodlePaintingOps::updateBatch(std::vector<OperationRecord> batch) {
    live_.reset();
    // Live paint that the batch list has not taken over was cancelled, and goes with the repaint. A drawing on a media
    // follows its pictures and its moves.
    const auto followsFrame = [&](const OperationRecord& operation) { return readsFrame(operation.style); };
    // Stroke points were converted under the old placement, so a new one makes them stale even
    // when the records are equal.
    const bool isStale = hasLivePaint_ || source_ != batchSource_ || std::ranges::any_of(batch, followsFrame);
    // The flag is tested first so that it is cleared on every call; behind isStale the short
    // circuit would leave it set and cause one more repaint.
    if (!std::exchange(batchIsPending_, false) && !isStale) return;

    std::vector<DoodleBatchOp> operations;
    for (const OperationRecord& operation : batch) {
        operations.push_back(operation.style.isFill() ? fillOf(operation) : strokeOf(operation));
    }
    node_->setBatch(operations);
    batch_ = std::move(batch);
    batchSource_ = source_;
    hasLivePaint_ = false;
}

bool doodlePaintingOps::readsFrame(const OperationStyle& style) {
    // Without a frame texture there is nothing to follow, so such operations do not force a
    // repaint at every call.
    if (!fillTexture_->acquireTexture()) return false;
    if (style.isFill()) return style.type == DOODLE_OP_TEXTURE_FILL;
    return style.maskType > 0 || presets_.loadBrushPreset(style.presetPath).usePaintedColor != 0;
}

ValueMap doodlePaintingOps::brushSettingsOf(const OperationStyle& style) {
    ValueMap settings = buildBrushSettings(style, presets_.loadBrushPreset(style.presetPath));
    if (readsFrame(style)) settings.emplace("maskSource", addressOf(*fillTexture_));
    return settings;
}

DoodleBatchOp doodlePaintingOps::strokeOf(const OperationRecord& operation) {
    const OperationStyle& style = operation.style;
    const BrushSpacing& spacing = presets_.loadBrushPreset(style.presetPath).spacing;
    DoodleBatchOp stroke;
    for (const OperationPoint& point : operation.points) stroke.points.push_back({toCanvas(point.position)});
    stroke.settings = brushSettingsOf(style);
    stroke.color = toArgb(style.color);
    stroke.opacity = style.opacity;
    stroke.brushSize = brushSizeOf(style);
    stroke.spacing = spacing.spacing;
    stroke.autoSpacing = spacing.automatic;
    stroke.autoSpacingCoeff = spacing.coefficient;
    return stroke;
}

DoodleBatchOp doodlePaintingOps::fillOf(const OperationRecord& operation) {
    const OperationStyle& style = operation.style;
    DoodleBatchOp fill;
    fill.type = DoodleBatchOp::Type::Fill;
    fill.color = toArgb(style.color);
    if (style.type == DOODLE_OP_FLOOD_FILL) {
        fill.settings.emplace("threshold", KisFillPainter::kDefaultThreshold);
        if (operation.points.empty()) return fill;
        // The canvas takes a seed's y from its bottom.
        const Vec2 seed = operation.points.front().position;
        // A seed at (0.5, 0.25) on a canvas of 200 by 101 becomes x 100 and y 101 - 25 = 76.
        fill.points.push_back(
            {{std::trunc(seed.x * canvas_.width), canvas_.height - std::trunc(seed.y * canvas_.height)}});
        return fill;
    }

    Size source;
    if (style.type == DOODLE_OP_IMAGE_FILL) {
        fill.fillMode = FillMode::Image;
        fill.settings.emplace("imagePath", style.imagePath);
        // The picture is loaded here only for its size, as `clip` is given in its pixels while
        // `region` is in those of the canvas. A picture that cannot be loaded gives a default
        // Size.
        source = sizeOf(loadFillImage(*resources_, style.imagePath, canvas_).get());
    } else {
        fill.fillMode = FillMode::Texture;
        fill.settings.emplace("flipY", false);
        fill.settings.emplace("fillTexture", addressOf(*fillTexture_));
        source = sizeOf(fillTexture_->acquireTexture());
    }
    fill.settings.emplace("region", edgesIn(canvas_, style.region));
    fill.settings.emplace("clip", edgesIn(source, style.clip));
    return fill;
}

}  // namespace tervyn
