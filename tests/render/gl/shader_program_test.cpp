/*
 * Checks the general shader program: placing and turning a source, binding inputs, setting
 * uniforms by type, reporting errors and being compiled again. Programs draw into the fixture's
 * canvas, either named as the target of `process` or left bound for `processInput`. Expected
 * colours are worked out from small shaders, and error messages are read from a captured log.
 */
#include "render/base/value.h"
#include "render/gl/general_programs.h"
#include "tests/render/gl/canvas_fixture.h"
#include "tests/support/render_log.h"

namespace tervyn::test {
namespace {

class ShaderProgramTest : public CanvasTest {
protected:
    // Uniforms are set only after linking, since their locations do not exist before.
    Picture drawPlaced(int rotation, const TargetParams& target) {
        const auto program = CreateAlphaTextureProgram();
        EXPECT_TRUE(program->compileAndLink());
        program->setUniform("u_PMatrix", projection_);
        program->setUniform("alpha", 1.0f);
        program->setSourceRect({0, 0, 1, 1}, rotation);
        program->setTargetTransform(target);
        EXPECT_TRUE(program->process({textureOf(Picture::quadrants(32, 32)).get()}, &canvas_));
        return picture();
    }
};

TEST_F(ShaderProgramTest, TurnsAndFlipsTheSource) {
    const Rect all{0, 0, kWidth, kHeight};
    // Without a flip the source's first row ends up in the last rows of the picture, so the
    // quadrants appear upside down; `flipY` cancels this.
    EXPECT_THAT(drawPlaced(0, {all}), HasQuadrants(kBlue, kYellow, kRed, kGreen));
    // A negative rotation is drawn like 0, while 450 wraps round to 90.
    EXPECT_THAT(drawPlaced(-90, {all}), HasQuadrants(kBlue, kYellow, kRed, kGreen));
    EXPECT_THAT(drawPlaced(450, {all}), HasQuadrants(kRed, kBlue, kGreen, kYellow));
    EXPECT_THAT(drawPlaced(180, {all}), HasQuadrants(kGreen, kRed, kYellow, kBlue));
    EXPECT_THAT(drawPlaced(270, {all}), HasQuadrants(kYellow, kGreen, kBlue, kRed));
    EXPECT_THAT(drawPlaced(0, {.rect = all, .flipY = true}), HasQuadrants());
    EXPECT_THAT(drawPlaced(0, {.rect = all, .flipX = true}), HasQuadrants(kYellow, kBlue, kGreen, kRed));
}

TEST_F(ShaderProgramTest, PlacesTheTargetAboutAPivotInPixels) {
    const Picture drawn =
        drawPlaced(0, {.rect = {10, 30, 20, 8}, .matrix = Matrix3::scaling(2, 1), .angle = 90, .pivot = {4, 0}});
    // The pivot lies 4 pixels into the rectangle, at (14, 30). The turn about it gives columns 14
    // to 22 and rows 14 to 34. The matrix comes after the turn and works from the canvas origin,
    // so it doubles the columns to 28 and 44.
    EXPECT_EQ(drawn.boundsWhere([](Rgba pixel) { return pixel.a > 0; }), (Box{28, 14, 44, 34}));
    EXPECT_EQ(drawn.at(29, 32), kBlue);
    EXPECT_EQ(drawn.at(42, 15), kGreen);
}

TEST_F(ShaderProgramTest, SkipsNullInputsAndSparesTheCallersVertexArray) {
    ShaderProgram program(
        "precision mediump float; uniform sampler2D tex_sampler_0, tex_sampler_1; void main() { gl_FragColor ="
        "texture2D(tex_sampler_0, vec2(0)) + WEIGHT * texture2D(tex_sampler_1, vec2(0)); }");
    // The prefix becomes part of the source, so it must be set before compiling; without it
    // `WEIGHT` is undefined.
    program.setDefinePrefix("#define WEIGHT 0.5\n");
    ASSERT_TRUE(program.compileAndLink());
    const auto vertexArray = GlVertexArray::create();
    glBindVertexArray(vertexArray.id());

    // The null input takes no sampler number: blue, the third input, becomes `tex_sampler_1`. Red
    // plus half of blue gives (255, 0, 128).
    EXPECT_TRUE(program.process({textureOf({1, 1, kRed}).get(), nullptr, textureOf({1, 1, kBlue}).get()}, &canvas_));
    EXPECT_EQ(picture().count({255, 0, 128}), kWidth * kHeight);
    EXPECT_EQ(queryGlInteger(GL_VERTEX_ARRAY_BINDING), static_cast<GLint>(vertexArray.id()));
}

TEST_F(ShaderProgramTest, SetsUniformsByTheirType) {
    ShaderProgram program(
        "precision highp float; uniform vec2 pairs[2]; uniform int counts[2]; uniform float alpha; void main() {"
        "gl_FragColor = vec4(pairs[0].y, pairs[1].x, float(counts[1]) / 255.0, alpha); }");
    ASSERT_TRUE(program.compileAndLink());
    const auto drawn = [&] { return program.process({}, &canvas_) ? picture().at(0, 0) : kClear; };

    program.setUniformsFromStrings(
        {{"pairs", Value(ValueVector{Value(Value::Float2{0, 1}), Value(Value::Float2{0.2f, 0})})},
         {"counts", Value(ValueVector{Value(1), Value("77")})},
         {"alpha", Value(0.4f)},
         {"absent", Value(1)}});
    // The channels are 1.0, 0.2 * 255 = 51, the 77 parsed from a string, and 0.4 * 255 = 102. The
    // name "absent" is passed over without harm to the others.
    EXPECT_EQ(drawn(), (Rgba{255, 51, 77, 102}));

    const RenderLogCapture log;
    // One pair for an array of two is accepted and the rest is filled with zeros, which is why
    // green drops from 51 to 0 below.
    EXPECT_TRUE(program.setUniform("pairs", Vec2{0, 0.6f}));
    EXPECT_FALSE(program.setUniform("pairs", Vec3{1, 1, 1}));
    EXPECT_FALSE(program.setUniformInts(program.uniformLocation("counts"), std::array{5}));
    program.setUniformsFromStrings({{"alpha", Value("1")}});
    // Red is 0.6 * 255 = 153. The refused calls leave `counts` and `alpha` at their earlier
    // values, 77 and 102.
    EXPECT_EQ(drawn(), (Rgba{153, 0, 77, 102}));
    EXPECT_TRUE(log.contains("Value must be multiple of 2, but 3 elements were passed!"));
    EXPECT_TRUE(log.contains("Expected value length 2 (2 components), but received length of 1 (1 components)!"));
    EXPECT_TRUE(log.contains("Set \"alpha\" value failed"));
}

TEST_F(ShaderProgramTest, ReportsBrokenShadersAndInputs) {
    const RenderLogCapture log;
    ShaderProgram unparsable("void main() { nonsense }");
    EXPECT_FALSE(unparsable.compileAndLink());
    EXPECT_FALSE(unparsable.processInputs({}));
    // This one compiles, but fails to link because the vertex shader does not write the varying.
    EXPECT_FALSE(ShaderProgram("varying lowp vec4 unfed; void main() { gl_FragColor = unfed; }").compileAndLink());
    // Nothing was uploaded or focused, so this texture has no GL id yet.
    const Texture2D empty(2, 2);
    EXPECT_FALSE(QZCreateCopyProgram()->processInput(&empty));
    for (const char* line : {"Shader frag compilation failed!", "Shader not ready!",
                             "Program Linker Error:", "invalid texture id at input: 0!"}) {
        EXPECT_TRUE(log.contains(line)) << line;
    }
}

TEST_F(ShaderProgramTest, CompilesAgainOnlyAfterARelease) {
    const auto program = QZCreateCopyProgram();
    // The factory hands the program out already linked, and a second build is refused until the
    // release.
    EXPECT_FALSE(program->compileAndLink());
    program->releaseProgram();
    EXPECT_EQ(program->uniformLocation("tex_sampler_0"), -1);
    ASSERT_TRUE(program->compileAndLink());
    EXPECT_TRUE(program->processInput(textureOf(Picture::quadrants(8, 8)).get()));
    EXPECT_THAT(picture(), HasQuadrants());
}

TEST_F(ShaderProgramTest, TheShadowPassBlursTheDistanceIntoAlpha) {
    ShadowPreProcess program;
    ASSERT_TRUE(program.compileAndLink());
    program.setUniform("width", 0.5f);
    program.setUniform("blur", Vec2{8.0f / kWidth, 0});
    program.processInput(textureOf(Picture(kWidth, kHeight, kBlack).fill({40, 0, kWidth, kHeight}, {100, 0, 0})).get());

    const Picture drawn = picture();
    // Red is the distance divided by the width, 100 / 0.5 = 200, and is not blurred. Alpha is the
    // same value blurred over 8 pixels to either side of x: at 30 the reach ends at 38, short of
    // the step at 40, and at 34 it just crosses it and gets a fifth, 40.
    const struct { int x, red, alpha; } cases[] = {{30, 0, 0}, {34, 0, 40}, {42, 200, 120}, {60, 200, 200}};
    for (const auto [x, red, alpha] : cases) {
        EXPECT_NEAR(drawn.at(x, 9).r, red, 1) << x;
        EXPECT_NEAR(drawn.at(x, 9).a, alpha, 1) << x;
    }
}

}  // namespace
}  // namespace tervyn::test
