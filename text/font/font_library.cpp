/*
 * Fills vector paths into 8-bit coverage images with FreeType and manages the library handle this
 * needs. fillPath converts the path to an Outline, lends its arrays to FreeType as an FT_Outline
 * and renders under the lock of the shared library, since threads must not use one FT_Library at
 * the same time.
 */
#include "text/font/font_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <vector>

namespace tervyn {
namespace {

constexpr float kSubpixels = 64;
constexpr float kFarthestCoordinate = 1 << 15;

// FreeType counts in 1/64 pixel, so 1.5 becomes 96. Clamping keeps far points within range but
// does not stop NaN, which is why fillPath turns away paths that are not finite.
FT_Pos toFixedPoint(float pixels) {
    return std::lround(std::clamp(pixels, -kFarthestCoordinate, kFarthestCoordinate) * kSubpixels);
}

// A path in FreeType's form, whose y axis points up.
class Outline {
public:
    Outline(const Path& path, float height) : height_(height) {
        for (const PathContour& contour : path.contours(true)) {
            for (const PathSegment& segment : contour.segments) {
                // Only the start and the control points are added: the end is the next segment's
                // start, and FreeType closes the contour itself. A cubic segment adds one point on
                // the curve and two off it.
                add(segment.points[0], FT_CURVE_TAG_ON);
                for (int i = 1; i < segment.degree; ++i) {
                    add(segment.points[static_cast<size_t>(i)],
                        segment.degree == 2 ? FT_CURVE_TAG_CONIC : FT_CURVE_TAG_CUBIC);
                }
            }
            contourEnds_.push_back(static_cast<Index>(points_.size() - 1));
        }
    }

    // Ask before `view`, whose casts could cut off a larger count.
    bool fits() const { return points_.size() <= SHRT_MAX; }

    // The result points into this object's vectors, so the Outline must outlive it.
    FT_Outline view() {
        FT_Outline outline{};
        outline.n_contours = static_cast<Index>(contourEnds_.size());
        outline.n_points = static_cast<Index>(points_.size());
        outline.points = points_.data();
        outline.tags = tags_.data();
        outline.contours = contourEnds_.data();
        return outline;
    }

private:
    using Index = decltype(FT_Outline::n_points);
    using Tag = std::remove_pointer_t<decltype(FT_Outline::tags)>;

    void add(Vec2 point, Tag tag) {
        // With a height of 20, y = 5 becomes 15, stored as 960.
        points_.push_back({toFixedPoint(point.x), toFixedPoint(height_ - point.y)});
        tags_.push_back(tag);
    }

    float height_;
    std::vector<FT_Vector> points_;
    std::vector<Tag> tags_;
    std::vector<Index> contourEnds_;
};

}  // namespace

std::shared_ptr<FontLibrary> FontLibrary::shared() {
    static const auto library = std::make_shared<FontLibrary>();
    return library;
}

FontLibrary::FontLibrary() {
    if (FT_Init_FreeType(&handle_) != FT_Err_Ok) {
        throw std::bad_alloc();
    }
}

FontLibrary::~FontLibrary() {
    FT_Done_FreeType(handle_);
}

bool fillPath(Raster& target, const Path& path) {
    if (!path.isFinite()) {
        return false;
    }
    Outline outline(path, static_cast<float>(target.height));
    if (!outline.fits()) {
        return false;
    }
    FT_Outline view = outline.view();
    FT_Bitmap bitmap{};
    bitmap.width = static_cast<unsigned>(target.width);
    bitmap.rows = static_cast<unsigned>(target.height);
    // One byte per pixel without padding, which `target` must match. A positive pitch puts the top
    // row first, so the flipped outline comes out upright.
    bitmap.pitch = target.width;
    bitmap.buffer = target.pixels.data();
    bitmap.num_grays = 256;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;

    const std::shared_ptr<FontLibrary> library = FontLibrary::shared();
    const auto lock = library->lock();
    return FT_Outline_Get_Bitmap(library->handle(), &view, &bitmap) == FT_Err_Ok;
}

}  // namespace tervyn
