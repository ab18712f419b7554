/*
 * Draws whole labels and checks colours and ink bounds at places worked out from the letter "L" at
 * size 100. Most tests follow one pattern: build a label, change its style, draw it and probe the
 * picture, often several times with the same label to see that a setting can be changed or
 * withdrawn. Sizes in style settings are fractions of the font size, so at size 100 a distance of
 * 0.3 is 30 pixels. The last two tests look at the work behind the picture instead: the messages
 * logged and the number of layouts and glyphs made.
 */
#include "tests/support/files.h"
#include "tests/support/render_log.h"
#include "tests/text/label_fixture.h"
#include "text/passes/pass_context.h"
#include "text/renderer/renderer_resources.h"

namespace tervyn::test {
namespace {

// At size 100 the ink of a lone "L" of the monospaced font, and the middle of its stem.
constexpr Box kInkOfL{10, 12, 56, 85};
constexpr int kStemX = 15;

Box shifted(Box box, int x, int y) {
    return {box.left + x, box.top + y, box.right + x, box.bottom + y};
}

Box widened(Box box, int by) {
    return {box.left - by, box.top - by, box.right + by, box.bottom + by};
}

AutoPtr<LabelSkia> placedLabel(const std::string& text) {
    auto label = makeLabel(text, 100);
    // The offset leaves room on the left and above for outlines and backgrounds to show.
    label->setPosition(40, 30);
    return label;
}

// That is x from 50 to 96 and y from 42 to 115, the numbers behind most of the pixel places below.
constexpr Box kPlacedInk{kInkOfL.left + 40, kInkOfL.top + 30, kInkOfL.right + 40, kInkOfL.bottom + 30};

TextGradient solid(Color4B color, float width = 0) {
    // A single band makes the whole area one colour. The width matters where the result is used as
    // a stroke.
    return {{{color, 0}}, TextGradientMode::Bands, TextGradient::kTopToBottom, width};
}

TEST_F(LabelDrawing, DrawsLettersUprightInTheirColoursAndPlaces) {
    const auto label = placedLabel("LLL");
    label->setColor(kBlueInk);
    styleRange(*label, 1, 2, kRedInk);
    label->getContentSize();
    const Picture picture = draw(*label);
    EXPECT_THAT(picture.boundsOf(kRed, 127), IsNear(shifted(kPlacedInk, 60, 0)));
    EXPECT_THAT(picture.at(40 + kStemX, 50), IsColor(kBlue));
    EXPECT_THAT(picture.at(90, 111), IsColor(kBlue));
    // The space above the foot and right of the stem has to be empty, which a mirrored or
    // upside-down "L" would fill.
    EXPECT_THAT(picture.at(90, 46), IsColor(kClear));

    label->setOpacity(128);
    // Colours in the picture are multiplied by alpha, so blue at opacity 128 reads 128 in both
    // channels.
    EXPECT_THAT(draw(*label).at(40 + kStemX, 50), IsColor({0, 0, 128, 128}));
}

TEST_F(LabelDrawing, IsSharpAndOfTheRightWeightAtEverySize) {
    constexpr double kInkPerSquareEm = 0.1012;
    // The last pair enlarges small text to 12 * 30 = 360 pixels, which has to look as sharp as
    // text set at a large size.
    for (const auto& [size, scale] : {std::pair{12.0f, 1.0f}, {30, 1}, {400, 1}, {12, 30}}) {
        const auto label = makeLabel("L", size);
        label->setScale(scale);
        const Picture picture = draw(*label, 400, 400);
        double ink = 0;
        int partlyCovered = 0;
        for (const Rgba pixel : picture.pixels) {
            ink += pixel.a / 255.0;
            partlyCovered += pixel.a > 10 && pixel.a < 245;
        }
        const double em = size * scale;
        // Summed coverage grows with the square of the size, so the quotient is the same at each
        // size unless strokes come out too thin or too heavy.
        EXPECT_NEAR(ink / (em * em), kInkPerSquareEm, 0.01) << em;
        // Only pixels along the outline may be partly covered. At size 400 that allows about 1231,
        // and a blurred edge would need more.
        EXPECT_LT(partlyCovered, 1.3 * 2.36 * em + 4) << em;  // The outline is 2.36 em long.
    }
}

TEST_F(LabelDrawing, ThinStrokesOfSmallTextShowAtEverySubpixelPlace) {
    const auto label = makeLabel("一", 12, kSansFont);
    // Steps of an eighth are exact in binary, so the loop visits 16 places spread over two pixels.
    for (float y = 0; y < 2; y += 0.125f) {
        label->setPosition(0, y);
        const Picture picture = draw(*label, 16, 16);
        int ink = 0;
        // Column 6 crosses the middle of the single horizontal stroke. Its alphas add up to about
        // one full pixel, whether the stroke falls on one row or is shared by two.
        for (int row = 0; row < picture.height; ++row) ink += picture.at(6, row).a;
        EXPECT_NEAR(ink, 250, 90) << y;
    }
}

TEST_F(LabelDrawing, JoinedLettersLeaveNoGap) {
    for (const float size : {16.0f, 70.0f}) {
        const Picture picture = draw(*makeLabel("ببببب", size, kSansFont));
        const Box ink = inkOf(picture);
        for (int x = ink.left; x < ink.right; ++x) {
            int strongest = 0;
            for (int y = ink.top; y < ink.bottom; ++y) strongest = std::max<int>(strongest, picture.at(x, y).a);
            // A seam between two joined glyphs would show as a column without any strong pixel.
            EXPECT_GT(strongest, 120) << size << " " << x;
        }
    }
}

TEST_F(LabelDrawing, EmojiKeepTheirColoursAndFadeWithTheLabel) {
    const auto label = makeLabel("\U0001F7E5", 100);  // A red square.
    label->setColor(kBlueInk);
    label->setOutline(true, kGreenInk, 1);
    const Picture picture = draw(*label);
    const Rgba middle = picture.at(62, 50);
    // Neither the blue text colour nor the green outline may reach the emoji. Only the label's
    // opacity applies to it.
    EXPECT_TRUE(middle.r > 200 && middle.g < 100 && middle.b < 100 && middle.a == 255) << middle;
    EXPECT_NEAR(inkOf(picture).width(), 112, 8);
    EXPECT_EQ(picture.count(kGreen, 60), 0);

    label->setOpacity(128);
    EXPECT_NEAR(draw(*label).at(62, 50).r, middle.r / 2, 2);
}

TEST_F(LabelDrawing, TheShadowLiesUnderTheOutlineAndTheOutlineUnderTheText) {
    const auto label = placedLabel("L");
    label->setOutline(true, kRedInk, 0.5f);
    label->setShadow(true, kBlueInk, 0.3f, 90, 0);
    const Picture picture = draw(*label);
    EXPECT_THAT(picture.boundsOf(kWhite, 127), IsNear(kPlacedInk));
    // An outline of 0.5 reaches 10 pixels out at size 100, a fifth of its value in ems.
    EXPECT_THAT(picture.boundsOf(kRed, 127), IsNear(widened(kPlacedInk, 10)));
    // The shadow is cast by the outlined letter, so the outline's 10 adds to the 30 it is moved
    // down. Only the bottom is compared, as the outline covers much of the rest.
    EXPECT_NEAR(picture.boundsOf(kBlue, 127).bottom, kPlacedInk.bottom + 10 + 30, 1);

    label->setOutline(false, {}, 0);
    label->setShadow(true, kBlueInk, 1, 0, 1);
    const Picture blurred = draw(*label);
    // The shadow now lies 100 to the right, clear of the letter's ink, which ends at 96. Blurring
    // leaves half the alpha at the stem's old edge, x = 150, and less at 10 pixels outside it.
    EXPECT_NEAR(blurred.at(kPlacedInk.left + 100, 70).a, 128, 16);
    EXPECT_NEAR(blurred.at(kPlacedInk.left + 90, 70).a, 42, 12);
}

TEST_F(LabelDrawing, BoldThickensAndItalicLeans) {
    const auto label = placedLabel("L");
    label->enableBold();
    EXPECT_GT(draw(*label).count(kWhite, 127), draw(*placedLabel("L")).count(kWhite, 127) * 1.2);

    label->disableStyles(LabelTextStyle::kBold);
    label->enableItalic();
    Picture picture = draw(*label);
    const int footLeft = inkOf(picture).left;
    // Clearing all from y = 46 down leaves the tip of the stem, which must lie 10 to the right of
    // the foot. The fill changes the picture itself, so the foot is measured first.
    EXPECT_NEAR(inkOf(picture.fill({0, 46, 400, 200}, kClear)).left - footLeft, 10, 1);
}

// An underline lies under its range's advance, not under the glyphs' padded bounds, which reach into the neighbours.
TEST_F(LabelDrawing, UnderlinesSpanBlanksAndTakeTheirStylesColour) {
    for (const float size : {100.0f, 16.0f}) {
        const auto label = makeLabel("L L LL L", size);
        // This comes before the ranges are made because styleRange gives each one the label's font
        // settings of that moment.
        label->enableUnderline();
        styleRange(*label, 4, 6, kRedInk);
        styleRange(*label, 6, 8, kGreenInk)->disableStyles(LabelTextStyle::kUnderline);
        label->getContentSize();
        label->setPosition(20, 0);
        // The letters end at about 0.85 em, so clearing down to 1.1 em leaves only the underlines.
        Picture below = draw(*label, 600, 200).fill({0, 0, 600, static_cast<int>(size * 1.1f)}, kClear);
        const auto at = [&](float ems) { return static_cast<int>(std::lround(20 + ems * size)); };
        // Of the three text colours only white contains blue, and red is told from white by its
        // lack of green.
        const Box white = below.boundsWhere([](Rgba pixel) { return pixel.b > 60; });
        const Box red = below.boundsWhere([](Rgba pixel) { return pixel.r > 60 && pixel.g < 10; });
        EXPECT_NEAR(white.left, at(0), 2) << size;
        // The base style runs up to the fourth character, but that one is a blank at its end and
        // gets no line, so the line stops after three advances.
        EXPECT_NEAR(white.right, at(3 * kMonoAdvance), 2) << size;
        EXPECT_NEAR(red.left, at(4 * kMonoAdvance), 2) << size;
        EXPECT_NEAR(red.right, at(6 * kMonoAdvance), 2) << size;
        EXPECT_NEAR(red.top, size * 1.24f, 2) << size;
        // With an advance of about 0.6 em, 0.9 em is the middle of the blank between the first two
        // letters.
        EXPECT_GT(below.at(at(0.9f), (white.top + white.bottom) / 2).a, 60) << size;
        EXPECT_EQ(below.count(kGreen, 127), 0);
    }
}

TEST_F(LabelDrawing, VerticalTextTurnsLatinAndKeepsHanAndDigitsUpright) {
    const auto label = makeLabel("L\n一\n11", 100);
    label->setTextDirection(TextDirection::Vertical);
    styleRange(*label, 0, 1, kRedInk);
    // Ranges count UTF-8 bytes. The ideograph takes three, 2 to 5, so after the line break the
    // first digit is at 6.
    styleRange(*label, 2, 5, kGreenInk);
    styleRange(*label, 6, 7, kBlueInk);
    label->getContentSize();
    const Picture picture = draw(*label);
    EXPECT_THAT(picture.boundsOf(kRed, 127),
                IsNear({300 - kInkOfL.bottom, kInkOfL.left, 300 - kInkOfL.top, kInkOfL.right}));
    EXPECT_THAT(picture.at(270, kStemX), IsColor(kRed));
    EXPECT_GT(picture.boundsOf(kGreen, 127).width(), 80);
    EXPECT_NEAR(picture.boundsOf(kBlue, 127).height(), 73, 2);
    // The digits stand one above the other, the blue first one on top.
    EXPECT_LT(picture.boundsOf(kBlue, 127).bottom, picture.boundsOf(kWhite, 127).top);
}

TEST_F(LabelDrawing, BackgroundsWrapTheTextOrEachLine) {
    const auto label = makeLabel("LLLLLLLLLLLLLLLLLLLL\nL", 100);
    LabelBackgroundParams params{.color = kBlueInk, .padX = 0.2f, .padY = 0.1f};
    label->setBackground(true, &params);
    Picture picture = draw(*label, 1400, 300);
    // Twenty letters take about 1204, and the padding adds 20 on each side. Two lines of 100 with
    // 10 above and below make 220.
    EXPECT_THAT(inkOf(picture), IsNear({0, 0, 1244, 220}));
    EXPECT_THAT(picture.at(20 + kStemX, 50), IsColor(kWhite));
    // This point is beside the short second line: filled when one box wraps the whole text, clear
    // when each line has its own.
    EXPECT_THAT(picture.at(600, 180), IsColor(kBlue));
    EXPECT_THAT(picture.at(5, 5), IsColor(kClear));

    params.mode = LabelBackgroundParams::Mode::EachLine;
    label->setBackground(true, &params);
    picture = draw(*label, 1400, 300);
    // The second line's box ends near 100, so 90 is in its right padding.
    EXPECT_THAT(picture.at(90, 160), IsColor(kBlue));
    EXPECT_THAT(picture.at(600, 180), IsColor(kClear));
    EXPECT_EQ(draw(*label, 1400, 300, LabelSkia::kSkipUnderlay).count(kBlue), 0);
    EXPECT_EQ(draw(*label, 1400, 300, LabelSkia::kSkipLetters).count(kWhite), 0);

    params.marginY = 0.05f;
    label->setBackground(true, &params);
    picture = draw(*label, 1400, 300);
    EXPECT_NEAR(picture.boundsOf(kBlue).top, 44, 1);
    EXPECT_NEAR(picture.boundsOf(kWhite, 127).top, 10 + 22 + kInkOfL.top, 1);

    label->setBackground(false, nullptr);
    EXPECT_EQ(draw(*label).count(kBlue), 0);
}

TEST_F(LabelDrawing, TheSelectionFollowsTheLayoutAndCanBeEmptied) {
    const auto label = placedLabel("中LL");
    EXPECT_TRUE(label->setSelection({1, 2}, kGreenInk, RangeEncoding::CodePoints));
    // The ideograph is 100 wide, so the first "L" begins at 40 + 100 = 140 and ends 60 further on.
    EXPECT_THAT(draw(*label).boundsOf(kGreen), IsNear({140, 30, 200, 130}));
    label->setBackground(true, nullptr);
    // The default background pads the text by 15, and the selection moves along without being set
    // again.
    EXPECT_THAT(draw(*label).boundsOf(kGreen), IsNear({155, 45, 215, 145}));

    // Besides empty ranges and ones without an offset, this tries an end past the three characters
    // and a start behind the end. Each must clear the selection set just before it.
    for (const TextRange nothing : {TextRange{2, 2}, {kNoTextOffset, kNoTextOffset}, {1, 4}, {9, 2}}) {
        label->setSelection({0, 3}, kGreenInk, RangeEncoding::CodePoints);
        EXPECT_GT(draw(*label).count(kGreen), 0);
        EXPECT_TRUE(label->setSelection(nothing, kGreenInk, RangeEncoding::CodePoints));
        // The same range a second time changes nothing, and the result says so.
        EXPECT_FALSE(label->setSelection(nothing, kGreenInk, RangeEncoding::CodePoints));
        EXPECT_EQ(draw(*label).count(kGreen), 0);
    }
}

TEST_F(LabelDrawing, EffectFillsAreGradientsOrBands) {
    const auto label = placedLabel("L");
    TextStyleDesc effect;
    const auto stemAt = [&](int y) {
        label->setEffect(true, &effect);
        return draw(*label).at(40 + kStemX, y);
    };
    effect.fill = {{{kRedInk, 0.2f}, {kBlueInk, 0.8f}}, TextGradientMode::Gradient, TextGradient::kTopToBottom};
    EXPECT_THAT(stemAt(46), IsColor(kRed));
    // The stem runs from 42 to 115, so 78 is its middle, where red and blue are mixed half and
    // half. Above the stop at 0.2 and below the one at 0.8 the colours are pure.
    EXPECT_THAT(stemAt(78), IsColor({128, 0, 128}, 8));
    EXPECT_THAT(stemAt(111), IsColor(kBlue));

    effect.fill = {
        {{kRedInk, 0.3f}, {kGreenInk, 0.7f}, {kBlueInk, 1}}, TextGradientMode::Bands, TextGradient::kTopToBottom};
    EXPECT_THAT(stemAt(56), IsColor(kRed));
    // Each stop gives the lower end of its band, so 0.3 to 0.7 is green, with no mixing at the
    // borders.
    EXPECT_THAT(stemAt(68), IsColor(kGreen));
    EXPECT_THAT(stemAt(100), IsColor(kBlue));

    label->setEffect(false, nullptr);
    EXPECT_THAT(draw(*label).at(40 + kStemX, 56), IsColor(kWhite));
}

TEST_F(LabelDrawing, EffectStrokesNestAndShadowsStack) {
    TextStyleDesc effect;
    effect.strokes = {solid(kRedInk, 0.25f), solid(kGreenInk, 0.5f)};
    effect.shadow.enabled = true;
    effect.shadow.distance = 1;
    effect.shadow.fill = solid(kBlueInk);
    effect.shadow.strokes = {solid(kBlueInk, 0.5f)};
    effect.shadow.next = std::make_unique<TextEffectShadow>();
    effect.shadow.next->distance = 1;
    effect.shadow.next->fill = solid(kYellowInk);
    const auto label = placedLabel("L");
    label->setEffect(true, &effect);
    const Picture picture = draw(*label);
    EXPECT_THAT(picture.boundsOf(kWhite, 100), IsNear(kPlacedInk));
    EXPECT_THAT(picture.boundsOf(kRed, 100), IsNear(widened(kPlacedInk, 5)));
    // Widths of 0.25 and 0.5 reach 5 and 10 pixels out, and the wider stroke lies under the
    // narrower, so both stay visible.
    EXPECT_THAT(picture.boundsOf(kGreen, 100), IsNear(widened(kPlacedInk, 10)));
    // The chained shadow is placed from the letter and not from the shadow before it: both lie 100
    // to the right, with this one on top.
    EXPECT_THAT(picture.boundsOf(kYellow, 100), IsNear(shifted(kPlacedInk, 100, 0)));
    EXPECT_THAT(picture.boundsOf(kBlue, 100), IsNear(widened(shifted(kPlacedInk, 100, 0), 10)));

    TextStyleDesc thin;
    thin.strokes = {solid(kYellowInk, 0), solid(kBlueInk, 0.25f)};
    const auto other = placedLabel("L");
    other->setEffect(true, &thin);
    const Picture next = draw(*other);
    // A stroke of width 0 must draw nothing, and no colour from the label drawn before may show up
    // here.
    EXPECT_EQ(next.count(kRed, 100) + next.count(kYellow, 100), 0);
    EXPECT_THAT(next.boundsOf(kBlue, 100), IsNear(widened(kPlacedInk, 5)));
}

TEST_F(LabelDrawing, EffectImagesFillTheLettersOrLieBehindThem) {
    const std::string image = Picture::quadrants(64, 64).save(scratchPath("quadrants.png"));
    const auto label = placedLabel("LL");
    TextStyleDesc effect;
    const auto drawn = [&] {
        label->setEffect(true, &effect);
        return draw(*label);
    };
    effect.diffConfig.imagePath = image;
    EXPECT_THAT(drawn().at(40 + kStemX, 50), IsColor(kRed));
    EXPECT_THAT(drawn().at(90, 111), IsColor(kYellow));

    effect.diffConfig.scale = {0.5f, 1};
    EXPECT_THAT(drawn().at(90, 111), IsColor(kBlue));
    EXPECT_THAT(drawn().at(100 + kStemX, 50), IsColor(kGreen));

    effect.diffConfig.imagePath = scratchPath("missing.png");
    // An image that cannot be loaded leaves the letters in their own colour.
    EXPECT_THAT(drawn().at(40 + kStemX, 50), IsColor(kWhite));

    label->setString("L");
    label->setFont({.name = kMonoFont, .size = 100});
    effect.texturePath = image;
    const Picture behind = drawn();
    EXPECT_THAT(behind.at(40 + kStemX, 50), IsColor(kWhite));
    EXPECT_THAT(behind.at(30, 40), IsColor(kRed));
    EXPECT_THAT(behind.at(115, 120), IsColor(kYellow));
    // The image behind the letter fills a square, although the letter's cell is about 60 by 100.
    EXPECT_NEAR(inkOf(behind).width(), inkOf(behind).height(), 1);

    effect.cellSize = {0.5f, 0.5f};
    EXPECT_THAT(drawn().at(115, 120), IsColor(kRed));
    // The second draw repeats the first with nothing changed and must show the same part of the
    // image.
    EXPECT_THAT(drawn().at(115, 120), IsColor(kRed));
}

TEST_F(LabelDrawing, ThePassesAndTheirProgramsAgreeOnEveryUniform) {
    TextStyleDesc effect;
    effect.diffConfig.imagePath = Picture::quadrants(8, 8).save(scratchPath("quadrants.png"));
    effect.strokes = {solid(kRedInk, 0.2f), solid(kGreenInk, 0.4f), solid(kBlueInk, 0.6f)};
    effect.shadow.enabled = true;
    const TextBaseConfig karaoke{.shadowColor = kBlueInk, .diff = effect.diffConfig};
    const auto label = placedLabel("LL\U0001F600");
    // The label's own outline and shadow serve the letters without an effect, so the plain, effect
    // and emoji ways of drawing all run in one picture.
    label->setOutline(true, kRedInk, 0.5f);
    label->setShadow(true, kBlueInk, 0.3f, 90, 0);
    styleRange(*label, 0, 1, kRedInk)->setEffect(true, &effect);
    label->setTextBaseConfig(&karaoke);
    label->setKokEnabled(true);
    label->getContentSize();

    const RenderLogCapture log;
    draw(*label);
    EXPECT_THAT(log.text(), testing::Not(testing::HasSubstr("failed")));
    setUniformValue(*renderer_->getQuadProgram(QuadProgramKind::Textured, 0), "scale", 1.0f);
    // Setting a uniform the program lacks must leave a message. Without this check, a quiet log
    // above could also mean that nothing is ever reported.
    EXPECT_TRUE(log.contains("setUniformValue name: scale failed."));
}

TEST_F(LabelDrawing, AnUnchangedLabelIsNotLaidOutOrRasterisedAgain) {
    TextStyleDesc effect;
    effect.fill = solid(kGreenInk);
    // Replays a complete set-up in each frame. The box mode and size go to other values and back
    // on the way, so work may depend only on where the settings end up.
    const auto frame = [&](Color4B color) {
        renderer_->createLabel(1, {.name = kMonoFont, .size = 90, .underline = true}, "Some text");
        LabelSkia& label = *renderer_->getLabel(1);
        label.setBoxMode(BoxMode::Unbounded);
        label.setLayoutSize(0, 0);
        label.setBoxMode(BoxMode::Bounded);
        label.setLayoutSize(300, 100);
        label.setAlignment(TextAlignment::Center, TextAlignment::Center);
        label.setColor(color);
        label.setShadow(true, kBlueInk, 0.1f, 45, 0.2f);
        label.setOutline(false, {}, 0);
        label.setBackground(true, nullptr);
        label.setEffect(false, nullptr);
        const auto range = styleRange(label, 0, 4, kRedInk);
        range->setFont({.name = kMonoFont, .size = 80});
        range->setEffect(true, &effect);
        label.getContentSize();
        label.resetLetterAnimation();
        return draw(label);
    };
    const auto work = [&] {
        const LabelSkia::Statistics counts = renderer_->getLabel(1)->statistics();
        return std::array<uint64_t, 3>{counts.shapings, counts.layouts,
                                       renderer_->resources().atlasManager.rasterizedGlyphs()};
    };
    const Picture first = frame(kYellowInk);
    EXPECT_THAT(work(), testing::ElementsAre(1, 1, 7));
    EXPECT_EQ(distance(frame(kYellowInk), first), 0);
    EXPECT_THAT(work(), testing::ElementsAre(1, 1, 7));
    EXPECT_EQ(frame(kRedInk).count(kYellow), 0);
    // The counts are running totals. A new colour costs one more layout but no shaping and no
    // glyphs. The 2 also shows that createLabel kept the label with this id, since a new one would
    // start counting afresh.
    EXPECT_THAT(work(), testing::ElementsAre(1, 2, 7));
}

}  // namespace
}  // namespace tervyn::test
