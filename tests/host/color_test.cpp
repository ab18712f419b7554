// Colour adjustments, LUTs and blend modes, each against its formula.
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

#include "tests/support/clips.h"
#include "tests/support/patterns.h"
#include "tests/support/test_project.h"

namespace tervyn::test {
namespace {

using Color = std::array<double, 3>;
using Look = std::function<Color(Color)>;

// Alpha is left out, so a picture that has been through a look carries the alpha pixelOf gives it,
// not its own.
Color colorOf(Rgba pixel) {
    return {pixel.r / 255.0, pixel.g / 255.0, pixel.b / 255.0};
}

Rgba pixelOf(Color color) {
    const auto byte = [](double value) { return static_cast<uint8_t>(std::lround(255 * std::clamp(value, 0.0, 1.0))); };
    return {byte(color[0]), byte(color[1]), byte(color[2])};
}

// The picture is taken by value, so the caller's reference picture stays as it was and can be
// graded again for the next case.
Picture withLook(Picture picture, const Look& look) {
    for (Rgba& pixel : picture.pixels) pixel = pixelOf(look(colorOf(pixel)));
    return picture;
}

// The function sees one channel at a time. A formula that also needs the whole colour, such as its
// luma, captures that colour in its lambda.
template <typename Function>
Color each(Color color, Function function) {
    return {function(color[0]), function(color[1]), function(color[2])};
}

double dot(Color a, Color b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The curve bends the distance from white: with exponent 2, 0.5 becomes 1 - 0.5^2 = 0.75. The
// offset lowers the white end: with exponent 1/3 and offset 0.008, 1 becomes 1 - 0.2 = 0.8, and 0
// falls just below 0 and is clamped later. The returned look copies both numbers, as it outlives
// this call.
Look gamma(double exponent, double offset) {
    return [=](Color c) { return each(c, [&](double v) { return 1 - std::pow(1 - v + offset, exponent); }); };
}

// Each argument is the row for one output channel. Rows need not add up to 1, so white may change:
// the row {0.93, -0.1, -0.02} turns it into a red of 0.81.
Look matrix(Color red, Color green, Color blue) {
    return [=](Color c) { return Color{dot(red, c), dot(green, c), dot(blue, c)}; };
}

// Scale 0 gives the grey of the same luma, 1 changes nothing, and more than 1 pushes channels past
// their own value, away from the grey. The weights add up to 1, so greys stay put at any scale.
Look saturation(double scale) {
    return [=](Color c) {
        return each(c, [&](double v) { return std::lerp(dot(c, {0.2125, 0.7154, 0.0721}), v, scale); });
    };
}

Color halfLessContrast(Color c) {
    // The pull towards 0.5 is strongest in the middle: 0.175 at a luma of 0.5, but 0.175 * (1 -
    // 0.75), about 0.044, at black and white.
    const double weight = 0.175 * (1 - 3 * std::pow(dot(c, {0.299, 0.587, 0.114}) - 0.5, 2));
    return each(c, [&](double v) { return std::lerp(v, 0.5, weight); });
}

Color fullContrast(Color c) {
    c = each(c, [](double v) { return std::clamp(0.501 + (v - 0.501) * 1.48, 0.0, 1.0); });
    // Lightness is taken from the clamped channels, so the order of these steps matters. The mix
    // towards it differs per channel, which shifts colours a little but leaves greys alone, as
    // their lightness equals their channels.
    const double lightness = (std::ranges::max(c) + std::ranges::min(c)) / 2;
    return {std::lerp(c[0], lightness, 0.48 * 0.24), std::lerp(c[1], lightness, 0.48 * 0.14),
            std::lerp(c[2], lightness, 0.48 * 0.17)};
}

Color fullShadow(Color c) {
    const double level = 0.3 * (c[0] + c[1] + c[2]);
    // The lift is largest in dark tones and never negative. A level of 0.125 gives 0.25 - 0.0475 -
    // 0.125 = 0.0775, while at 0.9, the level of white, the sum is below 0 and nothing is lifted.
    const double lift = std::max(std::pow(level, 1 / 1.5) - 0.76 * std::pow(level, 2 / 1.5) - level, 0.0);
    // One factor scales all channels, which keeps their ratios: for the level 0.125 it is 0.2025 /
    // 0.125 = 1.62. Black has level 0 and is returned as it is, since the factor would divide by
    // zero.
    return each(c, [&](double v) { return level > 0 ? v * (level + lift) / level : 0; });
}

Color halfFade(Color c) {
    return {(c[0] + std::lerp(0.22, 0.94, c[0])) / 2, (c[1] + std::lerp(0.21, 0.92, c[1])) / 2,
            (c[2] + std::lerp(0.21, 0.89, c[2])) / 2};
}

// The change vanishes at 0 and 1 and peaks in the middle: an amount of 0.55 takes 0.5 to 0.6375,
// and -0.25 takes it to 0.4375.
Look middleTones(double amount) {
    return [=](Color c) { return each(c, [&](double v) { return v + amount * v * (1 - v); }); };
}

// Every channel goes to another one and one is inverted, so no mix-up of axes can pass.
Color crossed(Color c) {
    // Pure red {1, 0, 0} becomes cyan {0, 1, 1}, which the test with two media relies on.
    return {c[1], 1 - c[2], c[0]};
}

std::string cubeFile(const std::string& name, int size, const Look& look) {
    std::string text = "LUT_3D_SIZE " + std::to_string(size) + "\n";
    // A double, so that the last division of each index below is not an integer one. The size must
    // be at least 2, or this would be zero.
    const double last = size - 1;
    for (int i = 0; i < size * size * size; ++i) {
        // Red runs fastest and blue slowest: with size 2, entry 6 is {0, 1, 1}. Numbers are
        // written as whole millionths with an exponent, so 1 becomes 1000000e-6.
        for (double value : look({i % size / last, i / size % size / last, i / size / size / last})) {
            // A quarter of a level on top makes up for the reader's truncation.
            text += std::to_string(std::lround(std::min(value * 255 + 0.25, 255.0) * 1e6 / 255)) + "e-6 ";
        }
        text += '\n';
    }
    return scratchFile(name, text);
}

std::string lookupImageFile(const Look& look) {
    Picture table(512, 512);
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 512; ++x) {
            // The image holds 8 by 8 tiles of 64 by 64 pixels. Red runs across a tile, green runs
            // down it, and blue chooses the tile, row by row: pixel (70, 130) lies in tile 2 * 8 +
            // 1 = 17 and stands for {6, 2, 17} / 63.
            table.at(x, y) = pixelOf(look({x % 64 / 63.0, y % 64 / 63.0, (y / 64 * 8 + x / 64) / 63.0}));
        }
    }
    return stillFile(table);
}

class ColorTest : public testing::Test {
protected:
    TestProject project;
    // Declared after the project because its initializer reads the project's size.
    const Picture sweep = colorSweep(project.width, project.height);
};

TEST_F(ColorTest, EachAdjustmentFollowsItsFormula) {
    // Each case pairs a setter and its value with the formula expected at that value.
    // saturation(1) is the identity, so the vignette and exposure cases expect an unchanged
    // picture.
    const struct {
        const char* name;
        int32_t (*set)(QZMedia*, int32_t);
        int32_t value;
        Look look;
    } cases[] = {
        {"bright", QZSetMediaBright, 50, gamma(2, 0)},
        {"bright", QZSetMediaBright, -80, gamma(1 / 3.0, 0.008)},
        {"contrast", QZSetMediaContrast, -50, halfLessContrast},
        {"contrast", QZSetMediaContrast, 100, fullContrast},
        {"saturation", QZSetMediaSaturation, -100, saturation(0)},
        {"saturation", QZSetMediaSaturation, 60, saturation(1.6)},
        {"white balance", QZSetMediaWhiteBalance, -100,
         matrix({0.93, -0.1, -0.02}, {0.005, 1.015, -0.008}, {0.009, 0.034, 1.38})},
        {"white balance", QZSetMediaWhiteBalance, 100,
         matrix({1.053, 0.08, 0.12}, {-0.004, 0.98, 0.004}, {-0.005, -0.019, 0.8})},
        {"tint", QZSetMediaTint, -100, matrix({0.96, -0.1, 0}, {0.005, 1.043, 0.003}, {-0.002, -0.01, 0.9})},
        {"tint", QZSetMediaTint, 100, matrix({1.043, 0.095, 0}, {-0.005, 0.95, -0.003}, {0.002, 0.011, 1.098})},
        {"shadow", QZSetMediaShadow, 100, fullShadow},
        {"light sensation", QZSetMediaLightSensation, 100, middleTones(0.55)},
        {"light sensation", QZSetMediaLightSensation, -50, middleTones(-0.25)},
        {"fade", QZSetMediaFade, 50, halfFade},
        {"vignette", QZSetMediaVignette, 100, saturation(1)},
        {"exposure", QZSetMediaExposure, 100, saturation(1)},
    };
    QZMedia* media = project.add(sweep).media;
    for (const auto& each : cases) {
        ASSERT_OK(each.set(media, each.value));
        EXPECT_LE(distance(project.snapshot(), withLook(sweep, each.look)), 2) << each.name << ' ' << each.value;
        // All cases share one media, so each adjustment is taken back before the next, or the
        // effects would add up.
        ASSERT_OK(each.set(media, 0));
    }
    // No tolerance here: with every adjustment back at 0 the picture must come out exactly as it
    // went in.
    EXPECT_EQ(distance(project.snapshot(), sweep), 0);
}

TEST_F(ColorTest, SettersApplyToVideoInExportsAndWhilePreviewing) {
    const Picture halves = Picture(128, 72, kGrey).fill({64, 0, 128, 72}, kRed);
    QZMedia* media = project.add(makeClip("halves.mp4", {halves})).media;
    ASSERT_OK(QZSetMediaBright(media, 50));
    // Brightness 50 is gamma(2, 0), which takes 128 to 255 * (1 - 0.498^2), about 192. The wider
    // tolerance leaves room for video coding.
    EXPECT_THAT(project.exportFrames().at(5).at(30, 30), IsColor({192, 192, 192}, 4));

    project.startPreview();
    // These changes are made after the preview has started, so the snapshot shows that a running
    // preview takes them up.
    ASSERT_OK(QZSetMediaBright(media, 0));
    ASSERT_OK(QZSetMediaSaturation(media, -100));
    const Picture frame = project.snapshot();
    EXPECT_THAT(frame.at(30, 30), IsColor(kGrey));
    // Without saturation red becomes its luma, 0.2125 * 255, about 54, while the grey half has
    // nothing to lose.
    EXPECT_THAT(frame.at(100, 30), IsColor({54, 54, 54}));
}

TEST_F(ColorTest, HighlightMovesLightTonesOnly) {
    QZMedia* media = project.add(Picture(128, 72, {48, 48, 48}).fill({64, 0, 128, 72}, {223, 223, 223})).media;
    // The light tone is spelled as uint8_t because it goes into a braced colour, where an int
    // variable would be a narrowing conversion.
    for (const auto& [value, light] : {std::pair{100, uint8_t{236}}, std::pair{-100, uint8_t{191}}}) {
        ASSERT_OK(QZSetMediaHighlight(media, value));
        const Picture frame = project.snapshot();
        EXPECT_THAT(frame.at(30, 30), IsColor({48, 48, 48}, 1));
        EXPECT_THAT(frame.at(100, 30), IsColor({light, light, light}));
    }
}

TEST_F(ColorTest, SharpnessSteepensAnEdgeAndGrainAddsBoundedNoise) {
    const Picture edge = Picture(128, 72, {100, 100, 100}).fill({64, 0, 128, 72}, {150, 150, 150});
    QZMedia* media = project.add(edge).media;
    ASSERT_OK(QZSetMediaSharp(media, 50));
    // Only the two columns that touch the edge change, each by 20 levels away from the other, so
    // the step grows from 50 to 90.
    const Picture steeper = Picture(edge).fill({63, 0, 64, 72}, {80, 80, 80}).fill({64, 0, 65, 72}, {170, 170, 170});
    EXPECT_LE(distance(project.snapshot(), steeper), 1);

    // Sharpness is taken back first, so that the difference from the plain edge measured below is
    // the grain's alone.
    ASSERT_OK(QZSetMediaSharp(media, 0));
    ASSERT_OK(QZSetMediaGraininess(media, 100));
    const Picture grainy = project.snapshot();
    EXPECT_NEAR(distance(grainy, edge), 0.08 * 255, 1);
    // Less than a quarter of the left half may keep its exact value, so the noise has to reach
    // most pixels there and not just a few.
    EXPECT_LT(grainy.count({100, 100, 100}), 64 * 72 / 4);
}

TEST_F(ColorTest, EachHslBandChangesItsOwnColors) {
    // The three numbers of a band move hue, saturation and lightness. A raised saturation goes
    // part of the way to full: {128, 64, 191} has about 0.5, and 0.5 takes it to about 0.75, which
    // is {128, 32, 223}. The last two cases must change nothing: green lies outside the bands that
    // are set, and grey has no hue that could belong to one.
    const struct {
        QZHsl hsl;
        Rgba from, to;
    } cases[] = {
        {{.red = {0, -1, 0}}, {255, 0, 85}, kGrey},
        {{.orange = {1, 0, 0}}, {255, 128, 0}, {255, 191, 0}},
        {{.yellow = {-1, 0, 0}}, kYellow, {255, 128, 0}},
        {{.green = {0, 0, -1}}, kGreen, {0, 161, 0}},
        {{.cyan = {1, 0, 0}}, {0, 255, 255}, {0, 85, 255}},
        {{.blue = {0, 0, 1}}, {0, 128, 255}, {166, 211, 255}},
        {{.purple = {0, 1, 0}}, {128, 64, 191}, {128, 32, 223}},
        {{.magenta = {0, -0.5f, 0}}, {255, 0, 255}, {191, 64, 191}},
        {{.red = {1, 1, 1}, .blue = {1, 1, 1}, .magenta = {1, 1, 1}}, kGreen, kGreen},
        {{.red = {1, 1, 1}}, kGrey, kGrey},
    };
    double start = 0;
    for (const auto& each : cases) {
        ASSERT_OK(QZSetMediaHSL(project.add(each.from, start, start + 1).media, &each.hsl));
        // Each case has a second of the timeline to itself and is looked at in its middle. The
        // increment moves on to the next second only after the old value has been used.
        EXPECT_THAT(project.snapshot(start++ + 0.5).at(60, 30), IsColor(each.to)) << each.from;
    }
}

TEST_F(ColorTest, CurvesSetTheColorAndTheLumaCurveItsBrightness) {
    // The points link to each other inside the vector's own buffer. Returning the parameter moves
    // it, which keeps that buffer and the links valid; a copy would point into the old one. The
    // vectors must also outlive the calls that read them.
    const auto linked = [](std::vector<QZCurvePoint> points) {
        for (size_t i = 1; i < points.size(); ++i) points[i - 1].next = &points[i];
        return points;
    };
    // With evenly spaced x these segments are y = x^2, and a tent whose ends go straight on.
    const auto square = linked({{0, 0}, {1 / 3.0f, 0}, {2 / 3.0f, 1 / 3.0f}, {1, 1}});
    const auto tent = linked({{.2f, .2f}, {.3f, .4f}, {.4f, .6f}, {.5f, .8f}, {.6f, .6f}, {.7f, .4f}, {.8f, .2f}});
    // This point is its own successor, so a plain walk along the chain would never reach an end.
    QZCurvePoint endless{0.5f, 0.5f, &endless};
    const Color luma{0.2126, 0.7152, 0.0722};
    const auto curved = [&](Color c) {
        const Color shaped{c[0] * c[0], c[1], 0.8 - 2 * std::abs(c[2] - 0.5)};
        // The luma curve works on the original colour: its luma squared is the brightness wanted,
        // and the same amount is added to every channel to get there. Grey 0.5 is shaped to {0.25,
        // 0.5, 0.8} with luma 0.469, and adding 0.25 - 0.469 gives about {0.03, 0.28, 0.58}.
        return each(shaped, [&](double v) { return v + std::pow(dot(c, luma), 2) - dot(shaped, luma); });
    };

    QZMedia* media = project.add(sweep).media;
    // Green is not set and so must stay as it is, which the expected colour reflects by passing
    // c[1] on.
    QZRgbCurve curves{.red = square.data(), .luma = square.data(), .blue = tent.data()};
    ASSERT_OK(QZSetMediaRGBCurve(media, &curves));
    EXPECT_LE(distance(project.snapshot(), withLook(sweep, curved)), 2);

    // A struct without any curve must bring back the exact picture.
    curves = {};
    ASSERT_OK(QZSetMediaRGBCurve(media, &curves));
    EXPECT_EQ(distance(project.snapshot(), sweep), 0);
    curves = {.luma = &endless};
    ASSERT_OK(QZSetMediaRGBCurve(media, &curves));
    EXPECT_THAT(project.snapshot().at(0, 0), IsColor(kGrey));
}

TEST_F(ColorTest, ToningTintsShadowsAndHighlightsApart) {
    QZMedia* media = project.add(Picture(128, 72, {32, 32, 32}).fill({64, 0, 128, 72}, {219, 219, 219})).media;
    // Both tints are set at once on a picture with a dark and a light half. The dark one must turn
    // bluish and the light one orange, so a tint that leaks into the other range shows up.
    const QZHighLightShadow orangeAndBlue{.lightMode = 1, .lightStrength = 1, .shadowMode = 4, .shadowStrength = 0.5f};
    ASSERT_OK(QZSetMediaHighLightShadow(media, &orangeAndBlue));
    const Picture frame = project.snapshot();
    EXPECT_THAT(frame.at(30, 30), IsColor({22, 33, 51}));
    EXPECT_THAT(frame.at(100, 30), IsColor({244, 215, 186}));
}

TEST_F(ColorTest, CubesOfOddSizesAreNotSkewed) {
    QZMedia* media = project.add(sweep).media;
    for (const int size : {2, 17, 33, 65}) {
        // Without half-texel correction a colour is stretched over the whole texture, not between texel centres.
        const auto sampled = [&](Color c) {
            // With size 2, a value of 0.25 already reads the first entry and 0.75 the last, while
            // 0.5 stays 0.5. The clamp holds the colours beyond the outer texel centres. As
            // crossed is linear in each channel, interpolating between entries gives its exact
            // value and adds no error of its own.
            return crossed(each(c, [&](double v) { return std::clamp((v * size - 0.5) / (size - 1), 0.0, 1.0); }));
        };
        ASSERT_OK(QZSetMediaLUT(media, cubeFile(std::to_string(size) + ".CUBE", size, crossed).c_str(), 1));
        EXPECT_LE(distance(project.snapshot(), withLook(sweep, sampled)), 2) << size;
    }
}

TEST_F(ColorTest, ALookupImageMixesByItsIntensityUntilCleared) {
    QZMedia* media = project.add(sweep).media;
    ASSERT_OK(QZSetMediaLUT(media, lookupImageFile(crossed).c_str(), 1));
    EXPECT_LE(distance(project.snapshot(), withLook(sweep, crossed)), 2);

    const auto quarter = [](Color c) {
        const Color to = crossed(c);
        return Color{std::lerp(c[0], to[0], 0.25), std::lerp(c[1], to[1], 0.25), std::lerp(c[2], to[2], 0.25)};
    };
    ASSERT_OK(QZUpdateMediaLUTIntensity(media, 0.25f));
    EXPECT_LE(distance(project.snapshot(), withLook(sweep, quarter)), 2);
    EXPECT_ERROR(QZUpdateMediaLUTIntensity(media, -1), QZ_ERROR_INVALID) << "it would grade away from the table";
    // The refused intensity must leave the earlier 0.25 in force.
    EXPECT_LE(distance(project.snapshot(), withLook(sweep, quarter)), 2);
    ASSERT_OK(QZSetMediaLUT(media, "", 1));
    EXPECT_LE(distance(project.snapshot(), withLook(sweep, crossed)), 2) << "an empty path keeps the last one";
    ASSERT_OK(QZClearMediaLUT(media));
    EXPECT_EQ(distance(project.snapshot(), sweep), 0);
}

// A table of either form that is written again at its path grades the next frames that are built.
TEST_F(ColorTest, ALutWrittenAgainAtItsPathIsReadAgain) {
    const auto red = [](Color) { return Color{1, 0, 0}; };
    const auto blue = [](Color) { return Color{0, 0, 1}; };
    // Both tables of each form are made up front, so that the loop only has to copy them to the
    // one path the media knows.
    const struct {
        std::string name, first, second;
    } forms[] = {{"look.png", lookupImageFile(red), lookupImageFile(blue)},
                 {"look.cube", cubeFile("red.cube", 2, red), cubeFile("blue.cube", 2, blue)}};
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        const std::string path = scratchPath(form.name);
        std::filesystem::copy_file(form.first, path, std::filesystem::copy_options::overwrite_existing);
        // Each form gets a project of its own, so no table or frame is left over from the one
        // before.
        TestProject graded;
        QZMedia* media = graded.add(sweep).media;
        ASSERT_OK(QZSetMediaLUT(media, path.c_str(), 1));
        EXPECT_THAT(graded.snapshot().at(10, 10), IsColor(kRed, 1));
        std::filesystem::copy_file(form.second, path, std::filesystem::copy_options::overwrite_existing);
        // Brightness 0 changes no colour. The call is an edit that has the next frame built anew,
        // which is when the rewritten table is to be read.
        EXPECT_OK(QZSetMediaBright(media, 0));
        EXPECT_THAT(graded.snapshot().at(10, 10), IsColor(kBlue, 1));
    }
}

