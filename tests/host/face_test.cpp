/*
 * Draws portraits with faces at known places, sets reshape or skin values through the media calls,
 * and compares snapshots taken before and after. A reshaping test boxes the pixels that differ and
 * asks that the box lies in the region where the face was drawn, so a value that does nothing
 * fails as surely as one that reaches too far. Snapshots depend on the values set so far, so a
 * plain one is taken first and values go back to zero before another is judged alone. The last
 * test does the same for skin smoothing, brightening and toning on flat colours.
 */
#include <bit>
#include <cmath>

#include "tests/support/clips.h"
#include "tests/support/portrait.h"
#include "tests/support/test_project.h"

namespace tervyn::test {
namespace {

constexpr int kWidth = kPortraitWidth;
constexpr int kHeight = kPortraitHeight;

// A quarter turn against the clock: the top right pixel (width - 1, 0) lands at (0, 0), and width
// and height swap.
Picture turnedLeft(const Picture& picture) {
    Picture turned(picture.height, picture.width);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) turned.at(y, picture.width - 1 - x) = picture.at(x, y);
    }
    return turned;
}

// The smallest box around the pixels that differ by more than the tolerance, found by painting
// them white on black. Both pictures must have the same size, as one index walks through both.
Box changes(const Picture& before, const Picture& after, int tolerance = 4) {
    Picture difference(before.width, before.height, kBlack);
    for (size_t i = 0; i < before.pixels.size(); ++i) {
        if (distance(before.pixels[i], after.pixels[i]) > tolerance) difference.pixels[i] = kWhite;
    }
    return difference.boundsOf(kWhite);
}

// An empty box does not match, so this also fails when nothing changed. Edges may touch the outer
// box.
MATCHER_P(IsWithin, outer, "") {
    return !arg.empty() && arg.left >= outer.left && arg.top >= outer.top && arg.right <= outer.right &&
           arg.bottom <= outer.bottom;
}

// Regions are in pixels of the snapshot. Eyes and left face are centred on x = 160, where
// portrait({160}) puts its face: 160 - 65 = 95 to 225, and 160 - 140 = 20 to 300. The right one is
// centred on 480 in the same way.
constexpr Box kEyes{95, 125, 225, 175};
constexpr Box kAroundLeftFace{20, 20, 300, 340};
constexpr Box kAroundRightFace{340, 20, 620, 340};

TEST(Faces, AreCountedInEachPictureOnItsOwn) {
    TestProject project(kWidth, kHeight);
    QZMedia* one = project.add(portrait({160})).media;
    QZMedia* two = project.add(portrait({160, 480}), 1, 2).media;
    // Starts at a value that differs from the expected 0, so the check shows that the call wrote
    // it.
    int32_t angle = -1;
    ASSERT_EQ(QZGetMediaFaceCount(one, &angle), 1);
    EXPECT_EQ(angle, 0);
    QZRect rect;
    ASSERT_OK(QZGetMediaFacePosition(one, 1, &rect));
    // Positions are fractions of the picture, so they are scaled to pixels before the comparison.
    EXPECT_THAT((std::array{rect.left * kWidth, rect.top * kHeight, rect.right * kWidth, rect.bottom * kHeight}),
                testing::Pointwise(testing::FloatNear(14), {100, 130, 220, 250}));
    // Faces are numbered from 1: with one face, both 0 and 2 are out of range.
    for (const int32_t index : {0, 2}) EXPECT_ERROR(QZGetMediaFacePosition(one, index, &rect), QZ_ERROR_INVALID);

    ASSERT_EQ(QZGetMediaFaceCount(two, nullptr), 2);
    ASSERT_OK(QZGetMediaFacePosition(two, 1, &rect));
    const Picture plain = project.snapshot(1.5);
    ASSERT_OK(QZSetMediaBigEyeThinFaceBeautyParam(two, 2, 100, 100));
    // The order in which two faces are numbered is left open. Where face 1 lies tells which side
    // face 2 is on, and the change has to stay on that other side.
    EXPECT_THAT(changes(plain, project.snapshot(1.5)), IsWithin(rect.left < 0.5 ? kAroundRightFace : kAroundLeftFace));

    const std::string vanishing = stillFile(portrait({160}));
    QZMedia* gone = project.add(vanishing, 2, 3).media;
    // Removed after it was added but before its faces are counted, so the count cannot read the
    // picture and answers 0 instead of an error.
    std::remove(vanishing.c_str());
    EXPECT_EQ(QZGetMediaFaceCount(gone, nullptr), 0);
}

