/*
 * Turns coverage images, or paths filled into them, into one-channel signed-distance fields.
 * Pixels on the edge first estimate from their neighbours' coverage where the edge runs. Repeated
 * sweeps then hand the nearest edge points on from pixel to pixel, and the distances become bytes,
 * signed by whether the pixel is more than half covered. Neighbours are read without bounds
 * checks, so the loops leave out the outermost pixels.
 */
#include "text/glyph/distance_field.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>

#include "text/font/font_library.h"

namespace tervyn {
namespace {

// Stands for no edge found yet. It must exceed any real squared distance, and once mapped to a
// byte it ends up fully inside or fully outside.
constexpr float kUnreached = 1e37f;
// Serves both as the smallest usable gradient and as the smallest gain in squared distance that
// counts as an improvement.
constexpr float kSlack = 0.001f;
constexpr int kMaxRelaxations = 10;
constexpr uint8_t kSolid = 255;
constexpr uint8_t kHalfCovered = 127;

// How far the edge lies from a pixel's centre along the unit gradient, for a straight edge that covers `coverage`.
float edgeDistance(Vec2 gradient, float coverage) {
    // The edge is parallel to a pixel side, so coverage gives the distance directly: 0.75 yields
    // -0.25, negative because the centre lies inside.
    if (gradient.x == 0 || gradient.y == 0) {
        return 0.5f - coverage;
    }
    // Mirroring or swapping the axes does not change the distance, so one case serves all
    // directions.
    const float major = std::max(std::abs(gradient.x), std::abs(gradient.y));
    const float minor = std::min(std::abs(gradient.x), std::abs(gradient.y));
    // The area of the triangle cut off when the edge passes through a pixel corner. For the
    // gradient (0.8, 0.6) it is 0.375.
    const float cornerCoverage = 0.5f * minor / major;
    // The covered part is a triangle. With (0.8, 0.6) and coverage 0.25, the distance is 0.7 -
    // sqrt(0.24), about 0.21.
    if (coverage < cornerCoverage) {
        return 0.5f * (major + minor) - std::sqrt(2 * major * minor * coverage);
    }
    // The edge crosses two opposite sides, where area grows linearly with distance.
    if (coverage < 1 - cornerCoverage) {
        return (0.5f - coverage) * major;
    }
    // Mirrors the first case, with the uncovered part as the triangle: coverage 0.75 gives about
    // -0.21.
    return std::sqrt(2 * major * minor * (1 - coverage)) - 0.5f * (major + minor);
}

// From the centre of `pixel` to the edge that crosses or bounds it, if there is one.
std::optional<Vec2> offsetToEdge(const uint8_t* pixel, int stride) {
    const auto at = [&](int dx, int dy) { return static_cast<float>(pixel[dy * stride + dx]); };
    // A clear pixel takes part only when it shares a side with a solid one. The edge then runs
    // between the two, where no partly covered pixel would record it.
    if (*pixel == kSolid || (*pixel == 0 && std::max({pixel[-1], pixel[1], pixel[-stride], pixel[stride]}) != kSolid)) {
        return std::nullopt;
    }
    // The gradient points towards higher coverage. A positive distance therefore leads from an
    // outside centre to the shape, and a negative one leads back out.
    constexpr float kSideWeight = std::numbers::sqrt2_v<float>;
    const Vec2 gradient{at(1, -1) + at(1, 1) - at(-1, -1) - at(-1, 1) + kSideWeight * (at(1, 0) - at(-1, 0)),
                        at(-1, 1) + at(1, 1) - at(-1, -1) - at(1, -1) + kSideWeight * (at(0, 1) - at(0, -1))};
    // A lone pixel or a symmetric thin line has no direction, and normalizing would divide by
    // almost zero.
    if (std::abs(gradient.x) < kSlack && std::abs(gradient.y) < kSlack) {
        return std::nullopt;
    }
    const Vec2 direction = gradient / gradient.length();
    return direction * edgeDistance(direction, at(0, 0) / kSolid);
}

float squaredLength(Vec2 vector) {
    return vector.x * vector.x + vector.y * vector.y;
}

// For every pixel, the nearest edge point found so far.
class NearestEdges {
public:
    explicit NearestEdges(const Raster& coverage)
        : width_(coverage.width), height_(coverage.height), cells_(coverage.pixels.size()) {
        for (int y = 1; y < height_ - 1; ++y) {
            for (int x = 1; x < width_ - 1; ++x) {
                if (const std::optional<Vec2> offset = offsetToEdge(coverage.row(y) + x, width_)) {
                    *cell(x, y) = {squaredLength(*offset), centre(x, y) + *offset};
                }
            }
        }
    }

