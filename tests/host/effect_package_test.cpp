/*
 * Writes small effect and transition packages to scratch folders, applies them and compares
 * snapshots with the colours that their shaders must give. Many shaders paint a different input
 * into each quadrant, so one comparison checks several at once. EffectPackage applies packages to
 * a still of four colours, TransitionPackage to a cut from a video into white, and each test gets
 * a fresh project. A package has to be whole on disk, images included, before it is first drawn;
 * what was read by then is kept.
 */
#include <filesystem>
#include <map>

#include "tests/support/clips.h"
#include "tests/support/package.h"
#include "tests/support/test_project.h"

namespace tervyn::test {
namespace {

// The second argument is the expression for a pixel, in which picture is the input's colour. Red,
// green, blue and yellow quadrants become blue, green, red and cyan.
const std::string kSwapRedAndBlue = fragmentShader("", "picture.bgra");
const std::string kMirror = fragmentShader("", "texture2D(inputImageTexture, vec2(1.0 - uv.x, uv.y))");
constexpr Rgba kCyan{0, 255, 255};

// Saves a picture beside a package's configuration.
void addImage(const std::string& config, const std::string& name, const Picture& picture) {
    const std::filesystem::path path = std::filesystem::path(config).parent_path() / name;
    std::filesystem::create_directories(path.parent_path());
    picture.save(path);
}

// The four colours for four seconds.
class EffectPackage : public testing::Test {
protected:
    // A start and end of 0 leave the effect on for the whole media; a second call replaces the
    // first effect.
    void apply(const std::string& path) { ASSERT_OK(QZSetMediaSpecialEffect(media, path.c_str(), 0, 0)); }
    Rgba colorAt(double time) { return project.snapshot(time).atFraction(0.25, 0.25); }

    TestProject project;
    QZMedia* media = project.add(Picture::quadrants(project.width, project.height), 0, 4).media;
};

TEST_F(EffectPackage, IsNamedByItsConfigurationFolderOrShader) {
    // The key is in capitals, and the raw string gives JSON an escaped backslash, so the path read
    // is glsl\a.frag. Both must work like fragShader and glsl/a.frag.
    const std::filesystem::path config =
        writePackage(R"({"FRAGSHADER": "glsl\\a.frag"})", {{"glsl/a.frag", kSwapRedAndBlue}});
    for (const std::filesystem::path& path : {config, config.parent_path(), config.parent_path() / "glsl/a.frag"}) {
        apply(path);
        EXPECT_THAT(project.snapshot(), HasQuadrants(kBlue, kGreen, kRed, kCyan)) << path;
    }
}

TEST_F(EffectPackage, PassesRunInTheOrderOfTheirInputs) {
    // The passes are listed in reverse, so list order would run join before its inputs, and Mirror
    // must match mirror despite the capital.
    apply(writePackage(
        R"({"effect": [
            {"name": "join", "fragShader": "join.frag", "inputEffect": ["swap", "Mirror"],
             "textureParams": [{"paramName": "from"}, {"paramName": "second", "inputEffectIndex": 1},
                               {"paramName": "first", "inputEffectIndex": 0}]},
            {"name": "mirror", "fragShader": "mirror.frag", "inputEffect": ["swap"]},
            {"name": "swap", "fragShader": "swap.frag"}]})",
        {{"swap.frag", kSwapRedAndBlue},
         {"mirror.frag", kMirror},
         {"join.frag", fragmentShader("uniform sampler2D from, first, second;",
                                      "uv.y > 0.5 ? texture2D(from, uv) : uv.x < 0.5 ? texture2D(first, uv)"
                                      ": vec4(0.5 * texture2D(second, uv).rgb, 1.0)")}}));
    // Upper left is swap's blue. Upper right is half of mirror's blue, as mirror exchanges the
    // sides of what swap drew. The lower half is the plain picture, since from is the effect's own
    // input and not a pass.
    EXPECT_THAT(project.snapshot(), HasQuadrants(kBlue, {0, 0, 128}, kBlue, kYellow));
}

