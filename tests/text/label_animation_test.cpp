/*
 * Drives single letters of a label the way an animation script does, by moving, fading, sweeping
 * and tracing them, and judges the result from the pixels. The shared label holds two letters "L"
 * at size 100, placed at (40, 30), with the second one red so that its bounds can be told from the
 * first. Letter state lasts from one draw to the next until it is reset, so the order of steps
 * within a test matters.
 */
#include "tests/text/label_fixture.h"
#include "text/label/label_letter.h"

namespace tervyn::test {
namespace {

class LabelAnimation : public LabelDrawing {
protected:
    LabelAnimation() {
        label_->setPosition(40, 30);
        second_ = styleRange(*label_, 1, 2, kRedInk);
        // Asking for the size has the text laid out before a test takes hold of a letter.
        label_->getContentSize();
    }

    Box redInk() { return draw(*label_).boundsOf(kRed, 127); }

    AutoPtr<LabelSkia> label_ = makeLabel("LL", 100);
    AutoPtr<LabelTextStyle> second_;
};

TEST_F(LabelAnimation, TransformSetsStackAndAreUndoneByAReset) {
    const Picture still = draw(*label_);
    const Box rest = redInk();
    qjs::CharAnimInterface& letter = *label_->letterAt(1);
    // One position includes the label's x of 40, the other is relative to the label.
    EXPECT_NEAR(letter.original().x - letter.originalLocal().x, 40, 0.01);
    letter.setPosition(100, 20, 0);
    EXPECT_THAT(redInk(), IsNear({rest.left + 100, rest.top + 20, rest.right + 100, rest.bottom + 20}));

    letter.selectTransformSet(5);
    letter.setScale(0.5f, 0.5f, 1);
    EXPECT_NEAR(redInk().height(), rest.height() / 2, 1);
    // Left plus right is twice the centre. The scale in set 5 also halves the move of 100 made in
    // the first set, so the centre ends 50 to the right and the sum grows by 100.
    EXPECT_NEAR(redInk().left + redInk().right, rest.left + rest.right + 100, 3);
    letter.setRotation(0, 0, 90);
    // After a quarter turn the halved height is seen as the width.
    EXPECT_NEAR(redInk().width(), rest.height() / 2, 1);

    label_->resetLetterAnimation();
    EXPECT_LE(distance(draw(*label_), still), 1);
}

TEST_F(LabelAnimation, ItalicAndUprightLettersMoveTheWayTheyAreTold) {
    second_->enableItalic();
    const auto upright = makeLabel("中", 100);
    upright->setColor(kRedInk);
    upright->setTextDirection(TextDirection::Vertical);
    for (const auto& [label, index] : {std::pair{label_.get(), 1}, {upright.get(), 0}}) {
        const Box rest = draw(*label).boundsOf(kRed, 127);
        label->letterAt(index)->setPosition(80, 0, 0);
        // Neither the slant nor the upright placing in vertical text may bend the move: only x
        // changes.
        EXPECT_THAT(draw(*label).boundsOf(kRed, 127), IsNear({rest.left + 80, rest.top, rest.right + 80, rest.bottom}));
    }
}

TEST_F(LabelAnimation, AlphasAreClampedAndApplyOnce) {
    const auto alphaAfter = [&](float letterAlpha, float labelAlpha) {
        label_->setTransform({}, labelAlpha, 0);
        label_->letterAt(1)->setAlpha(letterAlpha);
        // The pixel is in the second letter's stem: 40 for the label, 60 for the first letter and
        // 15 into the glyph.
        return draw(*label_).at(115, 60).a;
    };
    EXPECT_NEAR(alphaAfter(0.5f, 1), 127, 1);
    // Both alphas multiply: 255 * 0.5 * 0.5 is just under 64.
    EXPECT_NEAR(alphaAfter(0.5f, 0.5f), 63, 1);
    EXPECT_EQ(alphaAfter(1.2f, 1.2f), 255);
    EXPECT_EQ(alphaAfter(-0.2f, 1), 0);
    EXPECT_EQ(alphaAfter(1, NAN), 0);

    label_->setOpacity(128);
    label_->letterAt(1);
    const Picture faded = draw(*label_);
    EXPECT_EQ(faded.at(115, 60).a, faded.at(55, 60).a);
}

TEST_F(LabelAnimation, TheScriptMatrixActsInsideTheLabelOrAfterItsPlacement) {
    label_->setScale(0.5f);
    const int rest = redInk().left;
    label_->setTransform(Matrix3::translation(100, 0), 1, 0);
    // With no flag the matrix acts before the label's scale of 0.5, so 100 becomes 50. With the
    // sticker flag it acts after it and stays 100.
    EXPECT_NEAR(redInk().left, rest + 50, 1);
    label_->setTransform(Matrix3::translation(100, 0), 1, LabelSkia::kStickerTransform);
    EXPECT_NEAR(redInk().left, rest + 100, 1);

    label_->setAnchorPoint({0.5f, 0.5f});
    label_->setRotation(30);
    label_->setTransform({}, 1, LabelSkia::kStickerTransform);
    const Box asSticker = redInk();
    label_->resetLetterAnimation();
    EXPECT_THAT(redInk(), IsNear(asSticker));
}

TEST_F(LabelAnimation, KaraokeSweepsEachLetterInItsOwnStyle) {
    TextBaseConfig config{.color = kGreenInk};
    label_->setTextBaseConfig(&config);
    label_->letterAt(0)->setKokOffset(1.5f, TextDirection::Horizontal);
    label_->letterAt(1)->setKokOffset(0.5f, TextDirection::Horizontal);
    // Offsets alone show nothing until karaoke is enabled.
    EXPECT_EQ(draw(*label_).count(kGreen), 0);

    label_->setKokEnabled(true);
    const TextStyleDesc plainEffect;
    // An effect with nothing set must not change the sweep, so both rounds expect the same pixels.
    for (const bool withEffect : {false, true}) {
        second_->setEffect(withEffect, &plainEffect);
        const Picture picture = draw(*label_);
        EXPECT_THAT(picture.at(92, 111), IsColor(kGreen));
        // The second letter takes up about 100 to 160, so a sweep of 0.5 ends near 130: 120 is
        // swept and 145 is not. The first letter's 1.5 covers it whole.
        EXPECT_THAT(picture.at(120, 111), IsColor(kGreen));
        EXPECT_THAT(picture.at(145, 111), IsColor(kRed));
    }

    config = {.color = kGreenInk,
              .outlineColor = kBlueInk,
              .shadowColor = kYellowInk,
              .forceOverride = true,
              .outlineSize = 0.3f,
              .shadowAngle = 90,
              .shadowDistance = 0.4f};
    label_->setTextBaseConfig(&config);
    const Picture forced = draw(*label_);
    // An outline of 0.3 adds 6 pixels to the left of the stem at 50, and 47 lies in it. The shadow
    // falls 40 lower, which brings the letter's foot from 111 to 151.
    EXPECT_THAT(forced.at(47, 60), IsColor(kBlue));
    EXPECT_THAT(forced.at(80, 151), IsColor(kYellow));
}

TEST_F(LabelAnimation, HandWritingTracesTheOutlineUpToThePen) {
    for (const TextDirection direction : {TextDirection::Horizontal, TextDirection::Vertical}) {
        label_->setTextDirection(direction);
        label_->resetLetterAnimation();
        const Box ink = redInk();
        label_->setWritingStroke(0.4f, {0, 1, 0, 1});
        qjs::CharAnimInterface& letter = *label_->letterAt(1);
        // The letter itself is hidden, so green can come only from the traced stroke.
        letter.setAlpha(0);
        const auto written = [&](float progress) {
            letter.setWriting(true, progress);
            return draw(*label_);
        };
        EXPECT_EQ(written(-1).count(kGreen), 0);
        EXPECT_THAT(written(2).boundsOf(kGreen), IsNear(ink, 2));
        const Picture half = written(0.5f);
        EXPECT_NEAR(half.count(kGreen), written(1).count(kGreen) / 2, 20);

        Vec2 pen;
        ASSERT_TRUE(label_->writingTouchPoint(1, 0.45f, pen));
        // The pen at 0.45 is on a part already traced at 0.5. Its point is relative to the label,
        // hence the added 40 and 30.
        EXPECT_THAT(half.at(40 + static_cast<int>(pen.x), 30 + static_cast<int>(pen.y)), IsColor(kGreen));
        EXPECT_TRUE(label_->writingTouchPoint(1, 1, pen));
        // The text has letters 0 and 1 only.
        EXPECT_FALSE(label_->writingTouchPoint(2, 1, pen));
    }
}

TEST_F(LabelAnimation, LettersDoNotOutliveTheirText) {
    label_->letterAt(1)->setWriting(true, 1);
    draw(*label_);
    label_->setString("L");
    label_->setFont({.name = kMonoFont, .size = 100});
    // A single "L" ends at 40 + 56 = 96, while ink of the old second letter would start near 110.
    EXPECT_LT(inkOf(draw(*label_)).right, 100);

    label_->letterAt(0)->setPosition(200, 0, 0);
    label_->reset();
    label_->setFont({.name = kMonoFont, .size = 100});
    // The move of 200 is gone, but the label's place remains: 40 plus 10 to the glyph's ink.
    EXPECT_NEAR(inkOf(draw(*label_)).left, 50, 1);
}

}  // namespace
}  // namespace tervyn::test
