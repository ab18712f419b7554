/*
 * Assembles the linked lists that a doodle block consists of. An operation is made, given points
 * and then appended to the block's batch list. Operations and points live in deques, whose
 * elements stay in place as more are added at the end, so the raw pointers hold as long as the
 * builder does.
 */
#include "tests/support/doodle_builder.h"

#include <algorithm>

#include "tests/support/files.h"

namespace tervyn::test {

DoodleOperation& DoodleBuilder::make(Rgba color, float thickness, const std::string& preset) {
    DoodleOperation& operation = operations_.emplace_back();
    // copy() writes no terminator; stopping one byte short leaves the zero of the fresh operation
    // to end a long path.
    preset.copy(operation.szBrushPreset, DOODLE_PATH_SIZE - 1);
    operation.fOpacity = 1;
    // A hair more, so that rounding never costs the brush a pixel.
    operation.fSize = (thickness + 0.01f) * 6 / std::min(width_, height_);
    operation.fRed = color.r / 255.0f;
    operation.fGreen = color.g / 255.0f;
    operation.fBlue = color.b / 255.0f;
    operation.fColorAlpha = color.a / 255.0f;
    operation.nShapeType = DOODLE_SHAPE_FREEHAND;
    operation.nType = DOODLE_OP_STROKE;
    return operation;
}

// Stores the spot as fractions of the canvas, so (80, 60) on 320 by 240 becomes (0.25, 0.25), and
// links it behind the last point.
void DoodleBuilder::addPoint(DoodleOperation& operation, Spot spot, int32_t state) {
    DoodlePoint* point = &points_.emplace_back(DoodlePoint{spot.x / width_, spot.y / height_, state, nullptr});
    DoodlePoint* last = operation.pPoints;
    while (last && last->pNext) last = last->pNext;
    if (last) last->pNext = point;
    if (!last) operation.pPoints = point;
}

// Two spots make three points, since the last spot is used for both a move and the up. A single
// spot gives just a down, and no spots give no points.
DoodleOperation& DoodleBuilder::trace(DoodleOperation& operation, const std::vector<Spot>& spots) {
    for (const Spot& spot : spots)
        addPoint(operation, spot, &spot == &spots[0] ? DOODLE_POINT_DOWN : DOODLE_POINT_MOVE);
    if (spots.size() > 1) addPoint(operation, spots.back(), DOODLE_POINT_UP);
    return operation;
}

// Append an operation once only: linking the last one again would point it at itself, and the next
// walk would never end.
DoodleOperation& DoodleBuilder::append(DoodleOperation& operation) {
    DoodleOperation* last = block.pBatchOps;
    while (last && last->pNext) last = last->pNext;
    if (last) last->pNext = &operation;
    if (!last) block.pBatchOps = &operation;
    return operation;
}

DoodleOperation& DoodleBuilder::stroke(Rgba color, const std::vector<Spot>& spots, float thickness,
                                       const std::string& preset) {
    return append(trace(make(color, thickness, preset), spots));
}

DoodleOperation& DoodleBuilder::floodFill(Rgba color, Spot seed) {
    // The operation is already in the list here; the type can still change because the list points
    // to this same object.
    DoodleOperation& operation = stroke(color, {seed});
    operation.nType = DOODLE_OP_FLOOD_FILL;
    return operation;
}

DoodleOperation& DoodleBuilder::pictureFill(const std::string& path, Box region, QZRect clip) {
    DoodleOperation& operation = append(make(kWhite));
    operation.nType = path.empty() ? DOODLE_OP_TEXTURE_FILL : DOODLE_OP_IMAGE_FILL;
    path.copy(operation.szImagePath, DOODLE_PATH_SIZE - 1);
    // The region turns from pixels into fractions, so a right edge of 160 on a width of 320
    // becomes 0.5, while `clip` is taken over as it is.
    operation.fRegionLeft = static_cast<float>(region.left) / width_;
    operation.fRegionTop = static_cast<float>(region.top) / height_;
    operation.fRegionRight = static_cast<float>(region.right) / width_;
    operation.fRegionBottom = static_cast<float>(region.bottom) / height_;
    operation.fClipLeft = clip.left;
    operation.fClipTop = clip.top;
    operation.fClipRight = clip.right;
    operation.fClipBottom = clip.bottom;
    return operation;
}

std::string examplePreset(const std::string& name) {
    return sourcePath("examples/packages/brushes/" + name + "/brush.json");
}

}  // namespace tervyn::test