TEST_F(EffectPackage, ShadersFormChainsItsPassesAndKnowsThePicturesSize) {
    // Both passes have the same name, so their order alone links them: frameBuffer is what the
    // pass before drew, while material 0 is still the plain picture in the second pass.
    apply(writePackage(
        R"({"shaders": [
            {"name": "p", "vertex": "flip.vert", "fragment": "first.frag",
             "uniforms": [{"name": "image", "type": "sampler2D", "source": "material", "index": 0}]},
            {"name": "p", "fragment": "second.frag", "uniforms": [
                {"name": "untouched", "type": "sampler2D", "source": "material", "index": 0},
                {"name": "before", "type": "sampler2D", "source": "frameBuffer"},
                {"name": "baseWidth", "type": "int", "value_func": "w"},
                {"name": "baseHeight", "type": "float", "value_func": "h"},
                {"name": "blue", "type": "float", "value": [0.25]}]}]})",
        {{"flip.vert",
          "attribute vec2 attPosition, attUV; varying vec2 textureCoordinate;"
          "void main() { gl_Position = vec4(attPosition, 0, 1); textureCoordinate = vec2(attUV.x, 1.0 - attUV.y); }"},
         {"first.frag", fragmentShader("uniform sampler2D image;", "texture2D(image, uv)")},
         {"second.frag", fragmentShader("uniform sampler2D untouched, before; uniform int baseWidth;"
                                        "uniform float baseHeight, blue;",
                                        "uv.x < 0.5 ? texture2D(before, uv) : uv.y < 0.5 ? texture2D(untouched, uv)"
                                        ": vec4(float(baseWidth) / 255.0, baseHeight / 255.0, blue, 1.0)")}}));
    // The first pass turns the picture upside down, which puts blue over red on the left. Lower
    // right holds the picture's size, 128 by 72, and 0.25 * 255 = 64.
    EXPECT_THAT(project.snapshot(), HasQuadrants(kBlue, kGreen, kRed, {128, 72, 64}));
}

TEST_F(EffectPackage, UniformsTakeTheTypeThatTheShaderDeclares) {
    // A value takes the package's type first and then the shader's: 51.9 as an int is 51 even in a
    // float uniform. Malformed entries are passed over, and a parameter named like the picture's
    // sampler must not displace the picture.
    apply(writePackage(
        R"({"fragShader": "a.frag", "uniformParams": [
            {"paramName": "whole", "type": "int", "frameArray": [{"time": 0, "value": 51.9}]},
            {"paramName": "count", "type": "float", "frameArray": [{"time": 0, "value": 102}]},
            {"paramName": "pairs", "type": "floatArray", "frameArray": [{"time": 0, "value": [0, 0, 0.2, 0.6, 9, 9, 9]}]},
            {"paramName": "partial", "type": "floatArray", "frameArray": [{"time": 0, "value": [1, 0.4]}]},
            {"paramName": "m", "type": "Matrix4x4", "frameArray": [{"time": 0, "value": [[1], 2]},
                {"time": 0, "value": [[0, 0, 0, 0], [0.2, 0.4, 0.6, 1], [0, 0, 0, 0], [0, 0, 0, 0]]}]},
            {"paramName": "inputImageTexture", "type": "float", "frameArray": [{"time": 0, "value": 999}]},
            {"paramName": 5, "type": "float"}, "text", {"paramName": "x", "type": "float", "frameArray": [{}]}]})",
        {{"a.frag",
          fragmentShader("uniform float whole; uniform int count; uniform vec2 pairs[2]; uniform vec3 partial;"
                         "uniform mat4 m;",
                         "uv.y < 0.5 ? (uv.x < 0.5 ? vec4(whole / 255.0, float(count) / 255.0, picture.r, 1)"
                         ": vec4(pairs[1], 0, 1)) : uv.x < 0.5 ? vec4(partial, 1) : m[1]")}}));
    // The blue of 255 at the upper left shows that the picture is still bound. pairs[1] is the
    // third and fourth number, with the surplus dropped; the missing third part of partial is 0;
    // m[1], a column in GLSL, is the second inner list.
    EXPECT_THAT(project.snapshot(), HasQuadrants({51, 102, 255}, {51, 153, 0}, {255, 102, 0}, {51, 102, 153}));
}

