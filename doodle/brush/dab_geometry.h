#pragma once

#include "render/base/matrix3.h"

namespace tervyn {

struct DabGeometry {
    float scale = 1;
    float ratio = 1;                  // height to width
    float rotation = 0;               // radians
    bool rotationSuppressed = false;  // measure the dab as if neither it nor the brush were turned
};

// Maps a brush image onto a dab whose bounds start at the origin.
Matrix3 buildDabMatrix(const DabGeometry& geometry, Vec2 subPixel, Size image);

// At least 1 x 1.
Size computeDabSize(Size image, const DabGeometry& geometry, Vec2 subPixel = {});

}  // namespace tervyn