TEST(Faces, EachValueMovesPixelsNearTheFaceOnly) {
    TestProject project(kWidth, kHeight);
    QZMedia* media = project.add(portrait({160})).media;
    const Picture plain = project.snapshot();

    ASSERT_OK(QZSetMediaBigEyeIntensity(media, 100));
    const Picture bigEyes = project.snapshot();
    EXPECT_THAT(changes(plain, bigEyes), IsWithin(kEyes));
    // The box alone shows where pixels moved. More dark pixels show that the eyes grew and did not
    // just shift.
    EXPECT_GT(bigEyes.count(kDark, 40), plain.count(kDark, 40) + 20) << "the pupils have grown";

    ASSERT_EQ(QZGetMediaFaceCount(media, nullptr), 1) << "the media's own values go on working";
    // Without this reset the next snapshot would show larger eyes as well as a thinner face.
    ASSERT_OK(QZSetMediaBigEyeIntensity(media, 0));
    ASSERT_OK(QZSetMediaThinFaceIntensity(media, 100));
    const Picture slim = project.snapshot();
    EXPECT_THAT(changes(plain, slim), IsWithin(kAroundLeftFace));
    // At least two in a hundred skin pixels must go, since background takes their place along the
    // cheeks.
    EXPECT_LT(slim.count(kSkin, 10), plain.count(kSkin, 10) * 0.98);
    ASSERT_OK(QZSetMediaThinFaceIntensity(media, 0));

    constexpr Box kNose{125, 140, 195, 215};
    constexpr Box kMouth{110, 180, 210, 245};
    // Entry i bounds what value i may change. The empty box at index 1 says that this value
    // changes nothing.
    constexpr Box kChanged[] = {kAroundLeftFace, {},    kAroundLeftFace, kAroundLeftFace, kEyes,  kEyes,  kEyes,
                                kEyes,           kNose, kNose,           kMouth,          kMouth, kMouth, kMouth};
    for (size_t i = 0; i < std::size(kChanged); ++i) {
        std::array<int32_t, std::size(kChanged)> values{};
        values[i] = 100;
        // Treats the struct as 14 numbers in a row, so value i is reached without naming a field.
        // This compiles only while QZFaceBeauty is exactly as large as the array, so a new field
        // needs an entry in kChanged.
        const auto shape = std::bit_cast<QZFaceBeauty>(values);
        // Odd values go through the call for the whole media and even ones through the call for
        // face 1, so both ways in are used.
        ASSERT_OK(i % 2 ? QZSetMediaFaceBeautyParam(media, &shape) : QZSetMediaFaceBeautyParam2(media, 1, &shape));
        const Box changed = changes(plain, project.snapshot());
        // IsWithin refuses an empty box, so the value that changes nothing is compared with Box{}
        // instead.
        EXPECT_THAT(changed, testing::Conditional(kChanged[i].empty(), Box{}, IsWithin(kChanged[i]))) << "value " << i;
        const QZFaceBeauty none{};
        // Each round compares with the plain picture, so the value just tried has to be gone, also
        // when the call for the whole media set it.
        ASSERT_OK(QZSetMediaFaceBeautyParam2(media, 1, &none));
    }
}

TEST(Faces, ReshapeIntensitiesBeyondAHundredChangeNothing) {
    TestProject project(kWidth, kHeight);
    QZMedia* media = project.add(portrait({160})).media;
    ASSERT_OK(QZSetMediaBigEyeIntensity(media, 100));
    const Picture bigEyes = project.snapshot();
    ASSERT_OK(QZSetMediaBigEyeIntensity(media, 0));
    // Before the faces are counted, the values are the media's; -1000 stands for "leave this one".
    ASSERT_OK(QZSetMediaBigEyeThinFaceBeautyParam(media, 1, 100, -1000));
    // Distance 0 means the same picture exactly: the call for one face and the call for the media
    // lead to one result.
    EXPECT_EQ(distance(project.snapshot(), bigEyes), 0);

    // Beyond the range the warp folds the picture over itself.
    for (const auto set : {QZSetMediaBigEyeIntensity, QZSetMediaThinFaceIntensity}) {
        for (const int32_t intensity : {-101, 101, 1000}) {
            EXPECT_ERROR(set(media, intensity), QZ_ERROR_INVALID) << intensity;
        }
    }
    // A refused value must leave the earlier one in place, so the eyes are still as large as
    // before.
    EXPECT_EQ(distance(project.snapshot(), bigEyes), 0);
}

