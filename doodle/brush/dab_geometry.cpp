/*
 * Builds the matrix that puts a brush image on its dab and measures the dab with that same matrix,
 * so size and placement agree on scale, turn and sub-pixel shift.
 */
#include "doodle/brush/dab_geometry.h"

#include "doodle/brush/brush_math.h"

namespace tervyn {
namespace {

constexpr float kMinOffset = 1e-6f;

// A start above the tolerance is added once more to the end, so 0.5 to 10.5 gives 11, while a
// negative start adds nothing.
float sideOf(float start, float end) {
    return std::max(1.0f, end + (start >= kMinOffset ? start : 0));
}

}  // namespace

Matrix3 buildDabMatrix(const DabGeometry& geometry, Vec2 subPixel, Size image) {
    Matrix3 matrix = Matrix3::scaling(geometry.scale, geometry.scale * geometry.ratio);
    if (geometry.rotation != 0 && !std::isnan(geometry.rotation)) {
        matrix = matrix * Matrix3::rotation(brush_math::toDegrees(geometry.rotation));
        const Rect bounds = matrix.mapRect({0, 0, image.width, image.height});
        matrix = Matrix3::translation(-bounds.x, -bounds.y) * matrix;
    }
    return matrix * Matrix3::translation(subPixel.x, subPixel.y);
}

Size computeDabSize(Size image, const DabGeometry& geometry, Vec2 subPixel) {
    const Rect bounds = buildDabMatrix(geometry, subPixel, image).mapRect({0, 0, image.width, image.height});
    // The negated test also sends NaN bounds to 1 x 1.
    if (!(bounds.right() > 0 && bounds.bottom() > 0)) return {1, 1};
    return {sideOf(bounds.x, bounds.right()), sideOf(bounds.y, bounds.bottom())};
}

}  // namespace tervyn
