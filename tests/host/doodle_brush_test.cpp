// What brushes, presets and blends look like.
#include <filesystem>

#include "tests/support/doodle_builder.h"
#include "tests/support/test_project.h"

namespace tervyn::test {
namespace {

// The canvas of the doodle and the frame of the project share this size, so a spot given to a
// stroke and a pixel read from a snapshot use the same coordinates.
constexpr int kWidth = 240;
constexpr int kHeight = 120;

// The constructor registers the block while its list of operations is still empty. Tests then
// change the operations in place and take a snapshot, with no update call between, so they rely on
// the project reading the block that it was given by address.
class DoodleBrushes : public testing::Test {
protected:
    DoodleBrushes() {
        project_.add(kBlack);
        EXPECT_OK(QZAddDoodle(project_, &doodle_.block));
    }

    // Takes the inside of the config object without its braces. Counting up before use gives the
    // names preset1.json, preset2.json and so on, so a later preset in the same test never
    // overwrites one that an earlier stroke names.
    std::string preset(const std::string& config) {
        return scratchFile("preset" + std::to_string(++presets_) + ".json", R"({"config": {)" + config + "}}");
    }
    // The text in more goes first and has to end with a comma, and keys must not be empty because
    // a comma follows it. A key that is also among the defaults stands twice in the object, as
    // "ratio" 0.5 and then 1; the expectations below hold only when the first one counts.
    std::string generated(const std::string& keys, const std::string& more = "") {
        return preset(more + R"("autoBrush": {)" + keys +
                      R"(, "active": 0, "spacing": 0.05, "ratio": 1, "density": 1})");
    }
    // A tip that is as large as the operation's thickness.
    std::string image(const Picture& tip, const std::string& keys, const std::string& more = "") {
        // The preset gets the bare file name of the tip, without its folder.
        const std::string name = std::filesystem::path(stillFile(tip)).filename();
        // As in generated(), more has to bring its own trailing comma, while keys closes the
        // object and must bring none.
        return preset(more + R"("pngBrush": {"scale": 0.4, "filename": ")" + name + "\", " + keys + "}");
    }
    // A drawing of only this stroke.
    Picture only(Rgba color, const std::vector<Spot>& spots, float thickness, const std::string& presetPath) {
        // Emptying the list first keeps the strokes of earlier calls in the same test out of the
        // picture. The block itself stays registered.
        doodle_.block.pBatchOps = nullptr;
        doodle_.stroke(color, spots, thickness, presetPath);
        return project_.snapshot();
    }