TEST_F(EffectPackage, KeyFramesStepAndRepeatOnTheEffectsClock) {
    // A key's value holds up to and including its own time, so between two keys the later one
    // counts; past the last key the keys start over.
    const std::string config = writePackage(
        R"({"fragShader": "a.frag", "uniformParams": [{"paramName": "level", "type": "float", "frameArray": [
            {"time": 0, "value": 0.2}, {"time": 1, "value": 0.4}, {"time": 2, "value": 0.6}]}]})",
        {{"a.frag", fragmentShader("uniform float level, time, progress;", "vec4(level, time / 5.0, progress, 1)")}});
    // On a media the clock runs to 3, in a layer to the layer's length.
    apply(config);
    // Half of the media is 1.5 on its clock, and 1.5 / 5 * 255 = 77. The next key is the one at 2:
    // 0.6 * 255 = 153.
    EXPECT_THAT(colorAt(2), IsColor({153, 77, 128}));
    ASSERT_OK(QZSetMediaSpecialEffect(media, nullptr, 0, 0));
    ASSERT_TRUE(QZAddSpecialEffect(project, config.c_str(), 0, 0, seconds(4)));
    EXPECT_THAT(colorAt(1), IsColor({102, 51, 64}));
    EXPECT_THAT(colorAt(2), IsColor({153, 102, 128}));
    // 2.5 is 0.5 past the last key, and from there the next key is the one at 1: 0.4 * 255 = 102.
    // The time uniform does not start over.
    EXPECT_THAT(colorAt(2.5), IsColor({102, 128, 159}));
}

TEST_F(EffectPackage, ImageSequencesKeepEachImagesSizeAndLoop) {
    const auto package = [](const std::string& duration) {
        // All three images lie beside the configuration but are named in three ways: from the
        // shader's folder, with a leading slash, and plainly. The tint's white arrives multiplied
        // by its alpha, 51 / 255, so it scales each frame by 0.2.
        const std::string config = writePackage(
            R"({"fragShader": "glsl/a.frag", "duration": )" + duration + R"(, "textureParams": [
                {"paramName": "tint", "source": "../tint.png"}, {"paramName": "frames", "source": ["/0.png", "1.png"]}]})",
            {{"glsl/a.frag", fragmentShader("uniform sampler2D frames, tint;",
                                            "vec4(texture2D(frames, uv).rgb * texture2D(tint, uv).rgb, 1)")}});
        addImage(config, "0.png", Picture(2, 2, kWhite));
        addImage(config, "1.png", Picture::quadrants(64, 40));
        addImage(config, "tint.png", Picture(1, 1, {255, 255, 255, 51}));
        return config;
    };
    // With a duration of 0 the two images share the clock's 3 seconds. At 1.5 of the media's 4 the
    // clock shows 1.125, still the first image; at 2.5 it shows 1.875, the second.
    apply(package("0"));
    EXPECT_THAT(colorAt(1.5), IsColor({51, 51, 51}));
    EXPECT_THAT(project.snapshot(2.5), HasQuadrants({51, 0, 0}, {0, 51, 0}, {0, 0, 51}, {51, 51, 0}));
    // Each image now lasts 0.75: 1.125 falls on the second, and 1.875 is 0.375 into the next
    // round, on the first.
    apply(package("1.5"));
    EXPECT_THAT(colorAt(1.5), IsColor({51, 0, 0}));
    EXPECT_THAT(colorAt(2.5), IsColor({51, 51, 51}));
    // Either image gives a red of 51 here, so the check does not depend on which one so short a
    // duration picks.
    apply(package("1e-300"));
    EXPECT_EQ(colorAt(1.5).r, 51);
}

