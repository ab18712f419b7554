/*
 * Checks how effect shaders become GL programs: their texts are adapted, compiled and linked, then
 * kept in a cache that the filter list looks up by file path. The fixture's writer appends nodes
 * to one list, so a lookup that starts at a node can also see those added after it. Text tests
 * need no GL context, while the others draw or count cached programs through the fixture's
 * context. The last test covers copying and removing the nodes themselves.
 */
#include "effects/filter_program.h"

#include "effects/filter_nodes.h"
#include "effects/programs/program_cache.h"
#include "effects/programs/shader_text.h"
#include "tervyn_base/error_code.h"
#include "tests/effects/render_fixture.h"
#include "tests/support/files.h"

namespace tervyn::test {
namespace {

using testing::HasSubstr;

class FilterProgramTest : public FilterRenderTest {
protected:
    // The size includes the closing zero, so the stored bytes can be read back as a C string.
    FilterNode& addPath(VideoFilterType kind, const std::string& path) {
        return writer.addBytes(kind, path.c_str(), path.size() + 1);
    }
    size_t programCount() { return ctx.state<FilterProgramCache>().count(); }
};

// Dividing by 255 makes the red byte that is read back equal to LEVEL. Without the macro the text
// does not compile.
constexpr std::string_view kMacroShader = "void main() { gl_FragColor = vec4(float(LEVEL) / 255.0); }";

TEST(ShaderText, DefinesAndPrecisionGoAfterTheDirectivesThatMustComeFirst) {
    const std::pair<const char*, const char*> cases[] = {
        {"void main(){}", "#define A 1\n#define B 2\nprecision highp float;\nvoid main(){}"},
        {"precision mediump float;", "#define A 1\n#define B 2\nprecision mediump float;"},
        {"// x\n#version 300 es\nout", "// x\n#version 300 es\n#define A 1\n#define B 2\nout"},
        {"#version 100\r\n#extension E : enable\nvoid",
         "#version 100\r\n#define A 1\n#define B 2\n#extension E : enable\nprecision highp float;\nvoid"},
    };
    for (const auto& [given, expected] : cases) {
        FilterProgram program(VFT_ID_SPECIAL_EFFECT);
        program.fragment.text = given;
        program.macros = {{"A", 1}, {"B", 2}};
        // #version has to stay the first directive, so the defines go right behind it. #extension
        // must come before other statements, so the precision line follows it. A text with its own
        // precision gets no second one, and neither does the 300 es text.
        EXPECT_EQ(fragmentTextOf(program), expected);
    }
}

TEST(ShaderText, VertexTextsAreBroughtToOurQuadAndOrientation) {
    FilterProgram program(VFT_ID_SPECIAL_EFFECT);
    program.vertex.text =
        "precision highp float;attribute vec4 inputTextureCoordinate;v_TexturePosition.y = 1.0 - v_TexturePosition.y;";
    // The quad supplies two texture coordinates, so vec4 becomes vec2. The precision line and the
    // statement that turns the picture upside down are taken out.
    EXPECT_EQ(vertexTextOf(program), "attribute vec2 inputTextureCoordinate;");

    // Assigning the whole member also drops the text set above, so the path is all that is left to
    // read from. A special effect takes the file as it is, while an animation gets another text in
    // its place.
    program.vertex = {.path = scratchFile("General.vsh", "anything")};
    EXPECT_EQ(vertexTextOf(program), "anything");
    program.kind = VFT_ID_ANIMATION;
    EXPECT_THAT(*vertexTextOf(program), HasSubstr("matViewProjection"));
}

TEST_F(FilterProgramTest, BrokenShaderFilesFailWithTheirCodes) {
    const std::pair<std::string, int32_t> cases[] = {
        {"", errorCodeAt(3620, ErrorKind::Invalid)},
        {"void main() {}" + std::string(81920, ' '), errorCodeAt(3620, ErrorKind::Invalid)},
        {"not a shader", -3799},
        {"varying vec3 unfed; void main() { gl_FragColor = vec4(unfed, 1.0); }", -3835},
    };
    for (const auto& [text, code] : cases) {
        FilterProgram program(VFT_ID_TRANSITION_IN);
        program.fragment.path = scratchFile("broken.frag", text);
        // An empty file and one beyond the size limit fail before compiling, although the long one
        // is a valid shader plus spaces. The third text fails to compile. The last compiles but
        // does not link, because no vertex shader writes its varying.
        EXPECT_EQ(QZBuildFilterProgram(program), code);
        EXPECT_FALSE(program.program);
    }
}

TEST_F(FilterProgramTest, ADirtyProgramIsBuiltAgainWithItsNewMacros) {
    FilterProgram program(VFT_ID_ANIMATION);
    program.fragment.path = scratchFile("level.frag", kMacroShader);
    EXPECT_LT(program.use(), 0) << "LEVEL is not defined yet";

    for (int level : {40, 200}) {
        program.macros = {{"LEVEL", level}};
        // New macros alone change nothing in a built program; the flag makes the next use() build
        // it again.
        program.dirty = true;
        ASSERT_EQ(program.use(), kOk);
        // Linking sets uniforms back to zero, so the matrix has to be set after each rebuild.
        program.setMatrix("matViewProjection", kPassProjection);
        const FrameBufferNode& target = newTarget(2, 2);
        ctx.quad.draw();
        EXPECT_EQ(read(target).at(0, 0).r, level);
    }
}

TEST_F(FilterProgramTest, EffectsAreKeptByPathAndAdjustmentNodesAreSkipped) {
    const std::string shader = "void main() { gl_FragColor = vec4(1.0); }";
    const std::string path = scratchFile("First.frag", shader);
    const FilterNode& brightness = writer.addNumber(VFT_ID_BRIGHT, 5);
    // The list holds nothing but the brightness node here, so there is no effect to find. Once
    // effects follow it, the same node leads to the first of them.
    EXPECT_EQ(QZUseFilterProgram(ctx, &brightness, VFT_ID_GENERAL), errorCodeAt(3933, ErrorKind::Invalid));

    const FilterNode& first = addPath(VFT_ID_TRANSITION_IN, path);
    const FilterNode& second = addPath(VFT_ID_TRANSITION_IN, scratchFile("second.frag", shader));
    const FilterNode& firstAgain = addPath(VFT_ID_TRANSITION_IN, path);
    // Another file on this file system.
    const FilterNode& caseTwin = addPath(VFT_ID_TRANSITION_IN, scratchFile("first.frag", shader));
    // Finding does not build: until the first use the answer is null.
    EXPECT_EQ(QZFindFilterProgram(ctx, &first, VFT_ID_GENERAL), nullptr);
    const FilterProgram* program = useFilterProgram(ctx, brightness).program;
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->effectKey, path);
    EXPECT_NE(useFilterProgram(ctx, second).program, program);
    EXPECT_EQ(useFilterProgram(ctx, firstAgain).program, program);
    EXPECT_NE(useFilterProgram(ctx, caseTwin).program, program);
    // Four nodes give three programs, since two of them share a path. The failed call below must
    // not leave an entry behind.
    EXPECT_EQ(programCount(), 3u);