    // Declared before the project and so destroyed after it: the project holds the address of this
    // builder's block until its own end.
    DoodleBuilder doodle_{kWidth, kHeight};
    TestProject project_{kWidth, kHeight};
    int presets_ = 0;
};

// A horizontal and a vertical stroke cross at (60, 40). The other two probes lie on one stroke
// alone, which shows whether a blend also reaches beyond the upper stroke: a replacing blend, for
// one, turns the lower stroke black at (110, 40).
TEST_F(DoodleBrushes, BlendsCombineAStrokeWithTheDrawing) {
    doodle_.stroke({200, 100, 0}, {{20, 40}, {120, 40}}, 20);
    DoodleOperation& upper = doodle_.stroke({0, 100, 200}, {{60, 20}, {60, 100}}, 20);
    upper.fOpacity = 0.5f;
    // Over black, the upper colour at half opacity gives {0, 50, 100}. Blends that apply the
    // opacity a second time give half of that, {0, 25, 50}.
    constexpr Rgba kLower{200, 100, 0}, kUpper{0, 50, 100}, kUpperTwice{0, 25, 50};
    // The crossing follows from the numbers above. In green, normal gives 100 * 0.5 + 50 = 100,
    // source alpha gives 100 * 0.5 + 25 = 75, add gives 100 + 50 = 150, and screen gives 150 - 100
    // * 50 / 255, about 130. The last row expects a value that names no blend to act as the normal
    // one.
    const struct {
        int32_t blend;
        Rgba both, lowerAlone, upperAlone;
    } cases[] = {
        {DOODLE_BLEND_NORMAL, {100, 100, 100}, kLower, kUpper},
        {DOODLE_BLEND_SOURCE_ALPHA, {100, 75, 50}, kLower, kUpperTwice},
        {DOODLE_BLEND_REPLACE, kUpper, kBlack, kUpper},
        {DOODLE_BLEND_ADD_BY_ALPHA, {200, 125, 50}, kLower, kUpperTwice},
        {DOODLE_BLEND_ERASE, {100, 50, 0}, kLower, kBlack},
        {DOODLE_BLEND_SOURCE_IN, kUpper, kBlack, kBlack},
        {DOODLE_BLEND_ADD, {200, 150, 100}, kLower, kUpper},
        {DOODLE_BLEND_SCREEN, {200, 130, 100}, kLower, kUpper},
        {DOODLE_BLEND_DESTINATION_IN, {100, 50, 0}, kBlack, kBlack},
        {DOODLE_BLEND_COPY, kUpper, kBlack, kUpper},
        {DOODLE_BLEND_KEEP, kLower, kLower, kBlack},
        {-1, {100, 100, 100}, kLower, kUpper},
    };
    for (const auto& [blend, both, lowerAlone, upperAlone] : cases) {
        // Only the blend changes from case to case; the next snapshot has to pick it up from the
        // block.
        upper.nBlendFunc = blend;
        const Picture picture = project_.snapshot();
        EXPECT_THAT(picture.at(60, 40), IsColor(both)) << blend;
        EXPECT_THAT(picture.at(110, 40), IsColor(lowerAlone)) << blend;
        EXPECT_THAT(picture.at(60, 80), IsColor(upperAlone)) << blend;
    }
}

// The dab is a single point of thickness 40, a disc of radius 20 around (60, 40), so its cover can
// be compared with plain geometry.
TEST_F(DoodleBrushes, GeneratedDabsHaveTheirShapeEdgeAndDensity) {
    const auto dab = [&](const std::string& keys) { return only(kRed, {{60, 40}}, 40, generated(keys)); };
    // A hard edge gives each pixel the share of it that the disc covers, so only the rim is partly red.
    const Picture hard = dab(R"("fade": 1)");
    // Pi * 20 * 20, rounded.
    constexpr double kDiscArea = 1257;
    constexpr int kRimPixels = 150;  // a little more than the circumference
    double ink = 0;
    int rim = 0;
    int otherColors = 0;
    for (const Rgba& pixel : hard.pixels) {
        // Adds up shares and not whole pixels, so a rim pixel that is half covered counts as 0.5
        // and the sum comes close to the true area.
        ink += pixel.r / 255.0;
        // A rim pixel is neither full red nor black. A soft edge would push this count far above
        // the circumference.
        rim += distance(pixel, kRed) > 2 && distance(pixel, kBlack) > 2;
        // Red over black may darken but must not pick up green or blue, which a wrongly blended
        // edge would show.
        otherColors += std::max(pixel.g, pixel.b) > 2;
    }
    EXPECT_NEAR(ink, kDiscArea, 15);
    EXPECT_LE(rim, kRimPixels);
    EXPECT_EQ(otherColors, 0);
    // The centre of this pixel lies about 9.5 of the 20 pixels from the middle to the edge, where
    // a half faded dab is expected at a little over half strength.
    EXPECT_THAT(dab(R"("fade": 0.5)").at(69, 40), IsColor({137, 0, 0}, 4));
    // Half the ratio halves the height alone: 40 by 20 pixels around (60, 40), which makes the box
    // below and its 800 pixels.
    const Picture flat = dab(R"("fade": 1, "maskType": "rect", "ratio": 0.5)");
    EXPECT_EQ(flat.boundsOf(kRed), (Box{40, 30, 80, 50}));
    EXPECT_EQ(flat.count(kRed), 800);
    // A quarter of the 1257 pixels is 314. The wide tolerance leaves room for how the dots happen
    // to fall.
    EXPECT_NEAR(dab(R"("fade": 1, "density": 0.25)").count(kRed), 314, 70);
    // Here strength varies from pixel to pixel, and about half of the disc, 628 pixels, should be
    // nearer to red than to black.
    EXPECT_NEAR(dab(R"("fade": 1, "randomness": 1)").count(kRed, 127), 628, 80);
    // Paint in kClear, used without a preset, is expected to come out white and not to vanish.
    EXPECT_THAT(only(kClear, {{60, 40}}, 40, "").at(60, 40), IsColor(kWhite));
}

// The path crosses itself at (80, 40). An outline or glow made dab by dab would leave marks inside
// the crossing; one made from the whole stroke follows only its outer edge.
TEST_F(DoodleBrushes, GlowAndOutlineColourTheStrokeAsAWhole) {
    const std::vector<Spot> cross{{20, 40}, {140, 40}, {80, 10}, {80, 100}};
    const Picture outlined = only(kRed, cross, 24, generated(R"("outlineSize": 10)"));
    EXPECT_THAT(outlined.at(40, 40), IsColor(kRed));
    // The line is 24 thick, so it ends 12 pixels from its axis. This pixel is 9.5 away and belongs
    // to the outline, while the one at y 54 is 14.5 away and stays black.
    EXPECT_THAT(outlined.at(40, 49), IsColor(kWhite, 4));
    // The same distance from the horizontal line as the white probe, but covered by the vertical
    // one, so no outline may run through here.
    EXPECT_THAT(outlined.at(80, 49), IsColor(kRed));
    EXPECT_THAT(outlined.at(40, 54), IsColor(kBlack));
    // The list holds just the outlined stroke, since only() emptied it before drawing. Half
    // opacity has to dim the finished stroke once, from 255 to 127, however many dabs overlap
    // there.
    doodle_.block.pBatchOps->fOpacity = 0.5f;
    EXPECT_THAT(project_.snapshot().at(40, 40), IsColor({127, 0, 0}));

    const Picture glowing = only(kRed, cross, 24, generated(R"("glowCenterColor": 65280)"));
    EXPECT_THAT(glowing.at(40, 40), IsColor({219, 255, 0}));
    // The glow falls off outwards: at 5.5 pixels from the axis it is more than twice as strong as
    // at 9.5, where it is still visible.
    EXPECT_GT(glowing.at(40, 45).r, 2 * glowing.at(40, 49).r);
    EXPECT_GT(glowing.at(40, 49).r, 10);
    // The colour of the centre must not reach as far as 5.5 pixels from the axis.
    EXPECT_EQ(glowing.at(40, 45).g, 0);
}

TEST_F(DoodleBrushes, GrainRepeatsOverTheCanvas) {
    Picture(64, 64, kWhite).fill({32, 0, 64, 64}, kBlack).save(scratchPath("stripes.png"));
    const auto grained = [&](const std::string& keys) {
        // The defaults follow the keys, so a test can put its own "filename" in front of them. The
        // closing comma is there because generated() places this text before its own object.
        const std::string grain = R"("textureGrain": {)" + keys + R"(, "filename": "stripes.png", "scale": 0.5}, )";
        const Picture picture = only(kRed, {{10, 40}, {110, 40}}, 20, generated(R"("fade": 1)", grain));
        std::string stripes;
        // All four points lie on the stroke, which runs from x 10 to 110, so a dot means that the
        // grain took the paint away and not that the stroke ended.
        for (const int x : {15, 45, 75, 105}) stripes += picture.at(x, 40).r > 128 ? '#' : '.';
        return stripes;
    };
    EXPECT_EQ(grained(R"("mode": 0)"), "#.#.");
    EXPECT_EQ(grained(R"("mode": 1)"), ".#.#");
    EXPECT_EQ(grained(R"("offsetX": 0.25)"), ".#.#");
    EXPECT_EQ(grained(R"("ratio": 0.5)"), "##..");
    // Grain that cannot be loaded leaves the stroke whole.
    EXPECT_EQ(grained(R"("filename": "missing.png")"), "####");
}

// The dab spans x 40 to 80 and y 20 to 60, and corners() reads the middle of each quarter, in the
// order top left, top right, bottom left, bottom right.
TEST_F(DoodleBrushes, ATipIsAMaskAStampOrALightnessMap) {
    const Picture tip = Picture::quadrants(32, 32);
    const auto corners = [&](const Picture& picture, const std::string& keys) {
        const Picture shown = only({200, 100, 0}, {{60, 40}}, 40, image(picture, keys));
        return std::vector{shown.at(50, 30), shown.at(70, 30), shown.at(50, 50), shown.at(70, 50)};
    };
    const auto are = [](auto... colors) { return testing::ElementsAre(IsColor(colors, 3)...); };
    constexpr Rgba kPaint{200, 100, 0};
    EXPECT_THAT(corners(tip, R"("brushApplication": 1)"), are(kRed, kGreen, kBlue, kYellow));
    // As a mask, the tip paints where its red channel is full, in the red and yellow quarters, and
    // leaves green and blue unpainted. The reverted mask below swaps them.
    EXPECT_THAT(corners(tip, R"("brushApplication": 0)"), are(kPaint, kBlack, kBlack, kPaint));
    EXPECT_THAT(corners(tip, R"("revertMask": 1)"), are(kBlack, kPaint, kPaint, kBlack));

    const Picture greys = Picture(32, 32, kGrey).fill({0, 0, 16, 16}, kWhite).fill({16, 16, 32, 32}, kBlack);
    const std::string lightness = R"("brushApplication": 2, "adjustmentMidPoint": 127)";
    // Grey sits at the middle point of 127 and takes the paint's own colour; lighter parts go
    // towards white and darker ones towards black. With the brightness raised, grey ends up white
    // too, but black stays.
    EXPECT_THAT(corners(greys, lightness), are(kWhite, kPaint, kPaint, kBlack));
    EXPECT_THAT(corners(greys, lightness + R"(, "brightnessAdjustment": 1)"), are(kWhite, kWhite, kWhite, kBlack));

    Picture(32, 32, kWhite).fill({16, 0, 32, 32}, kBlack).save(scratchPath("distance.png"));
    // A quarter of the paint: 200 / 4 and 100 / 4. It is expected where the second mask is black,
    // which therefore weakens the paint without removing it.
    constexpr Rgba kDim{50, 25, 0};
    EXPECT_THAT(corners(Picture(32, 32, kWhite), R"("distMask": "distance.png")"), are(kPaint, kDim, kPaint, kDim));
    // Without its second mask the tip still works as a plain mask, whereas a tip that is itself
    // missing, as below, paints nothing at all.
    EXPECT_THAT(corners(tip, R"("distMask": "missing.png")"), are(kPaint, kBlack, kBlack, kPaint));
    EXPECT_EQ(only(kRed, {{60, 40}, {90, 40}}, 40, preset(R"("pngBrush": {"filename": "missing.png"})")).count(kBlack),
              kWidth * kHeight);
}

TEST_F(DoodleBrushes, CellsComeInTurnOrAtRandomButAlikeInEveryReplay) {
    // Cuts the 64 by 64 quadrants into four cells of 32 by 32, so that each cell has one colour
    // and a probe tells which cell a dab used.
    const auto sheet = [&](const std::string& mode) {
        return image(Picture::quadrants(64, 64),
                     R"("brushApplication": 1, "cells": 4, "cellWidth": 32, "cellHeight": 32, "mode": )" + mode);
    };
    const Picture inTurn = only(kWhite, {{20, 30}, {110, 30}}, 20, sheet("2"));
    int x = 20;
    // The probes step by 20 pixels, the size of one dab. The fifth is red again because the cells
    // start over after the fourth.
    for (const Rgba cell : {kRed, kGreen, kBlue, kYellow, kRed})
        EXPECT_THAT(inTurn.at(std::exchange(x, x + 20), 30), IsColor(cell));

    // The path is 500 pixels long, enough for about 50 dabs of about 100 pixels each. More than
    // 200 pixels of a colour means that its cell came up at least three times.
    const Picture random = only(kWhite, {{10, 30}, {230, 30}, {230, 90}, {10, 90}}, 10, sheet("1"));
    for (const Rgba cell : {kRed, kGreen, kBlue, kYellow}) EXPECT_GT(random.count(cell), 200);
    project_.startPreview();
    // The preview draws the stroke anew, so an exact match shows that the random choice repeats.
    EXPECT_EQ(distance(project_.snapshot(), random), 0);
}

TEST_F(DoodleBrushes, TheAngleSensorTurnsDabsAboutTheirCentre) {
    const std::string turning = image(Picture::quadrants(32, 32), R"("brushApplication": 1)", R"("angleSensor": 1, )");
    // Drawn downwards, the tip turns a quarter clockwise: red moves from the top left to the top
    // right, and green from there to the bottom right.
    const Picture down = only(kWhite, {{60, 40}, {60, 45}}, 40, turning);
    EXPECT_THAT(down.at(70, 30), IsColor(kRed));
    EXPECT_THAT(down.at(70, 50), IsColor(kGreen));
    const Picture diagonal = only(kWhite, {{60, 60}, {65, 65}}, 40, turning);
    // 22 pixels above the centre is outside the upright square, whose half side is 20, but inside
    // one turned by 45 degrees, whose corner reaches about 28.
    EXPECT_THAT(diagonal.at(60, 38), IsColor(kRed));
    EXPECT_THAT(diagonal.at(60, 82), IsColor(kYellow));
}

// The dab is centred on the blue quarter at (110, 70) but reaches into the green one, where the
// probe at (125, 55) lies. Blue there shows that the dab takes one colour from under its centre
// and does not copy pixel by pixel.
TEST_F(DoodleBrushes, PaintedColourComesFromUnderEachDab) {
    doodle_.pictureFill(stillFile(Picture::quadrants(kWidth, kHeight)), {});
    const std::string picker = image(Picture(8, 8, kWhite), R"("spacing": 1)", R"("usePaintedColor": 1, )");
    doodle_.stroke(kWhite, {{110, 70}}, 40, picker);
    EXPECT_THAT(project_.snapshot().at(125, 55), IsColor(kBlue));
}

TEST_F(DoodleBrushes, EveryExamplePaintsInItsOwnWay) {
    const std::vector<Spot> spots{{30, 40}, {200, 70}};
    // Starts with an empty frame and the plain stroke, so an example that paints nothing, or that
    // falls back to the plain brush, fails as too similar.
    std::vector<Picture> seen{Picture(kWidth, kHeight, kBlack), only(kRed, spots, 24, "")};
    // The folders come in no fixed order. That does not matter, since each picture is compared
    // with all the earlier ones.
    for (const auto& folder : std::filesystem::directory_iterator(sourcePath("examples/packages/brushes"))) {
        const Picture picture = only(kRed, spots, 24, examplePreset(folder.path().filename()));
        for (const Picture& other : seen) EXPECT_GT(distance(picture, other), 60) << folder;
        seen.push_back(picture);
    }
    // Guards against an empty folder, with which the loop would pass without testing anything.
    EXPECT_GT(seen.size(), 2u);
}

// A hard line thinner than a few pixels puts down its width's worth of paint along its length, wherever it lies
// between pixel centres and whatever the canvas size, and stays its own colour.
TEST(ThinStrokes, KeepTheirInkAndColourAtEveryCanvasSize) {
    const struct {
        int side;
        float width;  // pixels
        float opacity;
    } cases[] = {{120, 1, 1}, {160, 1.33f, 1}, {320, 1.6f, 1}, {1080, 0.9f, 1},
                 {120, 2, 1}, {120, 0.5f, 1},  {160, 1, 0.5f}};
    for (const auto& [side, width, opacity] : cases) {
        for (const float betweenCentres : {0.0f, 0.25f, 0.5f}) {
            TestProject project(side, side);
            project.add(kBlack);
            DoodleBuilder doodle(side, side);
            // Pixel centres lie at halves. With no offset the line runs on the border between two
            // rows, and with 0.5 it runs through the middle of one.
            const float y = static_cast<float>(side / 2) + betweenCentres;
            const float length = 0.8f * static_cast<float>(side);
            doodle.stroke(kRed, {{0.1f * static_cast<float>(side), y}, {0.9f * static_cast<float>(side), y}}, width)
                .fOpacity = opacity;
            ASSERT_OK(QZAddDoodle(project, &doodle.block));
            const Picture picture = project.snapshot();
            double ink = 0;
            Rgba peak = kBlack;
            for (const Rgba& color : picture.pixels) {
                ink += color.r / 255.0;
                if (color.r > peak.r) peak = color;
            }
            const std::string where = testing::PrintToString(std::tuple(side, width, opacity, betweenCentres));
            EXPECT_NEAR(ink / (width * length * opacity), 1, 0.05) << where;
            EXPECT_GE(peak.r, 255 * std::min(width, 1.0f) * opacity * 0.45f) << where;
            EXPECT_LE(std::max(peak.g, peak.b), 1) << where;
        }
    }
}

// A hard line a few pixels wide has the same edge above as below, the same all along, and its width's worth of paint in
// each column, wherever it lies between pixel centres and whatever the canvas size.
TEST(HardStrokes, HaveEvenEdgesOnBothSidesAndTheirWidthAcross) {
    constexpr float kEven = 0.1f;  // of full cover, that a row's shares may differ along the line
    for (const auto& [canvasWidth, canvasHeight] : {std::pair{120, 120}, {640, 360}}) {
        for (const float width : {3.0f, 3.1f, 3.5f, 4.0f, 5.0f, 6.0f}) {
            for (const float betweenCentres : {0.0f, 0.25f, 0.5f}) {
                TestProject project(canvasWidth, canvasHeight);
                project.add(kBlack);
                DoodleBuilder doodle(canvasWidth, canvasHeight);
                const auto along = [&](float fraction) { return static_cast<float>(canvasWidth) * fraction; };
                const float y = static_cast<float>(canvasHeight / 2) + betweenCentres;
                doodle.stroke(kRed, {{along(0.1f), y}, {along(0.9f), y}}, width);
                ASSERT_OK(QZAddDoodle(project, &doodle.block));
                const Picture picture = project.snapshot();
                const std::string where =
                    testing::PrintToString(std::tuple(canvasWidth, canvasHeight, width, betweenCentres));

                // Well inside the line's round ends.
                const int first = static_cast<int>(along(0.3f));
                const int last = static_cast<int>(along(0.7f));
                const auto share = [&](int x, int row) { return picture.at(x, row).r / 255.0f; };
                // Starts at the most ink that a column can hold, one full share per row, so the
                // first column replaces it.
                float thinnest = static_cast<float>(canvasHeight);
                float thickest = 0;
                for (int x = first; x <= last; ++x) {
                    float ink = 0;
                    float moment = 0;
                    for (int row = 0; row < canvasHeight; ++row) {
                        ink += share(x, row);
                        // Weights each row by its pixel centre. Divided by the ink this gives the
                        // middle of the paint, which must be at y; a heavier edge on one side
                        // would pull it away.
                        moment += share(x, row) * (static_cast<float>(row) + 0.5f);
                    }
                    thinnest = std::min(thinnest, ink);
                    thickest = std::max(thickest, ink);
                    EXPECT_NEAR(moment / ink, y, 0.25f) << where << " x " << x;
                }
                // The thinnest and thickest columns are both held to the width, so bulges and gaps
                // cannot cancel out as they would in an average.
                EXPECT_NEAR(thinnest, width, 0.5f) << where;
                EXPECT_NEAR(thickest, width, 0.5f) << where;
                for (int row = 0; row < canvasHeight; ++row) {
                    float least = 1;
                    float most = 0;
                    for (int x = first; x <= last; ++x) {
                        // Compares a row with itself along the line. Beading from separate dabs
                        // would show as a spread here, even when the ink of each column is right.
                        least = std::min(least, share(x, row));
                        most = std::max(most, share(x, row));
                    }
                    EXPECT_LE(most - least, kEven) << where << " row " << row << " from " << least << " to " << most;
                }
            }
        }
    }
}

}  // namespace
}  // namespace tervyn::test