TEST_F(ColorTest, TwoMediaInAFrameEachGetTheirOwnLut) {
    const std::string red = stillFile(Picture(64, 36, kRed));
    // Both layers show the same file, so a table kept by source picture instead of by media would
    // colour them alike.
    QZMedia* below = project.add(red).media;
    QZMedia* above = project.addPictureInPicture(red, {0.5f, 0.5f, 1, 1}).media;
    // This file name has no extension, yet the table has to grade like the one named .cube.
    ASSERT_OK(QZSetMediaLUT(below, cubeFile("crossed", 2, crossed).c_str(), 1));
    ASSERT_OK(QZSetMediaLUT(above, cubeFile("blue.cube", 2, [](Color) { return Color{0, 0, 1}; }).c_str(), 1));
    const Rgba cyan{0, 255, 255};
    EXPECT_THAT(project.snapshot(), HasQuadrants(cyan, cyan, cyan, kBlue));
}

TEST_F(ColorTest, UnusableLutsFailOrGradeNothing) {
    QZMedia* media = project.add(sweep).media;
    // A working table comes first, so that the check after the refused calls can tell whether one
    // of them replaced or removed it.
    ASSERT_OK(QZSetMediaLUT(media, lookupImageFile(crossed).c_str(), 1));
    EXPECT_ERROR(QZSetMediaLUT(media, "a.cube", -1), QZ_ERROR_INVALID);
    EXPECT_ERROR(QZSetMediaLUT(media, "a.cube", NAN), QZ_ERROR_INVALID);
    EXPECT_ERROR(QZSetMediaLUT(media, std::string(2048, 'a').c_str(), 1), QZ_ERROR_INVALID);
    EXPECT_ERROR(QZSetMediaLUT(media, scratchPath("missing.png").c_str(), 1), QZ_ERROR_CANNOT_OPEN);
    EXPECT_ERROR(QZSetMediaLUT(media, stillFile(Picture(256, 256)).c_str(), 1), QZ_ERROR_INVALID);
    EXPECT_OK(QZSetMediaBright(media, 0));
    EXPECT_LE(distance(project.snapshot(), withLook(sweep, crossed)), 2) << "a refused LUT leaves the old one";

    // The header announces 100000^3 entries, more than 32 bits can count, and none follow. Setting
    // such a table succeeds, but it replaces the old one and grades nothing.
    EXPECT_OK(QZSetMediaLUT(media, scratchFile("huge.cube", "LUT_3D_SIZE 100000").c_str(), 1));
    EXPECT_EQ(distance(project.snapshot(), sweep), 0);
}

