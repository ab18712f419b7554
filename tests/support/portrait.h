// Painted faces that the detector accepts.
#pragma once

#include <initializer_list>

#include "tests/support/picture.h"

namespace tervyn::test {

inline constexpr int kPortraitWidth = 640;
inline constexpr int kPortraitHeight = 360;
inline constexpr Rgba kSkin{224, 172, 140};
inline constexpr Rgba kDark{50, 35, 30};

// A face 120 pixels wide, centred on (x, 170), for each x.
Picture portrait(std::initializer_list<double> faces);

}  // namespace tervyn::test
