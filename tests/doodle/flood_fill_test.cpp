/*
 * Checks the scanline fill against a plain pixel search on random mazes, then its soft edge, its
 * probes and the colour distances beneath. Walls are written into a paint device through its
 * accessor, the fill writes opacities into a selection of the same size, and these are copied out
 * as one flat array, row by row, for comparison.
 */
#include <gmock/gmock.h>

#include <cstring>
#include <random>

#include "doodle/brush/scanline_flood_fill.h"

namespace tervyn::test {
namespace {

constexpr Color4B kWall{0, 0, 0, 255};
constexpr int32_t kThreshold = 38;

void setPixel(KisPaintDevice& device, int32_t x, int32_t y, Color4B color) {
    KisRandomAccessor2 accessor = device.openAccessor();
    accessor.moveTo(x, y);
    std::memcpy(accessor.pixel(), &color, sizeof color);
}

std::vector<uint8_t> opacitiesOf(KisPixelSelection& selection) {
    // Reading on from the first pixel relies on the selection holding one byte a pixel, with no
    // padding between its rows.
    const uint8_t* first = selection.openAccessor().pixel();
    return {first, first + selection.width() * selection.height()};
}

// The obvious way: pixel by pixel.
std::vector<uint8_t> reachable(const std::vector<bool>& walls, int width, int seed) {
    std::vector<uint8_t> filled(walls.size());
    for (std::vector<int> open{seed}; !open.empty();) {
        const int at = open.back();
        open.pop_back();
        // The range test must come first, since steps up and down can leave the array. Comparing
        // with the seed's own kind lets a seed on a wall fill that wall.
        if (at < 0 || at >= std::ssize(walls) || filled[at] || walls[at] != walls[seed]) continue;
        filled[at] = 255;
        // At a row's edge the pixel lists itself, which is dropped as already filled; at - 1 would
        // leak into the row above.
        open.insert(open.end(), {at - width, at + width, at % width ? at - 1 : at, (at + 1) % width ? at + 1 : at});
    }
    return filled;
}

TEST(FloodFill, FindsExactlyTheConnectedPixelsOfRandomMazes) {
    constexpr int kWidth = 37, kHeight = 23;
    std::mt19937 random(1);
    for (unsigned round = 0; round < 400; ++round) {
        KisPaintDevice device(RGBAU8ColorSpace::instance(), kWidth, kHeight);
        std::vector<bool> walls(kWidth * kHeight);
        for (int at = 0; at < kWidth * kHeight; ++at) {
            // The share of walls runs from 0 to 49 percent and starts over every 50 rounds.
            walls[at] = random() % 100 < round % 50;
            if (walls[at]) setPixel(device, at % kWidth, at / kWidth, kWall);
        }
        const int seed = static_cast<int>(random() % walls.size());
        KisPixelSelection selection(kWidth, kHeight);
        const Vec2 start{static_cast<float>(seed % kWidth), static_cast<float>(seed / kWidth)};
        ASSERT_TRUE(ScanlineFloodFill(device, start, kThreshold).fill(selection, {}));
        ASSERT_EQ(opacitiesOf(selection), reachable(walls, kWidth, seed)) << "round " << round;
    }
}

TEST(FloodFill, FadesWithTheColourDistanceAndStopsAtAProbe) {
    KisPaintDevice device(RGBAU8ColorSpace::instance(), 4, 1);
    const Color4B greys[] = {{0, 0, 0, 255}, {204, 204, 204, 255}, {255, 255, 255, 200}, {255, 255, 255, 255}};
    for (int x = 0; x < 4; ++x) setPixel(device, x, 0, greys[x]);
    const auto filled = [&](int32_t threshold, Value::Int2 probe = {0, 0}) {
        KisPixelSelection selection(4, 1);
        // A start outside the device is brought onto it: the fill begins at the last pixel, the
        // opaque white one.
        const bool found = ScanlineFloodFill(device, {1e9f, NAN}, threshold).fill(selection, std::span(&probe, 1));
        return found ? opacitiesOf(selection) : std::vector<uint8_t>();
    };
    using testing::ElementsAre;
    // Light grey lies 17 from white in lightness, and alpha counts only against a transparent pixel.
    EXPECT_THAT(filled(34), ElementsAre(0, 127, 255, 255));
    // Opacity falls with distance: at threshold 34 the grey gets 255 * (34 - 17) / 34 = 127.
    // Threshold 0 leaves even the start pixel empty.
    EXPECT_THAT(filled(1), ElementsAre(0, 0, 0, 255));
    EXPECT_THAT(filled(0), ElementsAre(0, 0, 0, 0));
    // The grey pixel at x = 1 is reached with 127, and touching a probe makes the fill return
    // false.
    EXPECT_THAT(filled(34, {1, 0}), ElementsAre());
}

TEST(ColorSpace, MeasuresTransparentPixelsByAlphaAlone) {
    const RGBAU8ColorSpace& space = RGBAU8ColorSpace::instance();
    const uint8_t clearRed[] = {255, 0, 0, 0}, clearBlue[] = {0, 0, 255, 0}, opaque[] = {255, 0, 0, 255};
    EXPECT_EQ(space.colorDistance(clearRed, clearBlue), 0);
    EXPECT_EQ(space.colorDistance(clearRed, opaque), 255);
    EXPECT_EQ(space.colorDistanceWithAlpha(clearRed, opaque), 100);
}

}  // namespace
}  // namespace tervyn::test