TEST_F(EffectPackage, EffectsDrawOnlyTheirOwnPassesAndCanBeStacked) {
    // Packages made here share the pass names a and b, so a pass looked up beyond its own package
    // would draw the wrong shader.
    const auto chain = [](const std::string& shader) {
        return writePackage(R"({"effect": [{"name": "a", "fragShader": "copy.frag"},
                                {"name": "b", "fragShader": "b.frag", "inputEffect": ["a"],
                                 "textureParams": [{"paramName": "from"}]}]})",
                            {{"copy.frag", fragmentShader("", "picture")}, {"b.frag", shader}});
    };
    const std::string shift =
        chain(fragmentShader("uniform sampler2D from;", "texture2D(from, fract(uv + vec2(0.25, 0)))"));
    apply(chain(kSwapRedAndBlue));
    // Two shifts by 0.25 add up to half the width and exchange the sides; one alone would not.
    for (int layer = 0; layer < 2; ++layer) ASSERT_TRUE(QZAddSpecialEffect(project, shift.c_str(), 0, 0, seconds(4)));
    for (const double time : {1, 2}) EXPECT_THAT(project.snapshot(time), HasQuadrants(kGreen, kBlue, kCyan, kRed));
}

TEST_F(EffectPackage, ABrokenOrPryingPackageLeavesThePlainPicture) {
    // Both outside files exist and are valid, so a plain picture means that the reference was
    // refused, not that a file was missing.
    const std::string outside = scratchFile("outside.frag", kSwapRedAndBlue);
    Picture(1, 1, kWhite).save(scratchPath("outside.png"));
    const std::string cube = fragmentShader("uniform samplerCube sky;", "picture.bgra + textureCube(sky, vec3(1.0))");
    std::string manySamplers;
    for (int count = 0; count < 2000; ++count) manySamplers += R"({"paramName": "a"},)";
    // Most cases also name the working swap shader, which would show at once as blue at the upper
    // left if it ran.
    for (const std::string& config : std::vector<std::string>{
             R"({"fragShader": "swap.frag")", R"({"fragShader": "broken.frag"})", R"({"fragShader": "cube.frag"})",
             R"({"fragShader": ["swap.frag"], "effect": 3, "uniformParams": {"a": 1}, "script": 4})",
             R"({"effect": []})", R"({"builtIn": "unknown", "fragShader": "swap.frag"})",
             R"({"fragShader": "swap.frag", "inputEffect": ["nobody"]})",
             R"({"effect": [{"fragShader": "swap.frag"}, {"name": "a", "inputEffect": ["b"]},
                            {"name": "b", "inputEffect": ["a"]}]})",
             R"({"fragShader": "../outside.frag"})", R"({"fragShader": ")" + outside + R"("})",
             R"({"fragShader": "swap.frag", "textureParams": [{"paramName": "a", "source": "../outside.png"}]})",
             R"({"fragShader": "swap.frag", "textureParams": [{"paramName": "a", "source": ["../outside.png"]}]})",
             R"({"fragShader": "swap.frag", "textureParams": [)" + manySamplers + "{}]}",
             R"({"fragShader": "swap.frag", "script": "missing.js"})"}) {
        apply(writePackage(
            config,
            {{"swap.frag", kSwapRedAndBlue}, {"broken.frag", "void main() { nonsense }"}, {"cube.frag", cube}}));
        EXPECT_THAT(project.snapshot(), HasQuadrants()) << config.substr(0, 300);
    }
}

TEST_F(EffectPackage, PathsThatDifferOnlyInCaseAreTwoPackages) {
    // Needs a file system that tells case apart, or the second of each pair would overwrite the
    // first.
    const auto package = [](const std::string& folder, const std::string& shader) {
        scratchFile(folder + "/a.frag", shader);
        return scratchFile(folder + "/config.json", R"({"fragShader": "a.frag"})");
    };
    const std::string swap = package("twins/Case", kSwapRedAndBlue);
    const std::string halve = package("twins/case", fragmentShader("", "vec4(picture.rgb * 0.5, 1.0)"));
    const std::string broken = package("twins/BROKEN", "void main() { nonsense }");
    const std::string mirror = package("twins/broken", kMirror);
    project.startPreview();
    // Were packages looked up without regard to case, halve would come out as swap, and mirror
    // would inherit the failure of broken.
    apply(swap);
    ASSERT_THAT(colorAt(1), IsColor(kBlue));
    apply(halve);
    EXPECT_THAT(colorAt(1), IsColor({128, 0, 0}));
    apply(broken);
    ASSERT_THAT(colorAt(1), IsColor(kRed));
    apply(mirror);
    EXPECT_THAT(colorAt(1), IsColor(kGreen));
}

