/*
 * Feeds synthetic images to the point detector and checks which pixels it reports. Each Frame
 * starts black, gets a few pixels set, and runs one detection with a fresh result object. Points
 * come back as fractions of the image size and are turned into pixels for comparison.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "script/cv_result.h"

namespace tervyn::qjs {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;
using testing::SizeIs;
using Points = std::vector<std::pair<int, int>>;

constexpr int kSide = 200;

struct Frame {
    explicit Frame(int pixelSize) : bytesPerPixel(pixelSize), bytes(size_t{kSide} * kSide * pixelSize) {}

    Frame& set(const Points& points, uint8_t value) {
        // Only the first byte of a pixel is written; with four bytes per pixel the other channels
        // stay zero.
        for (const auto& [x, y] : points) bytes[(y * kSide + x) * bytesPerPixel] = value;
        return *this;
    }

    // The points found, in pixels.
    Points detect(int mode, bool expected = true) {
        TervynCVResultImpl result;
        EXPECT_EQ(result.detect(bytes.data(), kSide, kSide, kSide * bytesPerPixel, mode), expected);
        Points points;
        for (const auto& point : result.getBlingPoints()) {
            points.emplace_back(std::lround(point->x * kSide), std::lround(point->y * kSide));
        }
        return points;
    }

    int bytesPerPixel;
    std::vector<uint8_t> bytes;
};

TEST(PointDetectors, BrightPointsKeepClearOfTheBorderAndOfEachOther) {
    constexpr int kMode = TervynCVResult::kBrightMode;
    EXPECT_THAT(Frame(4).set({{100, 100}}, 254).detect(kMode, false), IsEmpty());
    // Points at x = 25 and x = 175 are too near the border, while 26 and 174 below are accepted.
    // Detection still reports success with no points left.
    EXPECT_THAT(Frame(4).set({{25, 26}, {175, 100}}, 255).detect(kMode), IsEmpty());
    EXPECT_THAT(Frame(4).set({{26, 26}, {174, 174}}, 255).detect(kMode), SizeIs(2));
    // (45, 30) is dropped at 15 pixels from the first point. (40, 40) stays although it is only
    // about 14 away in a straight line; 10 + 10 = 20 fits as the measure.
    EXPECT_THAT(Frame(4).set({{30, 30}, {45, 30}, {50, 30}, {40, 40}}, 255).detect(kMode),
                ElementsAre(Pair(30, 30), Pair(50, 30), Pair(40, 40)));

    Frame white(1);
    std::ranges::fill(white.bytes, 255);
    // Every pixel qualifies, yet the list ends at 50 points.
    EXPECT_THAT(white.detect(kMode), SizeIs(50));
}

TEST(PointDetectors, CornersNeedNinePixelsInARow) {
    constexpr int kMode = TervynCVResult::kCornerMode;
    EXPECT_THAT(Frame(1).set({{50, 40}}, 255).detect(kMode), ElementsAre(Pair(50, 40)));

    // Around (100, 100), across the end of the circle's order.
    const Points eight{{97, 100}, {97, 101}, {98, 102}, {99, 103}, {100, 103}, {101, 103}, {102, 102}, {103, 101}};
    const auto hasCentre = [&](uint8_t ninth) {
        // The set pixels can be corners themselves, so only the centre is counted.
        return std::ranges::count(Frame(1).set(eight, 101).set({{103, 100}}, ninth).detect(kMode), std::pair(100, 100));
    };
    // The centre is 0 and a neighbour must differ by more than 100: at 101 the ninth pixel
    // completes the run, at 100 it does not.
    EXPECT_TRUE(hasCentre(101));
    EXPECT_FALSE(hasCentre(100));
}

TEST(PointDetectors, AnUnknownModeKeepsTheSeedPoints) {
    // Detection fails but the initial points remain, unlike a failed bright search, which leaves
    // none.
    EXPECT_THAT(Frame(1).detect(2, false), ElementsAre(Pair(30, 30), Pair(50, 50), Pair(90, 90), Pair(150, 150)));
}

}  // namespace
}  // namespace tervyn::qjs
