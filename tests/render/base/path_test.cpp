/*
 * Builds paths from shapes and single segments and checks them through their bounds, their
 * flattened points and the contours measured from them. Measuring yields one entry per contour
 * that has a length, and positions and tangents are then asked for by distance along it. Expected
 * lengths come from plain geometry, such as 40 pi for a circle of radius 20.
 */
#include "render/base/path.h"

#include <numbers>

#include "render/base/contour_measure.h"
#include "tests/render/base/geometry_matchers.h"

namespace tervyn::test {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

TEST(Path, ShapesHaveTheirLengthStartAndDirection) {
    const Rect box{10, 20, 40, 40};
    // Radii of 90 do not fit a height of 40 and shrink to 20, leaving two straight runs of 60 and
    // a full circle. An arc of -135 degrees is 3/8 of the circle, 15 pi, run backwards, and a
    // sweep of 720 stops at one turn.
    const struct {
        Path path;
        float length;
        Vec2 start;
        Vec2 direction;
        size_t verbs;
    } cases[] = {
        {Path().addRect(box), 160, {10, 20}, {1, 0}, 5},
        {Path().addOval(box), 40 * kPi, {50, 40}, {0, 1}, 6},
        {Path().addRoundRect(box, 5, 5), 120 + 10 * kPi, {15, 20}, {1, 0}, 10},
        {Path().addRoundRect({10, 20, 100, 40}, 90, 90), 120 + 40 * kPi, {30, 20}, {1, 0}, 10},
        {Path().addRoundRect(box, 0, 0), 160, {10, 20}, {1, 0}, 5},
        {Path().addArc(box, 90, -135), 15 * kPi, {30, 60}, {1, 0}, 3},
        {Path().addArc(box, 270, 720), 40 * kPi, {30, 20}, {1, 0}, 6},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(&expected - cases);
        const auto measures = ContourMeasure::measure(expected.path);
        ASSERT_EQ(measures.size(), 1u);
        EXPECT_NEAR(measures[0].length(), expected.length, 0.03);
        EXPECT_THAT(measures[0].positionAt(0), IsAt(expected.start.x, expected.start.y));
        EXPECT_THAT(measures[0].sampleAt(0).tangent, IsAt(expected.direction.x, expected.direction.y));
        EXPECT_EQ(expected.path.verbCount(), expected.verbs);
    }
    EXPECT_EQ(Path().addRoundRect(box, 5, 8).bounds(), box);
    EXPECT_TRUE(Path().addRoundRect(box, -1, -1).isEmpty());
}

TEST(Path, TheGenerationIdFollowsTheContent) {
    Path path;
    path.addRect({0, 0, 2, 1});
    Path copy = path;
    EXPECT_EQ(copy.generationId(), path.generationId());
    copy.transform(Matrix3::scaling(2, 3));
    EXPECT_NE(copy.generationId(), path.generationId());
    // The copy now spans 4 by 3 and is shifted by 1, so it ends at x = 5 and the union with the
    // old 2 by 1 box is 5 by 3.
    EXPECT_EQ(path.addPath(copy, Matrix3::translation(1, 0)).bounds(), (Rect{0, 0, 5, 3}));
}

TEST(Path, DrawingAfterACloseStartsFromTheClosedContoursStart) {
    Path path;
    path.moveTo({1, 1}).lineTo({2, 1}).close().lineTo({1, 5});
    // The closed contour repeats its start as its last point, and the line after it begins there,
    // at (1, 1), in a contour of its own.
    const std::vector<std::vector<Vec2>> expected{{{1, 1}, {2, 1}, {1, 1}}, {{1, 1}, {1, 5}}};
    EXPECT_EQ(path.flatten(0.1f), expected);
}

TEST(ContourMeasure, StepsEvenlyAlongACurveOfAnySize) {
    for (const float size : {1.0f, 2000.0f}) {
        const ContourMeasure curve =
            ContourMeasure::measure(Path().cubicTo({0, size / 2}, {size, size / 2}, {size, size})).at(0);
        const float step = curve.length() / 200;
        for (int i = 0; i < 200; ++i) {
            ASSERT_NEAR((curve.positionAt((i + 1) * step) - curve.positionAt(i * step)).length() / step, 1, 0.005) << i;
        }
        EXPECT_THAT(curve.positionAt(curve.length() / 2) / size, IsAt(0.5f, 0.5f, 1e-4f));
        // A distance past the end, here well beyond the length, stops at the last point.
        EXPECT_EQ(curve.positionAt(size * 9), (Vec2{size, size}));
    }
}

TEST(ContourMeasure, CopesWithDegenerateContours) {
    Path path;
    // The first contour has no length and is dropped. In the second, each control point sits on an
    // endpoint, so the derivative vanishes at both ends and the tangent has to come from the
    // chord, (3, 4) / 5.
    path.moveTo({9, 9}).lineTo({9, 9}).moveTo({0, 0}).cubicTo({0, 0}, {3, 4}, {3, 4});
    const auto measures = ContourMeasure::measure(path);
    ASSERT_EQ(measures.size(), 1u);
    EXPECT_THAT(measures[0].sampleAt(NAN).tangent, IsAt(0.6f, 0.8f));
    EXPECT_THAT(measures[0].sampleAt(99).tangent, IsAt(0.6f, 0.8f));
    // Closing adds the way back, 5 + 5.
    EXPECT_NEAR(ContourMeasure::measure(path, true).at(0).length(), 10, 1e-3);
    // This changes the path itself, so it has to come last.
    EXPECT_TRUE(ContourMeasure::measure(path.lineTo({INFINITY, 0})).empty());
}

}  // namespace
}  // namespace tervyn::test
