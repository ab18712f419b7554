/*
 * Draws one quad with the distance field programs and checks colours at chosen pixels. The ramp
 * texture makes the distance at column x about (x + 0.5) / 96, so a threshold in the shader shows
 * up as a vertical edge that can be worked out by hand. A test calls `use` to build a program,
 * then `set` for its uniforms, then `draw`; `use` replaces the program, so uniforms set earlier
 * are lost.
 */
#include "render/gl/sdf_programs.h"

#include "tests/render/gl/canvas_fixture.h"

namespace tervyn::test {
namespace {

using Effect = SDFEffectQuadShaderProgram;

constexpr Color4F kRedF{1, 0, 0, 1};
constexpr Color4F kGreenF{0, 1, 0, 1};
constexpr Color4F kBlueF{0, 0, 1, 1};
constexpr Color4F kYellowF{1, 1, 0, 1};

// One glyph over the whole canvas, whose distance is the fraction of the width.
class SdfPrograms : public CanvasTest {
protected:
    // The text begins at a distance of 1 - scale. The default of 0.5 puts its edge at column 48.
    void use(QuadProgramKind kind, uint32_t flags) {
        program_ = createQuadProgram(kind, flags);
        ASSERT_TRUE(program_->compileAndLink());
        set("scale", 0.5f);
    }

    template <typename T>
    void set(const std::string& name, T value) {
        EXPECT_TRUE(program_->setUniform(name, value)) << name;
    }

