#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "render/base/color.h"
#include "render/base/geometry.h"

namespace tervyn {

// The vertex of sprites and glyphs.
struct V3F_C4B_T2F {
    Vec3 position;
    Color4B color;
    Vec2 texCoord;
    Rect texRect;                  // the glyph's place in the atlas, in texture units
    Vec2 kokOffset;                // karaoke progress along x and along y; -1 for an axis that is not in use
    std::array<float, 4> other{};  // the first two shift the overlay texture
};
static_assert(sizeof(V3F_C4B_T2F) == 64 && offsetof(V3F_C4B_T2F, texRect) == 24 && offsetof(V3F_C4B_T2F, other) == 48);

// The vertex of draw nodes and brush dabs.
struct V2F_C4B_T2F {
    Vec2 position;
    Color4B color;
    Vec2 texCoord;
    Vec2 extra;  // read by brush programs only
};
static_assert(sizeof(V2F_C4B_T2F) == 28 && offsetof(V2F_C4B_T2F, extra) == 20);

// Corners in the order top-left, bottom-left, top-right, bottom-right.
using V3F_C4B_T2F_Quad = std::array<V3F_C4B_T2F, 4>;
using V2F_C4B_T2F_Quad = std::array<V2F_C4B_T2F, 4>;

inline constexpr size_t kIndicesPerQuad = 6;
inline constexpr std::array<uint16_t, kIndicesPerQuad> kQuadIndices{0, 1, 2, 3, 2, 1};

// As many quads as 16-bit indices reach.
inline constexpr size_t kMaxQuadsPerBatch = 16384;

}  // namespace tervyn
