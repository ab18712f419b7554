/*
 * Checks the one shader program that copies, converts, blends and grades a picture, mostly by
 * drawing small flat pictures and comparing a pixel with a value worked out by hand. A GeneralDraw
 * holds the source and the features in use; draw() makes a target of the source's size, sets the
 * program up and reads the result back. The chain test compares several colour filters fused into
 * one draw with the same filters run as separate passes.
 */
#include "effects/general_program.h"

#include "effects/color/lut_table.h"
#include "effects/filter_renders.h"
#include "tervyn_base/error_code.h"
#include "tests/effects/render_fixture.h"
#include "tests/support/patterns.h"

namespace tervyn::test {
namespace {

class GeneralProgramTest : public FilterRenderTest {
protected:
    // The size travels with the texture because draw() takes the target's size from it.
    GeneralSource sourceOf(const Picture& picture) { return {upload(picture), {picture.width, picture.height}}; }
    GeneralSource flat(Rgba color) { return sourceOf(Picture(4, 4, color)); }

    // Luma goes into the red channel of the main texture, and u and v into red and green of a
    // second one. Matrix and range keep their defaults unless a test changes them.
    GeneralSource yuv(uint8_t y, uint8_t u, uint8_t v) {
        GeneralSource source = flat({y, 0, 0});
        source.chroma = flat({u, v, 0}).texture;
        return source;
    }