TEST_F(EffectPackage, AMediaEffectRunsFromItsStart) {
    ASSERT_OK(QZSetMediaSpecialEffect(
        media, writePackage(R"({"fragShader": "a.frag"})", {{"a.frag", kSwapRedAndBlue}}).c_str(), seconds(1),
        seconds(3)));
    project.startPreview();
    // The range includes its start but not its end: blue at 1, plain again at 3.
    for (const auto& [time, color] :
         std::map<double, Rgba>{{0.9, kRed}, {1, kBlue}, {2.9, kBlue}, {3, kRed}, {3.1, kRed}}) {
        EXPECT_THAT(colorAt(time), IsColor(color)) << time;
    }
}

TEST_F(EffectPackage, IsReadOnlyOnce) {
    const std::string config = writePackage(R"({"fragShader": "a.frag"})", {{"a.frag", kSwapRedAndBlue}});
    apply(config);
    project.startPreview();
    ASSERT_THAT(colorAt(1), IsColor(kBlue));
    // The snapshot before this makes the package load, so it has to come first. The next one asks
    // for another time, so a new frame is drawn with no files left.
    std::filesystem::remove_all(std::filesystem::path(config).parent_path());
    EXPECT_THAT(colorAt(2), IsColor(kBlue));
}

TEST(ExamplePackages, BloomSpreadsOnlyTheHighlights) {
    TestProject project(256, 200);
    const Rgba dim{60, 40, 20};
    QZMedia* media = project.add(Picture(256, 200, dim).fill({40, 40, 80, 80}, kWhite)).media;
    ASSERT_OK(QZSetMediaSpecialEffect(media, examplePackage("effects/bloom").c_str(), 0, 0));
    const Picture frame = project.snapshot();
    // The white square ends at 80, so both points lie just outside it. The dim colour has a blue
    // of only 20, so more than 60 is light that spilled over.
    EXPECT_GT(frame.at(82, 60).b, 60);
    EXPECT_GT(frame.at(60, 82).b, 60);
    EXPECT_THAT(frame.at(200, 150), IsColor(dim));
}

// The four colours, as a video, run into white between 1.5 s and 2.5 s.
class TransitionPackage : public testing::Test {
protected:
    // Runs after the members are initialised, so the video already stands at 0 to 2 and white
    // follows it. The cut at 2 is the middle of the transition, whose progress is therefore the
    // time less 1.5.
    TransitionPackage() { project.add(kWhite, 2, 4); }

    void apply(const std::string& path) { ASSERT_OK(QZSetSceneTransition(project, scene, path.c_str(), seconds(1))); }

    static constexpr int kVideoTolerance = 6;
    TestProject project{128, 72, 20};
    QZScene* scene = project.add(makeClip("colours.mp4", {Picture::quadrants(128, 72)}, 2, 20), 0, 2).scene;
};