    EXPECT_EQ(QZUseFilterProgram(ctx, nullptr, VFT_ID_ZOOM), errorCodeAt(4885, ErrorKind::Invalid));
    EXPECT_EQ(programCount(), 3u);
}

TEST_F(FilterProgramTest, AnimationsThatNoFrameUsesAreTrimmedOnceThereAreTen) {
    std::vector<const FilterNode*> nodes;
    const auto addAnimation = [&] {
        nodes.push_back(&addPath(VFT_ID_ANIMATION, scratchFile(std::to_string(nodes.size()) + ".json", "{}")));
        ASSERT_TRUE(useFilterProgram(ctx, *nodes.back()));
    };
    const auto drawTwoFramesWithTheFirst = [&] {
        // Between the first trim and the second, just the first animation is used, so the others
        // have gone a whole frame without use.
        for (int frame = 0; frame < 2; ++frame) {
            ASSERT_TRUE(useFilterProgram(ctx, *nodes.front()));
            trimAnimationPrograms(ctx);
        }
    };
    while (nodes.size() < 9) addAnimation();
    drawTwoFramesWithTheFirst();
    // Nine idle animations stay. The tenth makes trimming start, and then the one in use is all
    // that remains.
    EXPECT_EQ(programCount(), 9u);
    addAnimation();
    drawTwoFramesWithTheFirst();
    EXPECT_EQ(programCount(), 1u);
    EXPECT_NE(QZFindFilterProgram(ctx, nodes.front(), VFT_ID_GENERAL), nullptr);
}

TEST(FilterNodes, ACopyIsDeepAndRemovalTakesEveryNodeOfAKind) {
    FilterList original;
    FilterListWriter writer(original);
    writer.addNumber(VFT_ID_MOSAIC, 1);
    writer.addNumber(VFT_ID_BRIGHT, -5).startTime = 2;
    writer.add(VFT_ID_MOSAIC);
    FilterList copy(QZCopyFilterList(original.get()));
    original.reset();

    // The first node is itself removed, so the list's head changes. Ownership is released to the
    // call and taken back with the head it returns; keeping the old pointer would leave it
    // dangling.
    copy.reset(QZRemoveFilterNodes(copy.release(), VFT_ID_MOSAIC));
    ASSERT_TRUE(copy);
    EXPECT_EQ(nodeText(*copy), "-5");
    EXPECT_EQ(copy->startTime, 2);
    EXPECT_EQ(copy->next, nullptr);
}

}  // namespace
}  // namespace tervyn::test