    // A karaoke progress of -1 leaves that axis out of use.
    Picture draw(const Texture2D* overlay = nullptr, Vec2 karaoke = {-1, -1}) {
        V3F_C4B_T2F_Quad quad;
        const Vec2 corners[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
        for (size_t i = 0; i < quad.size(); ++i) {
            const Vec2 at = corners[i];
            quad[i] = {{at.x * kWidth, at.y * kHeight}, {255, 255, 255, 255}, at, {0, 0, 1, 1}, karaoke};
        }
        clearCanvas();
        program_->setDrawData(kBlendStraightOver, &quad, kQuadIndices.data(), 1, projection_);
        // The ramp is a temporary that lives until this statement ends, which is long enough
        // because the drawing happens inside the call.
        EXPECT_TRUE(program_->processInputs({distanceRamp().get(), overlay}));
        return picture();
    }

    std::unique_ptr<QuadShaderProgramBase<V3F_C4B_T2F_Quad>> program_;
};

TEST_F(SdfPrograms, TheOutlineSurroundsTheText) {
    use(QuadProgramKind::SdfOutline, 0);
    set("textColor", kRedF);
    set("outlineColor", kBlueF);
    set("outlineWidth", 0.5f);
    const Picture drawn = draw();
    // The outline starts at a distance of 0.25, column 24, and gives way to the text at 0.5,
    // column 48. The samples lie a little to either side of both edges.
    EXPECT_EQ(drawn.at(22, 5), kClear);
    EXPECT_EQ(drawn.at(25, 5), kBlue);
    EXPECT_EQ(drawn.at(46, 5), kBlue);
    EXPECT_EQ(drawn.at(49, 5), kRed);
}

TEST_F(SdfPrograms, TheShadowIsMovedAndSoft) {
    use(QuadProgramKind::SdfShadow, 0);
    set("shadowColor", kGreenF);
    set("shadowOffset", Vec2{0, kHeight / 4.0f});
    set("shadowSmooth", 0.25f);
    const Picture drawn = draw();
    // An offset of a quarter of the height moves the shadow by 16 rows, so row 15 is empty and row
    // 16 is the first one filled.
    EXPECT_EQ(drawn.at(90, 15), kClear);
    EXPECT_EQ(drawn.at(90, 16), kGreen);
    // Column 36 has a distance of 0.38, outside the edge at 0.5, so its faint colour comes from
    // the smoothing.
    EXPECT_THAT(drawn.at(36, 30), IsColor({0, 45, 0, 45}, 4));
}

TEST_F(SdfPrograms, KaraokeRevealsAlongEitherAxis) {
    use(QuadProgramKind::Sdf, 0);
    set("textColor", kRedF);
    set("kokEnabled", 1);
    set("kokPadFactor", 0.25f);
    const auto inked = [&](Vec2 progress) {
        return draw(nullptr, progress).boundsWhere([](Rgba pixel) { return pixel.a > 127; });
    };
    // Progress 0.9 ends at column 65, not at 0.9 * 96 = 86, because the pad factor keeps a margin
    // out of the range. The left end, 48, is the edge of the text. Full progress still reveals
    // everything.
    EXPECT_EQ(inked({0.9f, -1}), (Box{48, 0, 65, kHeight}));
    EXPECT_EQ(inked({-1, 0.5f}), (Box{48, 0, kWidth, 30}));
    EXPECT_EQ(inked({1, -1}), (Box{48, 0, kWidth, kHeight}));
    EXPECT_TRUE(inked({0, -1}).empty());
}

TEST_F(SdfPrograms, TheOverlayCoversTheText) {
    use(QuadProgramKind::Sdf, SDFQuadShaderProgram::kOverlayTexture);
    set("textColor", kBlueF);
    set("diffTexAlpha", 0.5f);
    set("diffTexScale", Vec2{0.25f, 1});
    const Picture drawn = draw(textureOf(Picture::quadrants(32, 32)).get());
    // Column 80 is 0.83 of the width, and the scale of 0.25 turns that into 0.21, the left half of
    // the overlay. Its red there is mixed half and half with the blue text. At row 60 the overlay
    // is blue too, so the mix stays blue.
    EXPECT_THAT(drawn.at(80, 5), IsColor({128, 0, 128}));
    EXPECT_THAT(drawn.at(80, 60), IsColor(kBlue));
}

TEST_F(SdfPrograms, EffectOutlinesNestAndTakeTheOverlayByLevel) {
    use(QuadProgramKind::SdfEffect,
        Effect::outlineFlags(1) | Effect::outlineFlags(2) | Effect::outlineFlags(3) | Effect::overlayFlag(2));
    set("scale", 0.25f);
    set("diffTexAlpha", 1.0f);
    set("diffTexScale", Vec2{1, 1});
    set("textColor1", kRedF);
    int number = 0;
    for (const Color4F& color : {kGreenF, kBlueF, kYellowF}) {
        const std::string outline = "outline" + std::to_string(++number);
        set(outline + "Color1", color);
        set(outline + "Width", 0.2f * number);
    }
    // The overlay is half transparent blue, premultiplied. It turns the red text into (127, 0,
    // 128) and the green first outline into (0, 127, 128), but leaves the yellow third one alone.
    // On the blue second outline it would not show.
    const Picture drawn = draw(textureOf({1, 1, {0, 0, 128, 128}}).get());
    EXPECT_THAT(drawn.at(80, 5), IsColor({127, 0, 128}));
    EXPECT_THAT(drawn.at(62, 5), IsColor({0, 127, 128}));
    EXPECT_EQ(drawn.at(43, 5), kBlue);
    EXPECT_EQ(drawn.at(24, 5), kYellow);
    EXPECT_EQ(drawn.at(10, 5), kClear);
}

TEST_F(SdfPrograms, EveryEffectLayerTakesBandsAndGradients) {
    constexpr uint32_t kThree = Effect::kColor2 | Effect::kColor3;
    const struct {
        uint32_t flags;
        // The third colour counts only together with the second, so `kColor3` alone stays red.
        // With a gradient the top is caught on its way from red to the yellow set between colours
        // 1 and 2.
        Rgba top, middle, bottom;
    } cases[] = {{Effect::kColor3, kRed, kRed, kRed},
                 {Effect::kColor2, kRed, kGreen, kGreen},
                 {kThree, kRed, kGreen, kBlue},
                 {Effect::kColor2 | Effect::kGradient, {255, 96, 0}, kGreen, kGreen},
                 {kThree | Effect::kGradient, {255, 96, 0}, {11, 255, 0}, {96, 96, 159}}};
    for (int layer = 0; layer <= 3; ++layer) {
        const std::string outline = "outline" + std::to_string(layer);
        const std::string color = layer ? outline + "Color" : "textColor";
        for (const auto& expected : cases) {
            SCOPED_TRACE(testing::Message() << "layer " << layer << ", flags " << expected.flags);
            uint32_t flags = layer ? Effect::outlineFlags(layer, expected.flags) : expected.flags;
            // The outlines inside the tested one are switched on too, but their widths are never
            // set and stay at GL's initial 0.
            for (int inner = 1; inner < layer; ++inner) flags |= Effect::outlineFlags(inner);
            use(QuadProgramKind::SdfEffect, flags);
            set("scale", layer ? 0.0f : 0.9f);
            const std::pair<std::string, Color4F> uniforms[] = {
                {color + "1", kRedF},
                {color + "1to2", kYellowF},
                {color + "2", kGreenF},
                {color + "2to3", kYellowF},
                {color + "3", kBlueF},
                {layer ? outline + "AngleVec" : "angleVec", {0, 1, 1, 0}},
                {layer ? outline + "ColorFactor" : "colorFactor", {0, 0.5f, 1, 0}},
                {layer ? outline + "CtlFactor" : "ctlFactor", {0.25f, 0.75f, 0, 0}}};
            // Results go unchecked, because the flags decide which of these uniforms a program
            // has.
            for (const auto& [name, value] : uniforms) program_->setUniform(name, value);
            program_->setUniform(outline + "Width", 0.9f);

            const Picture drawn = draw();
            EXPECT_THAT(drawn.at(50, 13), IsColor(expected.top, 8));
            EXPECT_THAT(drawn.at(50, 32), IsColor(expected.middle, 8));
            EXPECT_THAT(drawn.at(50, 50), IsColor(expected.bottom, 8));
        }
    }
}

}  // namespace
}  // namespace tervyn::test