    Picture draw(const GeneralDraw& settings) {
        const FrameBufferNode& target = newTarget(settings.source.size.width, settings.source.size.height);
        // The program has to be in use before the quad is drawn, as the quad brings no program of
        // its own.
        EXPECT_EQ(useGeneralProgram(ctx, settings), kOk);
        ctx.quad.draw();
        return read(target);
    }
};

TEST_F(GeneralProgramTest, TheFullProgramHasEveryRequiredUniform) {
    EXPECT_EQ(QZLoadGeneralShaderProgram(ctx), kOk);
}

TEST_F(GeneralProgramTest, EachFeatureFollowsItsFormula) {
    const GeneralSource brown = flat({200, 100, 40});
    // As fractions this is 0.2, 0.4 and 0.6. The wipe compares the 0.2 with progress / 100, so 19
    // still hides the picture and 21 shows it.
    const GeneralSource other = flat({51, 102, 153});
    GeneralSource straight = flat({200, 100, 40, 128});
    // With straight alpha the shader has to multiply the colour itself: 200 * 128 / 255 = 100.
    straight.premultiplied = false;
    GeneralSource highDefinition = yuv(63, 102, 240);
    highDefinition.matrix = ColorMatrix::Bt709;
    GeneralSource fullRange = yuv(76, 85, 255);
    fullRange.range = ColorRange::Full;

    // Results are premultiplied, so an alpha of 0.5 halves the colours too. Brightness adds 0.2 *
    // 255 = 51. Contrast scales the distance from the middle: 128 + (200 - 128) * 0.5 = 164. An
    // exposure of -1 halves the light. A quarter of a black lookup leaves three quarters of the
    // picture, 200 * 0.75 = 150.
    const struct {
        const char* name;
        GeneralDraw draw;
        Rgba expected;
    } cases[] = {
        {"copy", {.source = brown}, {200, 100, 40}},
        {"alpha", {.source = brown, .alpha = 0.5f}, {100, 50, 20, 128}},
        {"straight alpha", {.source = straight}, {100, 50, 20, 128}},
        {"video range", {.source = yuv(81, 90, 240)}, kRed},
        {"BT.709", {.source = highDefinition}, kRed},
        {"full range", {.source = fullRange}, kRed},
        {"dark", {.source = brown, .dark = true}, {90, 45, 18}},
        {"wipe ahead",
         {.source = brown, .grayUse = GrayUse::Wipe, .grayTexture = other.texture, .progress = 19},
         kClear},
        {"wipe past",
         {.source = brown, .grayUse = GrayUse::Wipe, .grayTexture = other.texture, .progress = 21},
         {200, 100, 40}},
        {"mask image",
         {.source = brown, .grayUse = GrayUse::Alpha, .grayTexture = straight.texture},
         {100, 50, 20, 128}},
        {"lookup", {.source = brown, .lookupTexture = flat(kBlack).texture, .lookupIntensity = 0.25f}, {150, 75, 30}},
        {"bright", {.source = brown, .tone = GeneralTone{.bright = 0.2f}}, {251, 151, 91}},
        {"contrast", {.source = brown, .tone = GeneralTone{.contrast = 0.5f}}, {164, 114, 84}},
        {"saturation", {.source = brown, .tone = GeneralTone{.saturation = 0}}, {117, 117, 117}},
        {"exposure", {.source = brown, .tone = GeneralTone{.exposure = -1}}, {100, 50, 20}},
        {"white balance", {.source = brown, .tone = GeneralTone{.whiteBalance = 1}}, {247, 108, 0}},
        {"matte", {.source = brown, .blendType = 1, .blendSource = other}, {120, 60, 24, 153}},
        {"video matte", {.source = brown, .blendType = 1, .blendSource = yuv(16, 128, 128)}, kClear},
        {"screen", {.source = brown, .blendType = 2, .blendSource = other}, {211, 162, 169}},
        {"negative screen", {.source = brown, .blendType = 3, .blendSource = other}, {244, 193, 126}},
        {"alpha from light", {.source = other, .blendType = 4}, {20, 41, 61, 102}},
        {"alpha from dark", {.source = other, .blendType = 5}, {20, 41, 61, 102}},
    };
    // The matte gives 0.6, so 200 becomes 120 and alpha 153. Screen multiplies what is missing to
    // white: 255 - 55 * 204 / 255 = 211 in red. The negative one inverts the second picture first:
    // 255 - 55 * 51 / 255 = 244. In the last two cases alpha is 102 / 255 = 0.4, and 51 * 0.4
    // gives 20.
    for (const auto& each : cases) EXPECT_THAT(draw(each.draw).at(1, 1), IsColor(each.expected)) << each.name;
}

TEST_F(GeneralProgramTest, VignetteAndSharpnessFollowTheirFormulas) {
    const GeneralSource edge = sourceOf(Picture(4, 4, {100, 100, 100}).fill({2, 0, 4, 4}, {200, 200, 200}));
    const Picture sharpened = draw({.source = edge, .tone = GeneralTone{.sharpness = 0.25f}});
    // Four times the pixel less its four neighbours is weighted by the sharpness: 100 + 0.25 *
    // (400 - 500) = 75, and across the edge 200 + 0.25 * (800 - 700) = 225.
    EXPECT_THAT(sharpened.at(1, 1), IsColor({75, 75, 75}));
    EXPECT_THAT(sharpened.at(2, 1), IsColor({225, 225, 225}));
    const Picture shaded = draw({.source = edge, .tone = GeneralTone{.vignette = 1}});
    EXPECT_THAT(shaded.at(2, 1), IsColor({143, 143, 143}));
    // The shading grows with the distance from the centre and reaches black in the corner pixel.
    EXPECT_THAT(shaded.at(3, 0), IsColor(kBlack));
}

TEST_F(GeneralProgramTest, FlipsMirrorThePicture) {
    const GeneralSource source = sourceOf(Picture::quadrants(8, 8));
    // A flip of 1 swaps left and right, and 3 swaps top and bottom as well. The last argument of
    // QZDrawTexture below swaps top and bottom alone.
    EXPECT_THAT(draw({.source = source, .flip = 1}), HasQuadrants(kGreen, kRed, kYellow, kBlue));
    EXPECT_THAT(draw({.source = source, .flip = 3}), HasQuadrants(kYellow, kBlue, kGreen, kRed));

    const FrameBufferNode& target = newTarget(8, 8);
    ASSERT_EQ(QZDrawTexture(ctx, source.texture, 8, 8, true), kOk);
    EXPECT_THAT(read(target), HasQuadrants(kBlue, kYellow, kRed, kGreen));
}

TEST_F(GeneralProgramTest, AChainGivesThePixelsOfSeparatePasses) {
    // This has to live until the last draw, because a node's reference does not keep the table
    // alive.
    const auto cube = std::make_shared<const LutTable>(
        *parseCubeLut("LUT_3D_SIZE 2\n.2 .1 .2\n.7 .2 .2\n.2 .7 .3\n.7 .7 .2\n.2 .2 .7\n.7 .1 .7\n.2 .7 .7\n.8 .7 .7"));
    // Entries in braces are evaluated in order, so the nodes join the list in the order in which
    // the filters run below. The pairs refer to the nodes and do not copy them.
    const std::pair<const FilterNode&, FilterRender*> filters[] = {
        {writer.addNumber(VFT_ID_BRIGHT, -10), QZBrightnessFilterRender},
        {writer.addNumber(VFT_ID_CONTRAST, 20), QZContrastFilterRender},
        {writer.addNumber(VFT_ID_SATURATION, 20), QZSaturationFilterRender},
        {writer.addNumber(VFT_ID_WHITE_BALANCE, 30), QZWhiteBalanceFilterRender},
        {writer.addNumber(VFT_ID_TINT, -30), QZTintFilterRender},
        {writer.addNumber(VFT_ID_SHADOW, 20), QZShadowFilterRender},
        {writer.addNumber(VFT_ID_GRAININESS, 20), QZGraininessFilterRender},
        {writer.addNumber(VFT_ID_HIGHLIGHT, -40), QZHighLightFilterRender},
        {writer.addNumber(VFT_ID_LIGHT_SENSATION, 20), QZLightSensationFilterRender},
        {writer.addNumber(VFT_ID_FADE, 50), QZFadeFilterRender},
        {writer.add(VFT_ID_HSL, QZHsl{.green = {0.2f, -0.3f, 0.1f}}), QZHSLFilterRender},
        {writer.add(VFT_ID_HIGHLIGHT_SHADOW, QZHighLightShadow{1, 0.5f, 4, 0.5f}), QZHighLightShadowFilterRender},
        {writer.add(VFT_ID_RGB_CURVE, CurveData{.luma = {{0, 0.1f, 1, 0.8f}, 2}}), QZRGBCurveFilterRender},
        {writer.add(VFT_ID_LUT_CUBE, LutData{SharedRef<LutTable>::to(cube), 0.5f}), QZLut3DFilterRender},
    };
    const Picture picture = colorSweep(64, 48);
    const GeneralSource source = sourceOf(picture);

    ColorChain chain;
    GLuint input = source.texture;
    const FrameBufferNode* last = nullptr;
    for (const auto& [node, render] : filters) {
        // Chain and separate passes must take the filters in the same order, as they do not
        // commute. Each pass reads what the one before it drew.
        ASSERT_EQ(chain.append(ctx, list(), node.kind), kOk) << node.kind;
        last = &newTarget(64, 48);
        ASSERT_EQ(render(ctx, input, 64, 48, list(), *last), kOk) << node.kind;
        input = last->texture;
    }
    const Picture separate = read(*last);
    // The filters must change the picture clearly, or the next check would also pass if both ways
    // did nothing. The 2 levels allowed there leave room for rounding, since each separate pass
    // stores its result in a texture again.
    EXPECT_GT(distance(separate, picture), 40);
    EXPECT_LE(distance(draw({.source = source, .colors = &chain}), separate), 2);
}

TEST_F(GeneralProgramTest, ALutThatIsGoneIsSkipped) {
    auto cube = std::make_shared<const LutTable>(*parseCubeLut("LUT_3D_SIZE 2"));
    writer.add(VFT_ID_LUT_CUBE, LutData{SharedRef<LutTable>::to(cube), 1});
    // This drops the last owner of the table while the node still refers to it. Appending has to
    // notice that and return 0 instead of an error.
    cube.reset();
    EXPECT_EQ(ColorChain().append(ctx, list(), VFT_ID_LUT_CUBE), 0);
}

}  // namespace
}  // namespace tervyn::test
