/*
 * Turns rectangles, clips and turns into the corner arrays that quads are drawn with, and answers
 * questions about them. Positions run from -1 to 1 across the target and texture coordinates from
 * 0 to 1 across the stored picture. Both come from mapUnitCorners, so equal indices in the two
 * arrays mean the same corner. sampleGrid expresses the same mapping per pixel, as a start and a
 * step on each axis.
 */
#include "pipeline/draw/quad_geometry.h"

#include <algorithm>
#include <cmath>

#include "render/base/geometry.h"
#include "tervyn_base/frame.h"

namespace tervyn {
namespace {

// Top left, top right, bottom left, bottom right. Code below relies on this order when it takes
// indices 0 and 1 for the first corner and 6 and 7 for the opposite one.
constexpr std::array<Vec2, 4> kUnitCorners = {{{0, 0}, {1, 0}, {0, 1}, {1, 1}}};

template <typename Map>
QuadCorners mapUnitCorners(Map map) {
    QuadCorners corners;
    for (size_t i = 0; i < kUnitCorners.size(); ++i) {
        const Vec2 point = map(kUnitCorners[i]);
        corners[2 * i] = point.x;
        corners[2 * i + 1] = point.y;
    }
    return corners;
}

bool isSideways(int degrees) {
    return degrees == 90 || degrees == 270;
}

// Enlarging a clip would filter its border with what was cut away. Moving the cut edges in by less than half a texel
// puts the outermost samples on the outermost texels that were kept.
void keepSamplesInside(float& from, float& to, int texels, float shownPixels) {
    const float texelsPerPixel = (to - from) * static_cast<float>(texels) / shownPixels;
    // Nothing moves when the picture is shrunk or shown at its own size; the form of the test also
    // rejects the NaN that an empty clip on an empty area gives.
    if (!(texelsPerPixel > 0 && texelsPerPixel < 1)) return;
    // With 100 texels, a clip from 0 to 0.5 shown on 200 pixels has 0.25 texels per pixel and an
    // inset of 0.375 texels, so its right edge moves to 0.49625. The limit of half the clip keeps
    // the edges from crossing.
    const float inset = std::min((1 - texelsPerPixel) / 2 / static_cast<float>(texels), (to - from) / 2);
    // An edge at 0 or 1 stays, because nothing was cut away beyond it.
    if (from > 0) from += inset;
    if (to < 1) to -= inset;
}

}  // namespace

// Finds where a point of the turned picture was before a clockwise turn, with y running down: for
// 90, the top left corner (0, 0) comes from the bottom left (0, 1). Angles are not reduced, so
// anything but 90, 180 and 270 leaves the point alone.
Vec2 beforeTurn(Vec2 point, int degrees) {
    switch (degrees) {
        case 90: return {point.y, 1 - point.x};
        case 180: return {1 - point.x, 1 - point.y};
        case 270: return {1 - point.y, point.x};
        default: return point;
    }
}

PixelRect normalisedClip(const PixelRect& clip, PixelSize size) {
    const auto fraction = [](float pixels, int whole) {
        return std::clamp(pixels / static_cast<float>(whole), 0.0f, 1.0f);
    };
    // A right or bottom of 0 means that the edge is not cut: {480, 0, 1440, 0} in 1920 by 1080
    // becomes {0.25, 0, 0.75, 1}. A clip left without area gives the whole picture.
    const PixelRect result = {fraction(clip.left, size.width), fraction(clip.top, size.height),
                              clip.right == 0 ? 1 : fraction(clip.right, size.width),
                              clip.bottom == 0 ? 1 : fraction(clip.bottom, size.height)};
    return result.width() > 0 && result.height() > 0 ? result : kWholeClip;
}

QuadCorners apiOpenGLPixelRectToVertices(const PixelRect& rect, PixelSize target, float degrees) {
    const Vec2 centre{rect.left + rect.width() / 2, rect.top + rect.height() / 2};
    const float sine = std::sin(degrees * kRadiansPerDegree);
    const float cosine = std::cos(degrees * kRadiansPerDegree);
    return mapUnitCorners([&](Vec2 corner) {
        const Vec2 arm{(corner.x - 0.5f) * rect.width(), (corner.y - 0.5f) * rect.height()};
        // Rotates in pixels, before the division by the target size; in -1 to 1 units a target
        // that is not square would skew the quad.
        const Vec2 pixel = centre + Vec2{arm.x * cosine - arm.y * sine, arm.x * sine + arm.y * cosine};
        return Vec2{2 * pixel.x / static_cast<float>(target.width) - 1,
                    2 * pixel.y / static_cast<float>(target.height) - 1};
    });
}

QuadCorners viewCoordinates(const PictureView& view, PixelSize stored, float shownWidth, float shownHeight) {
    const PixelSize upright = stored.turned(view.uprightTurn);
    // A sideways final turn lays the upright picture's width along the shown height, and the
    // insets below need the pixel count that belongs to each axis.
    if (isSideways(view.finalTurn)) std::swap(shownWidth, shownHeight);
    PixelRect clip = view.clip;
    keepSamplesInside(clip.left, clip.right, upright.width, std::abs(shownWidth));
    keepSamplesInside(clip.top, clip.bottom, upright.height, std::abs(shownHeight));

    return mapUnitCorners([&](Vec2 corner) {
        // Walks backwards from the output to the stored picture, so the steps undo the drawing
        // order: final turn, mirror, clip, upright turn. With a clip from 0.25 to 0.75 and a
        // horizontal mirror, the top left corner goes from x 0 to 1 and then to 0.75.
        Vec2 point = beforeTurn(corner, view.finalTurn);
        if (view.mirror & kMirrorHorizontal) point.x = 1 - point.x;
        if (view.mirror & kMirrorVertical) point.y = 1 - point.y;
        point = {std::lerp(clip.left, clip.right, point.x), std::lerp(clip.top, clip.bottom, point.y)};
        return beforeTurn(point, view.uprightTurn);
    });
}

bool mapsTexelsToPixels(const PictureView& view, PixelSize stored, const PixelRect& show) {
    const auto isNear = [](float a, float b) { return std::abs(a - b) < 1.0f / 512; };
    const auto isWhole = [&](float value) { return isNear(value, std::round(value)); };
    const PixelSize upright = stored.turned(view.uprightTurn);
    const auto width = static_cast<float>(upright.width);
    const auto height = static_cast<float>(upright.height);
    // Position and size must both be whole, and the clip must hold as many texels as the show
    // rectangle has pixels: half of a 1920 wide picture fits a width of 960 but not 961. The
    // tolerance absorbs float rounding.
    return !isSideways(view.finalTurn) && isWhole(show.left) && isWhole(show.top) && isWhole(view.clip.left * width) &&
           isWhole(view.clip.top * height) && isWhole(show.width()) && isWhole(show.height()) &&
           isNear(view.clip.width() * width, show.width()) && isNear(view.clip.height() * height, show.height());
}

SampleGrid sampleGrid(const PictureView& view, PixelSize stored, const PixelRect& show, PixelSize target) {
    // A pixel is drawn when its centre lies in the quad, or on its left or top edge.
    const auto drawn = [](float from, float to, int pixels) {
        const auto edge = [&](float at) {
            // Edges at 10.5 and 20.5 give 10 and 20, so pixels 10 to 19 are drawn and two quads
            // sharing an edge never draw a pixel twice.
            return static_cast<int>(std::clamp(std::ceil(at - 0.5f), 0.0f, float(pixels)));
        };
        return std::pair{edge(from), edge(to)};
    };
    const auto [left, right] = drawn(show.left, show.right, target.width);
    const auto [top, bottom] = drawn(show.top, show.bottom, target.height);
    // The first corner is the top left one, the last the bottom right one.
    const QuadCorners corners = viewCoordinates(view, stored, show.width(), show.height());
    const auto axis = [](float from, float to, float shownFrom, float shown, int texels, int first) {
        const double step = (to - from) * texels / shown;
        // The trailing 0.5 makes whole numbers mean texel centres. For 200 texels on 100 pixels
        // the step is 2 and the start 0.5, midway between the first two texels. A mirrored axis
        // gets a negative step.
        return std::pair{(from + (first + 0.5 - shownFrom) / shown * (to - from)) * texels - 0.5, step};
    };
    // Reads a single coordinate per axis from the opposite corners, which needs a view whose turns
    // together keep the stored rows horizontal.
    const auto [x, stepX] = axis(corners[0], corners[6], show.left, show.width(), stored.width, left);
    const auto [y, stepY] = axis(corners[1], corners[7], show.top, show.height(), stored.height, top);
    return {{left, top, right - left, bottom - top}, x, y, stepX, stepY};
}

bool coversTarget(const QuadCorners& positions) {
    // The first and the last corner lie opposite each other.
    const auto spans = [&](size_t axis) {
        // Sorted first, because a turn can put the first corner on the right or at the bottom.
        const auto [low, high] = std::minmax(positions[axis], positions[axis + 6]);
        return low <= -1 && high >= 1;
    };
    return spans(0) && spans(1);
}

PixelBox coveredPixels(const QuadCorners& positions, PixelSize target) {
    // An infinite or NaN corner gives an empty box, which callers treat as nothing to draw;
    // converting such a value to an integer below would be undefined.
    if (!std::ranges::all_of(positions, [](float value) { return std::isfinite(value); })) return {};
    const auto span = [&](size_t axis, int pixels) {
        const auto [low, high] =
            std::minmax({positions[axis], positions[axis + 2], positions[axis + 4], positions[axis + 6]});
        const auto toPixels = [&](float at) {
            return (std::clamp(at, -1.0f, 1.0f) + 1) / 2 * static_cast<float>(pixels);
        };
        // Rounds outwards so that partly covered pixels count: on 100 pixels, -0.5 to 0.33 spans
        // 25 to 66.5 and gives a start of 25 and a width of 42. A quad wholly off one side is
        // clamped to a width of 0.
        const int first = static_cast<int>(std::floor(toPixels(low)));
        return std::pair{first, static_cast<int>(std::ceil(toPixels(high))) - first};
    };
    const auto [x, width] = span(0, target.width);
    const auto [y, height] = span(1, target.height);
    return {x, y, width, height};
}

}  // namespace tervyn