TEST_F(ColorTest, HalfTransparentPixelsKeepTheirAlphaThroughEveryColorFilter) {
    project.add(kBlue);
    const Picture glass = Picture(128, 72, kClear).fill({0, 0, 64, 72}, {128, 128, 128, 128});
    QZMedia* media = project.addPictureInPicture(stillFile(glass), {0, 0, 1, 1}).media;
    const QZFilterAdjustment adjustments{
        .bright = 50, .contrast = 30, .sharpness = 20, .shadow = 50, .graininess = 50, .fade = 50};
    ASSERT_OK(QZSetMediaFilterAdjustment(media, &adjustments));
    // This table turns every colour red, whatever the adjustments made of it, so the result
    // depends on alpha alone.
    ASSERT_OK(QZSetMediaLUT(media, cubeFile("red.cube", 2, [](Color) { return Color{1, 0, 0}; }).c_str(), 1));
    // Red at alpha 128 over blue leaves 255 - 128 = 127 of the blue.
    const Rgba half{128, 0, 127};
    EXPECT_THAT(project.snapshot(), HasQuadrants(half, kBlue, half, kBlue));
}

TEST_F(ColorTest, EachBlendModeFollowsItsFormula) {
    using Blend = double (*)(double, double);
    // In each formula b is the channel below and o the layer's. Overlay and hard light share their
    // two branches but choose by b and by o. Results outside 0 to 1 are left to pixelOf to clamp.
    const std::pair<int32_t, Blend> cases[] = {
        {QZ_BLEND_NORMAL, [](double, double o) { return o; }},
        {2, [](double b, double) { return b; }},
        {QZ_BLEND_DARKEN, [](double b, double o) { return std::min(b, o); }},
        {QZ_BLEND_SCREEN, [](double b, double o) { return 1 - (1 - b) * (1 - o); }},
        {QZ_BLEND_OVERLAY, [](double b, double o) { return b < 0.5 ? 2 * b * o : 1 - 2 * (1 - b) * (1 - o); }},
        {QZ_BLEND_MULTIPLY, [](double b, double o) { return b * o; }},
        {QZ_BLEND_LIGHTEN, [](double b, double o) { return std::max(b, o); }},
        {QZ_BLEND_HARD_LIGHT, [](double b, double o) { return o < 0.5 ? 2 * b * o : 1 - 2 * (1 - b) * (1 - o); }},
        {QZ_BLEND_SOFT_LIGHT, [](double b, double o) { return b * (b + 2 * o * (1 - b)); }},
        {QZ_BLEND_LINEAR_BURN, [](double b, double o) { return b + o - 1; }},
        {QZ_BLEND_COLOR_BURN, [](double b, double o) { return 1 - (1 - b) / o; }},
        {QZ_BLEND_COLOR_DODGE, [](double b, double o) { return b / (1 - o); }},
        {13, [](double, double o) { return o; }},
    };
    // No channel is 0 or 255, so colour burn and colour dodge never divide by zero here. 60 lies
    // below the middle and the others above, so hard light takes both of its branches.
    const Rgba paint{200, 60, 140};
    project.add(sweep);
    QZMedia* layer = project.addPictureInPicture(stillFile(Picture(64, 36, paint)), {0.5f, 0, 1, 0.5f}).media;
    // A plain layer above the blended one covers pixels 0 to 32 by 54 to 72. It must stay yellow
    // in every mode, so a blend mode may not carry over to the next layer.
    project.addPictureInPicture(stillFile(Picture(32, 18, kYellow)), {0, 0.75f, 0.25f, 1});

    for (const auto& [mode, blend] : cases) {
        Picture expected = Picture(sweep).fill({0, 54, 32, 72}, kYellow);
        for (int y = 0; y < 36; ++y) {
            for (int x = 64; x < 128; ++x) {
                const Color b = colorOf(sweep.at(x, y)), o = colorOf(paint);
                expected.at(x, y) = pixelOf({blend(b[0], o[0]), blend(b[1], o[1]), blend(b[2], o[2])});
            }
        }
        ASSERT_OK(QZSetMediaBlendMode(layer, mode));
        EXPECT_LE(distance(project.snapshot(), expected), 1) << "mode " << mode;
    }
}

