// Turning and mirroring video planes on the CPU, so that the CPU ways have only to cut and scale them.
#pragma once

#include <cstdint>
#include <vector>

#include "pipeline/draw/quad_geometry.h"
#include "render/context/texture.h"

namespace tervyn {

// How a view turns and mirrors a stored picture, as one clockwise turn of the stored picture after an optional
// flip of its rows, and the view of the turned picture that is left: its clip alone.
struct PlaneTurn {
    PlaneTurn(const PictureView& view, PixelSize stored);

    bool isNone() const { return degrees == 0 && !flipped; }
    // Where the driver samples the turned picture for `show` of a target, as `sampleGrid` says, weighing along the
    // axes in the order in which it weighs the stored picture.
    SampleGrid gridFor(const PixelRect& show, PixelSize target) const;

    int degrees = 0;
    bool flipped = false;  // upside down before the turn
    PixelSize size;        // of the turned picture
    PictureView view;
};

// Whether the planes can be turned here: their chroma pairs lie on whole 16-bit words.
bool canBeTurned(const YuvPlanes& planes);

// Room for turned planes. Kept in the render object. GL thread only.
class TurnedPlanes {
public:
    // `planes` turned as `turn` says; they are `planes` themselves when it turns nothing, else valid until the next
    // call.
    YuvPlanes turn(const YuvPlanes& planes, const PlaneTurn& turn);

private:
    std::vector<uint8_t> luma_;
    std::vector<uint16_t> chroma_;  // a U and V pair to each
};

}  // namespace tervyn
