// Effect layers, and the regions and blurs that they share with media.
#include <cmath>
#include <cstring>

#include "tests/support/patterns.h"
#include "tests/support/test_project.h"

namespace tervyn::test {
namespace {

// Rectangles are fractions of the frame, boxes its pixels: of 128 by 72, 0.125 gives 16 and 9, and
// 0.5 gives 64 and 36. The two boxes meet only at the corner (64, 36), so they share no pixel.
constexpr QZRect kUpperLeft{0.125f, 0.125f, 0.5f, 0.5f};
constexpr Box kUpperLeftBox{16, 9, 64, 36};
constexpr QZRect kLowerRight{0.5f, 0.5f, 0.875f, 0.875f};
constexpr Box kLowerRightBox{64, 36, 112, 63};

class EffectLayerTest : public testing::Test {
protected:
    // Holds only while the checks fill the frame at that time; an empty box then means that no
    // layer acts.
    Box changedAt(double time) { return changedBox(checks, project.snapshot(time)); }

    TestProject project;
    const Picture checks = checkerboard(128, 72, 1);
};

// Each layer is deleted at the end of its case, so the next case, and the second pass with the
// preview running, start from plain checks.
TEST_F(EffectLayerTest, RegionLayersActOnTheirRectangleOverTheirOwnRange) {
    using Add = std::function<QZScene*(const QZRect*, int64_t, int64_t)>;
    const std::pair<Add, decltype(&QZUpdateMosaicRect)> cases[] = {
        {[&](auto rect, auto start, auto end) { return QZAddMosaic(project, rect, 0.1f, start, end); },
         QZUpdateMosaicRect},
        {[&](auto rect, auto start, auto end) { return QZAddGaussBlur(project, rect, 1, start, end); },
         QZUpdateGaussBlurRect},
        {[&](auto rect, auto start, auto end) { return QZAddDeLogo(project, rect, start, end); }, QZUpdateDeLogoRect},
    };
    project.add(checks, 0, 10);
    for (const bool previewing : {false, true}) {
        if (previewing) project.startPreview();
        for (const auto& [add, updateRect] : cases) {
            QZScene* layer = add(&kUpperLeft, seconds(2), seconds(3));
            ASSERT_NE(layer, nullptr);
            EXPECT_TRUE(changedAt(1.9).empty());
            EXPECT_EQ(changedAt(2), kUpperLeftBox);
            EXPECT_EQ(changedAt(2.9), kUpperLeftBox);
            EXPECT_TRUE(changedAt(3.1).empty());

            // Range and rectangle change together: 2.5 lies in the old range only and 7.5 in the
            // new one only, so a layer that kept either old value would fail.
            ASSERT_OK(QZUpdateEffectTimeline(layer, seconds(5), seconds(8)));
            ASSERT_OK(updateRect(project, layer, &kLowerRight));
            EXPECT_TRUE(changedAt(2.5).empty());
            EXPECT_EQ(changedAt(7.5), kLowerRightBox);
            ASSERT_OK(QZDeleteEffect(layer));
            EXPECT_TRUE(changedAt(7.5).empty());
        }
    }
}

// Item times are project times, cut to the layer's range: 3 to 5 within 4 to 8 leaves 4 to 5, and
// an end of 0 stands for the layer's end, so 6 to 8. At 5.5 neither layer acts.
TEST_F(EffectLayerTest, ItemTimesLimitALayerToAPartOfItsRange) {
    project.add(checks, 0, 10);
    QZScene* blur = QZAddGaussBlur(project, &kUpperLeft, 1, seconds(4), seconds(8));
    QZScene* deLogo = QZAddDeLogo(project, &kLowerRight, seconds(4), seconds(8));
    ASSERT_OK(QZUpdateGaussBlurTime(project, blur, seconds(3), seconds(5)));
    ASSERT_OK(QZUpdateDeLogoTime(project, deLogo, seconds(6), 0));
    EXPECT_TRUE(changedAt(3.5).empty());
    EXPECT_EQ(changedAt(4.5), kUpperLeftBox);
    EXPECT_TRUE(changedAt(5.5).empty());
    EXPECT_EQ(changedAt(7.5), kLowerRightBox);

    // The old item times, 3 to 5 and from 6 on, do not meet the new ranges, yet both layers act
    // there: a new range drops the limit set before.
    ASSERT_OK(QZUpdateEffectTimeline(blur, seconds(8.5), seconds(10)));
    ASSERT_OK(QZUpdateEffectTimeline(deLogo, seconds(1), seconds(2)));
    EXPECT_EQ(changedAt(9), kUpperLeftBox);
    EXPECT_EQ(changedAt(1.5), kLowerRightBox);
}

// The bounds of one colour are those of one block: a size of 0 gives blocks of 40 pixels here, 1/9
// blocks of 20.
TEST_F(EffectLayerTest, MosaicBlocksFollowThePixelSize) {
    project.add(colorSweep(128, 72));
    const QZRect all{0, 0, 1, 1};
    QZScene* layer = QZAddMosaic(project, &all, 0, 0, seconds(1));
    Picture frame = project.snapshot();
    EXPECT_EQ(frame.boundsOf(frame.at(50, 10), 0), (Box{40, 0, 80, 40}));
    ASSERT_OK(QZUpdateMosaicPixelSize(project, layer, 1 / 9.0f));
    frame = project.snapshot();
    EXPECT_EQ(frame.boundsOf(frame.at(50, 30), 0), (Box{40, 20, 60, 40}));
    // Twice the block's left edge, 40, and not twice the probed column, 50.
    EXPECT_NEAR(frame.at(50, 30).r, 40 * 2, 2);
}

TEST_F(EffectLayerTest, MediaRegionsCountFromTheMediaAndFillFromTheBorder) {
    const Picture logos = Picture(128, 72, kGreen).fill({20, 12, 60, 30}, kRed).fill({70, 40, 100, 60}, kBlue);
    QZMedia* media = project.add(logos, 5, 9).media;
    const QZRect backwards{kLowerRight.right, kLowerRight.bottom, kLowerRight.left, kLowerRight.top};
    QZDeLogo* timed = QZMediaAddDeLogo(media, &kUpperLeft);
    // Counted from the media's start at 5, so 1 to 2 is 6 to 7 of the project. The other region
    // has no times and acts throughout.
    ASSERT_OK(QZMediaUpdateDeLogoTime(media, timed, seconds(1), seconds(2)));
    ASSERT_NE(QZMediaAddDeLogo(media, &backwards), nullptr);
    // At 5.5 the red logo of 40 by 18 pixels still stands, while the region with swapped corners
    // has filled the blue one with green. At 7, the very end of the timed region, red is still
    // hidden.
    EXPECT_EQ(project.snapshot(5.5).count(kGreen), 128 * 72 - 40 * 18);
    EXPECT_EQ(project.snapshot(7).count(kGreen), 128 * 72);
    EXPECT_EQ(project.snapshot(7.1).boundsOf(kRed), (Box{20, 12, 60, 30}));
}

TEST_F(EffectLayerTest, ABlurMaskLimitsTheBlurAndIsReadAgainWhenItChanges) {
    QZMedia* media = project.add(checks).media;
    QZBlur blur{.type = QZ_BLUR_GAUSSIAN, .strength = 1};
    ASSERT_OK(QZSetMediaBlur(media, &blur));
    EXPECT_THAT(project.snapshot().at(64, 36), IsColor(kGrey, 8));

    project.startPreview();
    std::strcpy(blur.maskPath, scratchPath("mask.png").c_str());
    // The path stays the same and only the file behind it changes, so the second pass fails if the
    // first mask is kept. The blur acts where the mask is white. Save the file before setting the
    // blur.
    for (const Box box : {kUpperLeftBox, kLowerRightBox}) {
        Picture(128, 72, kBlack).fill(box, kWhite).save(blur.maskPath);
        ASSERT_OK(QZSetMediaBlur(media, &blur));
        EXPECT_EQ(changedAt(0.5), box);
    }
}

TEST_F(EffectLayerTest, ARadialBlurLeavesItsCentreSharp) {
    const QZBlur blur{.type = QZ_BLUR_RADIAL, .strength = 1, .centerX = 0.25f, .centerY = 0.25f, .radius = 0.2f};
    ASSERT_OK(QZSetMediaBlur(project.add(checks).media, &blur));
    const Picture frame = project.snapshot();
    const Box sharp = frame.boundsWhere([](Rgba pixel) { return pixel == kWhite || pixel == kBlack; });
    for (int x = 22; x < 42; ++x) EXPECT_EQ(frame.at(x, 18), checks.at(x, 18));
    EXPECT_LT(sharp.right, 55);
    EXPECT_THAT(frame.at(110, 60), IsColor(kGrey, 70));
}

TEST_F(EffectLayerTest, AnAdjustmentLayerAppliesOnlyTheAdjustmentsOfLayers) {
    project.add(Picture(128, 72, kGrey).fill({64, 0, 128, 72}, kGreen));
    const QZHsl greyGreens{.green = {0, -1, 0}};
    QZFilterAdjustment values{.bright = 50.9f, .saturation = 100, .fade = 100, .hsl = &greyGreens};
    QZScene* layer = QZAddFilterAdjustment(project, &values, 0, seconds(1));
    const Rgba light{192, 192, 192};
    // Brightness lifts the grey half to 192; the green half loses its saturation to the HSL block
    // and ends grey. The fade leaves no trace.
    EXPECT_THAT(project.snapshot(), HasQuadrants(light, kGrey, light, kGrey));

    // This also sets the HSL pointer to null. If null removed the block, the right half would turn
    // green again.
    values = {};
    ASSERT_OK(QZUpdateFilterAdjustmentParams(project, layer, &values));
    EXPECT_THAT(project.snapshot(), HasQuadrants(kGrey, kGrey, kGrey, kGrey)) << "the HSL block stays";
}

TEST_F(EffectLayerTest, ALayerActsOnWhatWasAddedBeforeItUntilItsLevelIsRaised) {
    const std::string red = stillFile(Picture(64, 36, kRed));
    project.add(red);
    project.addPictureInPicture(red, {0.5f, 0, 1, 0.5f});
    // A table of one colour turns everything below it blue, so only the inset added afterwards
    // stays red. Raised to level 3, the layer covers that one too.
    QZScene* layer = QZAddLUT(project, stillFile(Picture(512, 512, kBlue)).c_str(), 1, 0, seconds(1));
    project.addPictureInPicture(red, {0, 0.5f, 0.5f, 1});
    EXPECT_THAT(project.snapshot(), HasQuadrants(kBlue, kBlue, kRed, kBlue));

    ASSERT_OK(QZUpdateEffectLevel(layer, 3));
    ASSERT_OK(QZUpdateLUTIntensity(project, layer, 0.5f));
    EXPECT_EQ(project.snapshot().count({128, 0, 128}), 128 * 72);
}

TEST_F(EffectLayerTest, TaggedLayersAreAmongTheDrawElements) {
    project.add(checks);
    ASSERT_OK(QZSetEffectSceneTag(QZAddMosaic(project, &kLowerRight, 1, 0, seconds(1)), "plate"));
    const Placed inset = project.addPictureInPicture(stillFile(Picture(20, 72, kRed)), kUpperLeft);
    ASSERT_OK(QZSetMediaDisplayMode(inset.media, QZ_DISPLAY_FIT_OVER_BLUR));
    ASSERT_OK(QZSetPIPSceneTag(inset.scene, "inset"));
    project.startPreview();
    project.snapshot();

    int32_t count = 0;
    // A null array asks for the count alone, which is polled because it may not be there at once.
    // The untagged checks are not counted.
    ASSERT_TRUE(eventually([&] { return QZGetDrawElements(project, nullptr, &count) == QZ_OK && count > 0; }));
    ASSERT_EQ(count, 2);
    QZDrawElement elements[2];
    ASSERT_OK(QZGetDrawElements(project, elements, &count));
    EXPECT_STREQ(elements[0].tag, "inset");
    EXPECT_STREQ(elements[1].tag, "plate");
    EXPECT_NEAR(elements[1].right, kLowerRight.right, 0.01);
}

TEST_F(EffectLayerTest, BadArgumentsAddAndChangeNothing) {
    const QZRect noNumber{NAN, 0, 1, 1};
    QZScene* stranger = QZCreateScene(0, 1);
    // The whole code is compared, here on a project that is still empty; the same call is repeated
    // below with media in place.
    EXPECT_EQ(QZUpdateLUTIntensity(project, stranger, 1), -(10218 * 65536 + 17));
    project.add(checks);
    EXPECT_EQ(QZAddMosaic(nullptr, &kUpperLeft, 1, 0, seconds(1)), nullptr);
    EXPECT_EQ(QZAddMosaic(project, nullptr, 1, 0, seconds(1)), nullptr);
    EXPECT_EQ(QZAddGaussBlur(project, &noNumber, 1, 0, seconds(1)), nullptr);
    EXPECT_EQ(QZAddDeLogo(project, &kUpperLeft, seconds(1), 0), nullptr);
    EXPECT_EQ(QZAddFilterAdjustment(project, nullptr, 0, seconds(1)), nullptr);
    EXPECT_EQ(QZAddSpecialEffect(project, std::string(1024, 'a').c_str(), 0, 0, seconds(1)), nullptr);
    EXPECT_EQ(QZAddLUT(project, scratchPath("missing.png").c_str(), 1, 0, seconds(1)), nullptr);
    EXPECT_EQ(QZAddLUT(project, stillFile(Picture(512, 512, kBlue)).c_str(), -1, 0, seconds(1)), nullptr);

    QZScene* empty = QZAddLUT(project, "", 1, 0, seconds(1));
    EXPECT_EQ(QZUpdateMosaicRect(project, empty, &kUpperLeft), -(10538 * 65536 + 17));
    EXPECT_ERROR(QZUpdateLUTIntensity(project, stranger, 1), QZ_ERROR_INVALID);
    EXPECT_ERROR(QZUpdateLUTIntensity(project, empty, -0.5f), QZ_ERROR_INVALID);
    EXPECT_ERROR(QZUpdateFilterAdjustmentParams(project, empty, nullptr), QZ_ERROR_INVALID);
    EXPECT_OK(QZUpdateEffectLevel(nullptr, 1));
    EXPECT_TRUE(changedAt(0.5).empty());
    // It was never added to the project, so the test frees it itself.
    QZDeleteScene(stranger);
}

}  // namespace
}  // namespace tervyn::test
