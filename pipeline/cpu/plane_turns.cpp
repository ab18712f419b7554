#include "pipeline/cpu/plane_turns.h"

#include <libyuv/rotate.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "tervyn_base/frame.h"

namespace tervyn {
namespace {

constexpr std::array<int, 4> kQuarterTurns = {0, 90, 180, 270};
constexpr int kChromaDivisor = 2;

int quarterTurn(int degrees) {
    return std::ranges::find(kQuarterTurns, degrees) != kQuarterTurns.end() ? degrees : 0;
}

Vec2 mirrored(Vec2 point, int mirror) {
    if (mirror & kMirrorHorizontal) point.x = 1 - point.x;
    if (mirror & kMirrorVertical) point.y = 1 - point.y;
    return point;
}

// Where a point of the picture that the view shows, before its clip, lies in the upright picture.
Vec2 inUpright(Vec2 point, const PictureView& view) {
    return mirrored(beforeTurn(point, view.finalTurn), view.mirror);
}

// The inverse of `inUpright`.
Vec2 fromUpright(Vec2 point, const PictureView& view) {
    constexpr int kWholeTurn = 360;
    return beforeTurn(mirrored(point, view.mirror), (kWholeTurn - quarterTurn(view.finalTurn)) % kWholeTurn);
}

// Where a point of a picture turned by `degrees` after a flip lies in the stored one.
Vec2 inStored(Vec2 point, int degrees, bool flipped) {
    const Vec2 unturned = beforeTurn(point, degrees);
    return flipped ? Vec2{unturned.x, 1 - unturned.y} : unturned;
}

libyuv::RotationMode modeOf(int degrees) {
    switch (degrees) {
        case 90: return libyuv::kRotate90;
        case 180: return libyuv::kRotate180;
        case 270: return libyuv::kRotate270;
        default: return libyuv::kRotate0;
    }
}

// The first row to read and the step to the next, upside down when flipped.
template <typename Sample>
std::pair<const Sample*, int> rowsOf(const Sample* plane, int lineSize, int rows, bool flipped) {
    if (!flipped) return {plane, lineSize};
    return {plane + ptrdiff_t{rows - 1} * lineSize, -lineSize};
}

}  // namespace

PlaneTurn::PlaneTurn(const PictureView& shown, PixelSize stored) {
    // The whole view maps a point of what shows to the stored picture; one of the eight turns and flips of the
    // stored picture does the same, and leaves the clip.
    const auto toStored = [&](Vec2 point) { return beforeTurn(inUpright(point, shown), shown.uprightTurn); };
    constexpr std::array<Vec2, 3> kProbes = {{{0, 0}, {1, 0}, {0, 1}}};
    for (const int candidate : kQuarterTurns) {
        for (const bool flip : {false, true}) {
            const bool matches = std::ranges::all_of(
                kProbes, [&](Vec2 probe) { return inStored(probe, candidate, flip) == toStored(probe); });
            if (matches) {
                degrees = candidate;
                flipped = flip;
            }
        }
    }
    size = stored.turned(degrees);
    const Vec2 corner = fromUpright({shown.clip.left, shown.clip.top}, shown);
    const Vec2 opposite = fromUpright({shown.clip.right, shown.clip.bottom}, shown);
    view.clip = {std::min(corner.x, opposite.x), std::min(corner.y, opposite.y), std::max(corner.x, opposite.x),
                 std::max(corner.y, opposite.y)};
}

SampleGrid PlaneTurn::gridFor(const PixelRect& show, PixelSize target) const {
    SampleGrid grid = sampleGrid(view, size, show, target);
    grid.downFirst = degrees % 180 != 0;
    return grid;
}

bool canBeTurned(const YuvPlanes& planes) {
    return planes.chromaLineSize % sizeof(uint16_t) == 0 &&
           reinterpret_cast<uintptr_t>(planes.chroma) % alignof(uint16_t) == 0;
}

YuvPlanes TurnedPlanes::turn(const YuvPlanes& planes, const PlaneTurn& turn) {
    if (turn.isNone()) return planes;
    const PixelSize stored = planes.size;
    const PixelSize pairs{stored.width / kChromaDivisor, stored.height / kChromaDivisor};
    const PixelSize turnedPairs = pairs.turned(turn.degrees);
    luma_.resize(turn.size.area());
    chroma_.resize(turnedPairs.area());

    const libyuv::RotationMode mode = modeOf(turn.degrees);
    const auto [luma, lumaStep] = rowsOf(planes.luma, planes.lumaLineSize, stored.height, turn.flipped);
    libyuv::RotatePlane(luma, lumaStep, luma_.data(), turn.size.width, stored.width, stored.height, mode);
    const auto* chroma = reinterpret_cast<const uint16_t*>(planes.chroma);
    const int chromaLineSize = planes.chromaLineSize / static_cast<int>(sizeof(uint16_t));
    const auto [pairRows, pairStep] = rowsOf(chroma, chromaLineSize, pairs.height, turn.flipped);
    libyuv::RotatePlane_16(pairRows, pairStep, chroma_.data(), turnedPairs.width, pairs.width, pairs.height, mode);
    return {.size = turn.size,
            .luma = luma_.data(),
            .chroma = reinterpret_cast<const uint8_t*>(chroma_.data()),
            .lumaLineSize = turn.size.width,
            .chromaLineSize = turnedPairs.width * static_cast<int>(sizeof(uint16_t))};
}

}  // namespace tervyn