TEST(Faces, OfATurnedPictureAreTurnedBack) {
    const struct {
        int32_t angle;
        // Where the middle of the face lies in the turned picture. Upright it is near (0.25,
        // 0.53), and each left turn makes (x, y) into (y, 1 - x): first (0.53, 0.75), then (0.75,
        // 0.47), then (0.47, 0.25).
        double x, y;
    } kCases[] = {{90, 0.53, 0.75}, {180, 0.75, 0.47}, {270, 0.47, 0.25}};
    Picture picture = portrait({160});
    for (const auto& expected : kCases) {
        SCOPED_TRACE(expected.angle);
        // Turns add up from one case to the next, so the order of kCases matters.
        picture = turnedLeft(picture);
        TestProject project(kWidth, kHeight);
        QZMedia* media = project.add(picture).media;
        int32_t angle = 0;
        ASSERT_EQ(QZGetMediaFaceCount(media, &angle), 1);
        EXPECT_EQ(angle, expected.angle);
        QZRect rect;
        ASSERT_OK(QZGetMediaFacePosition(media, 1, &rect));
        EXPECT_NEAR((rect.left + rect.right) / 2, expected.x, 0.03);
        EXPECT_NEAR((rect.top + rect.bottom) / 2, expected.y, 0.03);

        // The angle reported is the one that sets the picture upright, so it can be passed on as
        // it is. After that the face is back at its drawn place and kEyes holds again.
        ASSERT_OK(QZSetMediaRotateAngle(media, angle));
        const Picture plain = project.snapshot();
        ASSERT_OK(QZSetMediaBigEyeThinFaceBeautyParam(media, 1, 100, 0));
        EXPECT_THAT(changes(plain, project.snapshot()), IsWithin(kEyes));
    }
}

TEST(Faces, AreFollowedThroughAVideo) {
    TestProject project(kWidth, kHeight);
    // The face jumps from left to right halfway through, so a position found once and kept would
    // warp the wrong side in the second half.
    QZMedia* media = project.add(makeClip("clip.mp4", {portrait({160}), portrait({480})}), 0, 2).media;
    const Picture plain[] = {project.snapshot(0.5), project.snapshot(1.5)};
    ASSERT_OK(QZSetMediaBigEyeIntensity(media, 100));
    EXPECT_THAT(changes(plain[0], project.snapshot(0.5)), IsWithin(kAroundLeftFace));
    // Another moment of the same still half, so the plain picture from 0.5 serves here too.
    EXPECT_THAT(changes(plain[0], project.snapshot(0.7)), IsWithin(kAroundLeftFace));
    EXPECT_THAT(changes(plain[1], project.snapshot(1.5)), IsWithin(kAroundRightFace));
}

TEST(SkinBeauty, SmoothsBlemishesAndTonesOnlySkin) {
    constexpr Rgba kTan{170, 130, 100};
    TestProject project(256, 256);
    QZMedia* media =
        project
            .add(Picture(256, 256, kTan).fill({128, 0, 256, 256}, {40, 80, 200}).fill({40, 40, 42, 42}, {150, 110, 80}))
            .media;
    ASSERT_OK(QZSetMediaBeautyBlurIntensity(media, 100));
    const Picture smooth = project.snapshot();
    // The 2 by 2 blemish was 20 below the tan in each channel. Within 7 of it means that most of
    // it has been smoothed away.
    EXPECT_THAT(smooth.at(40, 40), IsColor(kTan, 7));
    // The last tan column before the blue half: smoothing must not mix the two.
    EXPECT_THAT(smooth.at(127, 99), IsColor(kTan)) << "edges stay";

    ASSERT_OK(QZSetMediaBeautyBrightIntensity(media, 100));
    EXPECT_THAT(project.snapshot().at(80, 200), IsColor({195, 163, 137}));
    ASSERT_OK(QZSetMediaBeautyToneIntensity(media, 100));
    const Picture toned = project.snapshot();
    // Toning comes on top of brightening and lifts red alone, from 195 to 213.
    EXPECT_THAT(toned.at(80, 200), IsColor({213, 163, 137}));
    EXPECT_THAT(toned.at(200, 200), IsColor({40, 80, 200}));

    // Each intensity has a byte of one shared number, which a value outside its range would spill out of.
    using Setter = int32_t (*)(QZMedia*, int32_t);
    for (const Setter set : {Setter{QZSetMediaBeautyBlurIntensity}, Setter{QZSetMediaBeautyBrightIntensity},
                             Setter{QZSetMediaBeautyToneIntensity}, Setter{PESetImageBeautyBlurIntensity},
                             Setter{PESetImageBeautyBrightIntensity}, Setter{PESetImageBeautyToneIntensity}}) {
        // 300 is 256 + 44, so it would leave 44 in its own byte and carry 1 into the next. 101
        // would fit in the byte but is past the range.
        for (const int32_t intensity : {-20, 101, 300, 1000}) {
            EXPECT_ERROR(set(media, intensity), QZ_ERROR_INVALID) << intensity;
        }
    }
    EXPECT_EQ(distance(project.snapshot(), toned), 0);
}

}  // namespace
}  // namespace tervyn::test