TEST_F(TransitionPackage, OnePassGetsBothPicturesItsImagesAndItsKeyFrames) {
    const std::string config = writePackage(
        R"({"fragShader": "a.frag", "textureParams": [{"paramName": "to"}, {"paramName": "from"},
            {"paramName": "frames", "source": ["0.png", "1.png"]}], "uniformParams": [{"paramName": "level",
            "type": "float", "frameArray": [{"time": 1, "value": 0.2}, {"time": 3, "value": 0.6}]}]})",
        {{"a.frag",
          fragmentShader("uniform sampler2D from, to, frames; uniform float level, progress;"
                         "uniform vec2 resolution;",
                         "uv.y < 0.5 ? (uv.x < 0.5 ? texture2D(from, uv) : texture2D(to, uv))"
                         ": uv.x < 0.5 ? texture2D(frames, uv) : vec4(level, progress, resolution.y / 255.0, 1)")}});
    addImage(config, "0.png", Picture(2, 2, kGreen));
    addImage(config, "1.png", Picture::quadrants(90, 50));
    apply(config);
    // A progress of 0.25 is 64, and 0.75 on a clock that runs to 3, so the next key is the one at
    // 1: 0.2 * 255 = 51. At 2.25 the clock shows 2.25, which gives the key at 3 and the second
    // image.
    EXPECT_THAT(project.snapshot(1.75), HasQuadrants(kRed, kWhite, kGreen, {51, 64, 72}, kVideoTolerance));
    EXPECT_THAT(project.snapshot(2.25), HasQuadrants(kRed, kWhite, kBlue, {153, 191, 72}, kVideoTolerance));
}

TEST_F(TransitionPackage, EveryFormMixesTheTwoScenes) {
    const auto mixer = [](const std::string& declarations, const std::string& a, const std::string& b,
                          const std::string& weight) {
        return fragmentShader(declarations, "mix(texture2D(" + a + ", uv), texture2D(" + b + ", uv), " + weight + ")");
    };
    const std::string named = mixer("uniform sampler2D a, b; uniform float progress;", "a", "b", "progress");
    // Four forms of one mix: a list of shaders, a graph with a pass for each scene, a bare shader
    // with other uniform names, and an example folder. In the first, index 0 is the scene that
    // ends and 1 the one that starts, whatever the order of the uniforms.
    for (const std::string& path :
         {writePackage(R"({"shaders": [{"fragment": "a.frag", "uniforms": [
                              {"name": "b", "type": "sampler2D", "source": "material", "index": 1},
                              {"name": "a", "type": "sampler2D", "source": "material", "index": 0}]}]})",
                       {{"a.frag", named}}),
          writePackage(
              R"({"effect": [{"name": "out", "fragShader": "from.frag"}, {"name": "in", "fragShader": "to.frag"},
                              {"fragShader": "a.frag", "inputEffect": ["out", "in"], "textureParams": [
                                {"paramName": "a", "inputEffectIndex": 0}, {"paramName": "b", "inputEffectIndex": 1}]}]})",
              {{"a.frag", named},
               {"from.frag", fragmentShader("uniform sampler2D from;", "texture2D(from, uv)")},
               {"to.frag", fragmentShader("uniform sampler2D to;", "texture2D(to, uv)")}}),
          scratchFile("bare.frag", mixer("uniform sampler2D iChannel[2]; uniform float iTime, iDuration;",
                                         "iChannel[0]", "iChannel[1]", "iTime / iDuration")),
          examplePackage("transitions/overlap")}) {
        apply(path);
        EXPECT_THAT(project.snapshot(1.75),
                    HasQuadrants({255, 64, 64}, {64, 255, 64}, {64, 64, 255}, {255, 255, 64}, kVideoTolerance))
            << path;
    }
}

TEST_F(TransitionPackage, TheExamplesUncoverTheNextScene) {
    apply(examplePackage("transitions/ripple"));
    const Picture rippled = project.snapshot(1.9);
    EXPECT_THAT(rippled.atFraction(0.47, 0.45), IsColor(kWhite));
    EXPECT_THAT(rippled.atFraction(0.05, 0.05), IsColor(kRed, kVideoTolerance));

    apply(sourcePath("examples/packages/transitions/clock_wipe/wipe.png"));
    // A picture given in place of a package works as a wipe, here clockwise from the top: at 0.3
    // only the upper right has turned white, at 0.75 only the upper left has not.
    EXPECT_THAT(project.snapshot(1.8), HasQuadrants(kRed, kWhite, kBlue, kYellow, kVideoTolerance));
    EXPECT_THAT(project.snapshot(2.25), HasQuadrants(kRed, kWhite, kWhite, kWhite, kVideoTolerance));
}

}  // namespace
}  // namespace tervyn::test