    // One sweep down and one up, each pixel trying its visited neighbours' points. False when nothing improved.
    bool relax() {
        bool changed = false;
        // Rows above and pixels to the left are already updated in this sweep, so a point can
        // travel across many pixels in a single pass.
        for (int y = 1; y < height_ - 1; ++y) {
            for (int x = 1; x < width_ - 1; ++x) {
                changed |= improve(x, y, {-width_ - 1, -width_, -width_ + 1, -1});
            }
        }
        for (int y = height_ - 2; y > 0; --y) {
            for (int x = width_ - 2; x > 0; --x) {
                changed |= improve(x, y, {1, width_ - 1, width_, width_ + 1});
            }
        }
        return changed;
    }

    float distance(size_t index) const { return std::sqrt(cells_[index].squaredDistance); }

private:
    struct Cell {
        // While this is unreached, `point` has no meaning. `improve` does not read it, as such a
        // cell is not closer than any other.
        float squaredDistance = kUnreached;
        Vec2 point;
    };

    static Vec2 centre(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }
    Cell* cell(int x, int y) { return cells_.data() + static_cast<ptrdiff_t>(y) * width_ + x; }

    // The neighbours are offsets into the flat cell array. They stay in range because both sweeps
    // leave out the outermost pixels.
    bool improve(int x, int y, const std::array<int, 4>& neighbours) {
        Cell* own = cell(x, y);
        bool changed = false;
        for (const int step : neighbours) {
            const Cell& neighbour = own[step];
            if (neighbour.squaredDistance < own->squaredDistance) {
                const float candidate = squaredLength(neighbour.point - centre(x, y));
                // Without the slack, rounding differences could keep counting as changes and use
                // up rounds.
                if (candidate + kSlack < own->squaredDistance) {
                    *own = {candidate, neighbour.point};
                    changed = true;
                }
            }
        }
        return changed;
    }

    int width_;
    int height_;
    std::vector<Cell> cells_;
};

}  // namespace

Raster DistanceTransform(const Raster& coverage, float radius) {
    NearestEdges edges(coverage);
    // The work is done by `relax` in the condition; the loop ends early once a round improves
    // nothing.
    for (int round = 0; round < kMaxRelaxations && edges.relax(); ++round) {
    }
    Raster field(coverage.width, coverage.height, Raster::kAlphaChannels);
    for (size_t i = 0; i < field.pixels.size(); ++i) {
        const float outside = coverage.pixels[i] > kHalfCovered ? -edges.distance(i) : edges.distance(i);
        // With a radius of 2, a pixel 1 outside gives 0.25 and is stored as 63, while one on the
        // edge gives 127. The radius must be above zero.
        field.pixels[i] = static_cast<uint8_t>(std::clamp(0.5f - 0.5f * outside / radius, 0.0f, 1.0f) * kSolid);
    }
    return field;
}

Raster PadAndDistanceField(const Raster& coverage, int padding) {
    // The new raster is zero-filled, which provides the clear rim that the transform needs and
    // room for the distances to fall off.
    Raster padded(coverage.width + 2 * padding, coverage.height + 2 * padding, Raster::kAlphaChannels);
    for (int y = 0; y < coverage.height; ++y) {
        std::memcpy(padded.row(padding + y) + padding, coverage.row(y), coverage.rowBytes());
    }
    return DistanceTransform(padded, static_cast<float>(padding));
}

bool GenerateMsdfFromPath(Raster& destination, const Path& path) {
    const int frameWidth = destination.width - 2 * kPathFieldMargin;
    const int frameHeight = destination.height - 2 * kPathFieldMargin;
    if (frameWidth <= 0 || frameHeight <= 0) {
        return false;
    }
    // Empty bounds are replaced by a unit square to keep the scale finite.
    const Rect bounds = path.bounds().isEmpty() ? Rect{0, 0, 1, 1} : path.bounds();
    const Vec2 frame{static_cast<float>(frameWidth), static_cast<float>(frameHeight)};
    // The smaller ratio makes both sides fit. A 14 by 7 path in a 28 by 28 frame is scaled by 2 to
    // 28 by 14, then centred with 7 pixels above and below.
    const float scale = std::min(frame.x / bounds.width, frame.y / bounds.height);
    const Vec2 shift = frame / 2 - bounds.center() * scale;
    Path fitted = path;
    fitted.transform(Matrix3::translation(shift.x, shift.y) * Matrix3::scaling(scale, scale));

    // Filled separately so that the destination is untouched if filling fails. Adding the margins
    // back gives the destination's original size.
    Raster coverage(frameWidth, frameHeight, Raster::kAlphaChannels);
    if (!fillPath(coverage, fitted)) {
        return false;
    }
    destination = PadAndDistanceField(coverage, kPathFieldMargin);
    return true;
}

}  // namespace tervyn
