/*
 * Checks the 3D and 2D matrices, quaternions and node transforms against points worked out by
 * hand. Products apply their rightmost factor first, and the expected values depend on that order.
 */
#include "render/base/matrix3.h"
#include "render/base/node_transform.h"
#include "tests/render/base/geometry_matchers.h"

namespace tervyn::test {
namespace {

TEST(Mat4, InvertsAFullMatrix) {
    const Mat4 matrix{{2, 1, -3, 0.5f, 4, -1, 2, 1, 0.25f, 3, 5, -2, 7, -4, 1, 3}};
    Mat4 product = matrix;
    ASSERT_TRUE(product.inverse());
    // The product is an operand and the destination at once, so multiply() must not overwrite
    // values it has yet to read.
    Mat4::multiply(product, matrix, product);
    EXPECT_THAT(product.m, testing::Pointwise(testing::FloatNear(1e-5f), kIdentityMat4.m));
}

TEST(Mat4, RefusesANearlySingularMatrix) {
    // The determinant is 1e-37 here and 1e-36 below, so the limit lies between them. A refusal
    // must leave the matrix as it was.
    Mat4 matrix = Mat4::scaling(1e-37f, 1);
    EXPECT_FALSE(matrix.inverse());
    EXPECT_EQ(matrix, Mat4::scaling(1e-37f, 1));
    EXPECT_TRUE(Mat4::scaling(1e-36f, 1).inverse());
}

TEST(Quaternion, TurnsAboutXThenYThenClockwiseAboutZ) {
    const auto turn = [](float x, float y, float z) {
        return Mat4::fromQuaternion(quaternionFromEulerDegrees(x, y, z, z));
    };
    EXPECT_THAT(turn(0, 0, 90).toAffine().map({1, 0}), IsAt(0, -1));
    EXPECT_NEAR(turn(90, 0, 0).transformPoint({0, 1, 0}).z, 1, 1e-5);
    EXPECT_NEAR(turn(0, 90, 0).transformPoint({0, 0, 1}).x, 1, 1e-5);
    EXPECT_THAT(turn(20, 35, 50).m,
                testing::Pointwise(testing::FloatNear(1e-5f), (turn(0, 0, 50) * turn(0, 35, 0) * turn(20, 0, 0)).m));
    // Two different z angles are no rotation, so the result is the identity; the node transform
    // turns them into a shear instead.
    EXPECT_EQ(quaternionFromEulerDegrees(0, 0, 90, 30), Quaternion{});

    const Vec3 angles = eulerDegreesFromQuaternion(quaternionFromEulerDegrees(20, 35, 50, 50));
    EXPECT_THAT((Vec2{angles.x, angles.y}), IsAt(20, 35));
    EXPECT_NEAR(angles.z, 50, 1e-3);
}

TEST(ComputeNodeTransform, ShearsBySkewAndByUnequalZAngles) {
    const AffineTransform skewed = ComputeNodeTransform({}, {}, {2, 1, 1}, {0, 1}, {}, {45, 0}).toAffine();
    EXPECT_THAT(skewed.map({0, 1}), IsAt(0, 1));
    // The point lies one above the pivot (0, 1), so a skew of 45 degrees moves it by 1, which the
    // x scale doubles to 2.
    EXPECT_THAT(skewed.map({0, 2}), IsAt(2, 2));

    const AffineTransform split = ComputeNodeTransform({}, {}, {1, 1, 1}, {}, {30, 0}).toAffine();
    EXPECT_THAT(split.map({1, 0}), IsAt(1, 0));
    // The x axis stays put while the y axis leans by 30 degrees, to (sin 30, cos 30).
    EXPECT_THAT(split.map({0, 1}), IsAt(0.5f, 0.866f));
}

TEST(Matrix3, ComposesAboutPivots) {
    const Matrix3 matrix =
        Matrix3::translation(100, 0) * Matrix3::rotation(90, {1, 2}) * Matrix3::scaling(3, 2, {1, 2});
    EXPECT_EQ(matrix.mapPoint({1, 2}), (Vec2{101, 2}));
    // Scaling about (1, 2) gives (4, 4), the quarter turn (-1, 5), and the shift (99, 5).
    EXPECT_EQ(matrix.mapPoint({2, 3}), (Vec2{99, 5}));
    EXPECT_EQ(matrix.toMat4().toAffine(), matrix.toAffine());
    EXPECT_EQ(matrix.mapRect({1, 2, 2, 1}), (Rect{99, 2, 2, 6}));
    EXPECT_THAT(matrix.toAffine().inverted().map({99, 5}), IsAt(2, 3));
    EXPECT_EQ(Matrix3::skewing(0.5f, 0, {0, 4}).mapPoint({1, 6}), (Vec2{2, 6}));
}

}  // namespace
}  // namespace tervyn::test