TEST_F(ColorTest, EveryBlendModeFadesOutWithItsLayer) {
    project.add(sweep);
    QZMedia* layer = project.addPictureInPicture(stillFile(Picture(128, 72, {200, 60, 140})), {0, 0, 1, 1}).media;
    // The value acts as opacity: at 0.02 a channel can move by about 5 levels at most, which the
    // limit of 7 covers with some room for rounding.
    ASSERT_OK(QZSetMediaTransparency(layer, 0.02));
    for (int32_t mode = QZ_BLEND_NORMAL; mode <= QZ_BLEND_COLOR_DODGE; ++mode) {
        ASSERT_OK(QZSetMediaBlendMode(layer, mode));
        EXPECT_LE(distance(project.snapshot(), sweep), 7) << "mode " << mode;
    }
}

// A square still leaves bars at the sides of the frame, where nothing lies below a layer.
TEST_F(ColorTest, OverNothingEveryBlendModeAndTheMatteShowTheLayerAsItIs) {
    // The bars are (128 - 72) / 2 = 28 pixels wide, so x = 5 and x = 122 lie over nothing and x =
    // 64 lies over blue.
    project.add(Picture(72, 72, kBlue));
    constexpr Rgba kOpaque{200, 60, 140};
    constexpr Rgba kHalfClear{200, 60, 140, 128};
    const Picture layers = Picture(128, 72, kOpaque).fill({0, 36, 128, 72}, kHalfClear);
    QZMedia* layer = project.addPictureInPicture(stillFile(layers), {0, 0, 1, 1}).media;
    // Mode 2 is left out because it shows only what lies below, which is nothing in the bars.
    for (const int32_t mode : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) {
        ASSERT_OK(QZSetMediaBlendMode(layer, mode));
        const Picture frame = project.snapshot();
        EXPECT_THAT(frame.at(5, 10), IsColor(kOpaque)) << "mode " << mode;
        // Snapshot colours come multiplied by their alpha: 200 * 128 / 255 is about 100, and
        // likewise 60 gives 30 and 140 gives 70.
        EXPECT_THAT(frame.at(122, 60), IsColor({100, 30, 70, 128})) << "mode " << mode;
    }

    ASSERT_OK(QZSetMediaBlendMode(layer, QZ_BLEND_NONE));
    // In matte mode the left half holds the colours and the right half their opacity, white for
    // opaque and black for clear. Here that shows red in the top half of the frame and nothing in
    // the bottom half.
    const Picture packed = Picture(128, 72, kRed).fill({64, 0, 128, 36}, kWhite).fill({64, 36, 128, 72}, kBlack);
    ASSERT_OK(QZSceneDeleteMedia(layer));
    QZMedia* matted = project.addPictureInPicture(stillFile(packed), {0, 0, 1, 1}).media;
    ASSERT_OK(QZSetMediaEffectMode(matted, QZ_EFFECT_MODE_MATTE));
    const Picture frame = project.snapshot();
    EXPECT_THAT(frame.at(5, 10), IsColor(kRed));
    EXPECT_THAT(frame.at(5, 60), IsColor(kClear));
    EXPECT_THAT(frame.at(64, 60), IsColor(kBlue));
}

TEST_F(ColorTest, OpacityAndTheMatteModeMixWithWhatLiesBelow) {
    project.add(kBlue);
    // White fills only the upper left quarter of the matte half, so red may appear only in the
    // upper left quarter of the frame.
    const Picture packed = Picture(128, 72, kRed).fill({64, 0, 128, 72}, kBlack).fill({64, 0, 96, 36}, kWhite);
    QZMedia* layer = project.addPictureInPicture(stillFile(packed), {0, 0, 1, 1}).media;
    ASSERT_OK(QZSetMediaEffectMode(layer, QZ_EFFECT_MODE_MATTE));
    EXPECT_THAT(project.snapshot(), HasQuadrants(kRed, kBlue, kBlue, kBlue));

    project.startPreview();
    ASSERT_OK(QZSetMediaEffectMode(layer, QZ_EFFECT_MODE_NONE));
    ASSERT_OK(QZSetMediaTransparency(layer, 0.25));
    // Without the matte the pixel is plain red at opacity 0.25: 64 of red over 191 of blue.
    EXPECT_THAT(project.snapshot().at(20, 20), IsColor({64, 0, 191}));
}

}  // namespace
}  // namespace tervyn::test
