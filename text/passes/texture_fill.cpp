/*
 * Draws an image, or the cells of an image strip, behind the letters of one `StyleDraw`.
 * `textureFill` first measures every letter's box, since the largest decides both the image size
 * to ask for and how other letters are evened out. It then builds one quad per letter, turned like
 * the letter and sized to cover it. The cell comes from a counter in the pass context, so the
 * sequence runs on through all fills that share that context.
 */
#include "text/passes/texture_fill.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "render/base/matrix3.h"
#include "text/paragraph/rect_math.h"
#include "text/renderer/sdf_renderer.h"
#include "text/unit_interval.h"

namespace tervyn {
namespace {

// Smaller turns count as none, so that rounding in the vertices does not tilt an upright letter.
constexpr float kNegligibleDegrees = 0.1f;
// Letters between these shares of the largest one get cells of its size, so that small letters match capitals.
constexpr float kLowestEvenedShare = 0.6f;
constexpr float kHighestEvenedShare = 0.9f;
constexpr float kLargestTextureSide = 1 << 14;
constexpr float kSmallestCell = 1.0f / 4096;

struct LetterBox {
    Vec2 centre;
    Size size;
    float degrees = 0;
    uint8_t opacity = 0;
};

struct CellGrid {
    Size cell{1, 1};
    size_t columns = 1;
    size_t rows = 1;

    // Runs along the rows and starts over after the last cell: with 4 columns and 2 rows, index 5
    // is the second cell of the second row and index 8 is the first cell again.
    Rect cellAt(size_t index) const {
        return {static_cast<float>(index % columns) * cell.width,
                static_cast<float>(index / columns % rows) * cell.height, cell.width, cell.height};
    }
};

// A cell of 0.3 by 0.5 gives 3 columns and 2 rows, with the last tenth of the width unused. A cell
// size of zero or nearly zero means the whole image, which also keeps the divisions finite.
CellGrid gridOf(Size cellSize) {
    const Size cell{clampToUnit(cellSize.width), clampToUnit(cellSize.height)};
    if (cell.width < kSmallestCell || cell.height < kSmallestCell) {
        return {};
    }
    return {cell, static_cast<size_t>(1 / cell.width), static_cast<size_t>(1 / cell.height)};
}

// Corners 0 and 2 span the width, 0 and 1 the height. Measuring along the edges gives the size
// before rotation, and `cellQuad` turns the box back by the angle of the 0-2 edge.
LetterBox boxOf(const V3F_C4B_T2F_Quad& quad) {
    const auto corner = [&](size_t index) { return Vec2{quad[index].position.x, quad[index].position.y}; };
    const Vec2 top = corner(2) - corner(0);
    const float degrees = std::atan2(top.y, top.x) * kDegreesPerRadian;
    return {(corner(0) + corner(1) + corner(2) + corner(3)) / 4,
            {top.length(), (corner(1) - corner(0)).length()},
            std::abs(degrees) > kNegligibleDegrees ? degrees : 0,
            quad[0].color.a};
}

// With a largest extent of 100, 70 becomes 100, while 50 and 95 stay.
float evened(float extent, float largest) {
    return extent > kLowestEvenedShare * largest && extent < kHighestEvenedShare * largest ? largest : extent;
}

// The smallest size of the aspect that covers `size`.
Size covering(Size size, float aspect) {
    // For an aspect of 2, 30 by 20 grows to 40 by 20, and 50 by 20 to 50 by 25.
    return aspect * size.height > size.width ? Size{aspect * size.height, size.height}
                                             : Size{size.width, size.width / aspect};
}

// The order has to match a quad's corners as `boxOf` reads them.
std::array<Vec2, 4> cornersOf(const Rect& rect) {
    return {{rect.origin(), {rect.x, rect.bottom()}, {rect.right(), rect.y}, {rect.right(), rect.bottom()}}};
}

V3F_C4B_T2F_Quad cellQuad(const LetterBox& box, const Rect& cell, float alpha) {
    const Matrix3 turn = Matrix3::rotation(box.degrees, box.centre);
    const std::array<Vec2, 4> corners = cornersOf(centredOn(box.centre, box.size));
    // Equal in all four channels, as premultiplied blending needs: an opacity of 200 at an alpha
    // of 0.5 gives 100.
    const auto level = static_cast<uint8_t>(box.opacity * clampToUnit(alpha));
    V3F_C4B_T2F_Quad quad;
    for (size_t i = 0; i < quad.size(); ++i) {
        const Vec2 position = turn.mapPoint(corners[i]);
        quad[i] = {.position = {position.x, position.y, 0},
                   .color = {level, level, level, level},
                   .texCoord = cornersOf(cell)[i]};
    }
    return quad;
}

// Rounded up to a power of two, or a letter that grows would leave a texture behind at every size.
int textureSideFor(float pixels) {
    // 300 becomes 512. The upper limit is itself a power of two, so rounding cannot pass it.
    return static_cast<int>(
        std::bit_ceil(static_cast<unsigned>(pixels > 1 ? std::min(pixels, kLargestTextureSide) : 1)));
}

}  // namespace

void textureFill(const StyleDraw& draw, const TextStyleDesc& effect) {
    if (effect.texturePath.empty()) {
        return;
    }
    std::vector<LetterBox> boxes;
    Size largest;
    for (size_t i = 0; i < draw.atlas.quadCount(); ++i) {
        if (draw.atlas.items()[i].ordinals) {
            const Size size = boxes.emplace_back(boxOf(draw.atlas.quads()[i])).size;
            largest = {std::max(largest.width, size.width), std::max(largest.height, size.height)};
        }
    }
    PassContext& context = draw.context;
    const float scale = effect.textureScale > 0 ? effect.textureScale : 1;
    const CellGrid grid = gridOf(effect.cellSize);
    // Sized so that one cell has enough pixels for the largest letter: 4 columns, a letter of 50
    // and a label scale of 2 ask for 400, hence 512.
    const float side = static_cast<float>(std::max(grid.columns, grid.rows)) * std::max(largest.width, largest.height) *
                       std::max(scale, 1.0f) * std::max(context.labelScale, 1.0f);
    const Texture2D* image = context.renderer.getImageTexture(effect.texturePath, textureSideFor(side));
    GlyphProgram* program = context.renderer.getQuadProgram(QuadProgramKind::Textured, 0);
    if (!image || !program || boxes.empty()) {
        return;
    }
    // The aspect of one cell, not of the image: 800 by 200 pixels in 4 columns and 1 row gives 1.
    const float aspect = static_cast<float>(image->getWidth()) * static_cast<float>(grid.rows) /
                         (static_cast<float>(image->getHeight()) * static_cast<float>(grid.columns));
    std::vector<V3F_C4B_T2F_Quad> quads;
    for (LetterBox& box : boxes) {
        // Only the extent across the line is evened: widths in vertical text, heights in
        // horizontal.
        const float width = context.vertical ? evened(box.size.width, largest.width) : box.size.width;
        const float height = context.vertical ? box.size.height : evened(box.size.height, largest.height);
        box.size = covering({width * scale, height * scale}, aspect);
        quads.push_back(cellQuad(box, grid.cellAt(context.nextTextureCell++), effect.textureAlpha));
    }
    // There is at most one quad for each of the atlas's, so its indices suffice.
    program->setDrawData(kBlendPremultiplied, quads.data(), draw.atlas.getIndices(), quads.size(), context.matrix);
    program->processInput(image);
}

}  // namespace tervyn
