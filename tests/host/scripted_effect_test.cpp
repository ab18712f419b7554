/*
 * Runs scripted effects and media animations through the public QZ calls and checks the colours of
 * the frames that come out. Small builders write a package (a JSON configuration, a shader and a
 * script) to disk, and the fixture sets it on a four-second clip of four colours. The script turns
 * time into uniforms and the shader turns uniforms into colour, so an expected byte is a script
 * value times 255: a quarter gives 64, three quarters give 191. Tests that need more build their
 * own projects, export to video or capture the render log.
 */
#include <filesystem>
#include <thread>

#include "tests/support/abrupt_exit.h"
#include "tests/support/clips.h"
#include "tests/support/package.h"
#include "tests/support/render_log.h"
#include "tests/support/test_project.h"

namespace tervyn::test {
namespace {

using testing::HasSubstr;

const std::string kGreyLevel = fragmentShader("uniform float level;", "vec4(vec3(level), 1)");

// moreKeys is pasted in just before the closing brace of the JSON object, so a value that is not
// empty has to begin with a comma.
std::string scriptedPackage(const std::string& script, const std::string& shader, const std::string& moreKeys = "") {
    return writePackage(R"({"fragShader": "a.frag", "script": "Transform.js")" + moreKeys + "}",
                        {{"a.frag", shader}, {"Transform.js", script}});
}

std::string rampPackage() {
    return scriptedPackage(seekScript("filter.level = t / duration;"), kGreyLevel);
}

// Red: the duration that the script was told, in tenths of seconds; green: how often it was told, in tenths; blue:
// how far it was sought, as a fraction of that duration.
std::string toldPackage() {
    // The count starts at 0 because calls is undefined on a new instance. Told once of 2 seconds
    // and sought to 0.5, the script gives 0.2, 0.1 and 0.25, which is the colour 51, 26, 64.
    return scriptedPackage(R"(export const exports = { Transform: class {
        setDuration(d) { this.duration = d; this.calls = (this.calls || 0) + 1; }
        onStart() {} onClear() {}
        onSeek(t, context) { context.getFilter().told = [this.duration / 10, this.calls / 10, t / this.duration]; } } };)",
                           fragmentShader("uniform vec3 told;", "vec4(told, 1)"));
}

Rgba grey(int level) {
    // The cast is explicit because the braces below reject a narrowing from int. The level has to
    // lie in 0 to 255, or it wraps.
    const auto byte = static_cast<uint8_t>(level);
    return {byte, byte, byte};
}

// The four colours for four seconds.
class ScriptedEffect : public testing::Test {
protected:
    // Start and end of 0 stand for the whole media: on the four-second clip the ramp reaches a
    // quarter at second 1.
    void apply(const std::string& path) { ASSERT_OK(QZSetMediaSpecialEffect(media, path.c_str(), 0, 0)); }
    void animate(const std::string& path, int32_t slot = QZ_ANIMATION_IN, double duration = 2) {
        ASSERT_OK(QZSetMediaAnimation(media, path.c_str(), slot, 0, seconds(duration)));
    }
    // A quarter across and down is the middle of the top left quadrant, which is red while no
    // effect changes it.
    Rgba colorAt(double time) { return project.snapshot(time).atFraction(0.25, 0.25); }

    TestProject project;
    // Has to stay below project, since members are initialised in the order of their declaration
    // and this one adds its clip to the project.
    QZMedia* media = project.add(Picture::quadrants(project.width, project.height), 0, 4).media;
};

// The layer runs from 1 to 3, so second 2.5 is 1.5 / 2 of it and gives 191, where the effect on
// the media alone would give 159. The later time is asked for first, which also covers seeking
// backwards.
TEST_F(ScriptedEffect, FollowsTheTimeOnAMediaAndInALayer) {
    apply(rampPackage());
    EXPECT_THAT(colorAt(1), IsColor(grey(64), 1));
    EXPECT_THAT(colorAt(3), IsColor(grey(191), 1));

    ASSERT_TRUE(QZAddSpecialEffect(project, rampPackage().c_str(), 0, seconds(1), seconds(3)));
    project.startPreview();
    EXPECT_THAT(colorAt(2.5), IsColor(grey(191), 1));
    EXPECT_THAT(colorAt(1.5), IsColor(grey(64), 1));
}

// The span is 2 seconds long, so red is 51 in both frames, and blue follows the time since second
// 1. Green stays at 26, one telling; a second one would make it 51.
TEST_F(ScriptedEffect, HearsItsSpanOnceAndIsSoughtInIt) {
    ASSERT_OK(QZSetMediaSpecialEffect(media, toldPackage().c_str(), seconds(1), seconds(3)));
    project.startPreview();
    EXPECT_THAT(colorAt(1.5), IsColor({51, 26, 64}, 1));
    EXPECT_THAT(colorAt(2.5), IsColor({51, 26, 191}, 1));
}

// One uniform for each quadrant carries one group of sources: a tween, the extPaint values, a mix
// of scriptConfig, uniformParams and an import, and the values that the host supplies. The class
// is exported as "my-fx", the file's name up to its first dot.
TEST_F(ScriptedEffect, TweensConfigurationAndImportsReachTheShader) {
    apply(writePackage(
        R"({"fragShader": "a.frag", "script": "js/my-fx.v2.js", "scriptConfig": {"top": 0.8, "word": "abcd"},
            "extPaint": {"list": [0.2, 0.4], "text": "0.6"},
            "uniformParams": [{"paramName": "seed", "type": "int", "frameArray": [{"time": 0, "value": 51}]}]})",
        {{"a.frag", fragmentShader("uniform vec3 a, b, c, d;",
                                   "vec4(uv.y < 0.5 ? (uv.x < 0.5 ? a : b) : uv.x < 0.5 ? c : d, 1)")},
         {"js/half.js", "export const half = 0.5;"},
         {"js/my-fx.v2.js", R"(
            import { half } from "./half.js";
            import { Vec3 } from "Tervyn.mjs";
            export const exports = { "my-fx": class {
                setDuration(seconds) { this.duration = seconds; }
                onStart() {}
                onSeek(time, context) {
                    const f = context.getFilter(), get = (key) => f.getConfiguration(key);
                    Tervyn.createTween(f, { a: new Vec3(0, 1, 0) }, { a: new Vec3(get("top"), 0, 0) }, this.duration,
                                       Tervyn.Tween.Easing.Quadratic.In).seek(time);
                    f.b = [...get("list"), get("text")];
                    f.c = [get("word").length / 10, get("seed") / 255, half];
                    f.d = [get("time") / 10, get("progress"), get("resolution")[1] / 255];
                } } };)"}}));
    // Second 2 is halfway, where the quadratic easing gives 0.25: red is 0.8 x 0.25 = 0.2 (51) and
    // green 1 - 0.25 = 0.75 (191). The text "0.6" arrives as a number (153), the word's four
    // letters give 0.4 (102), and the height of 72 comes back as 72.
    EXPECT_THAT(project.snapshot(2), HasQuadrants({51, 191, 0}, {51, 102, 153}, {102, 51, 128}, {51, 128, 72}));
}

// Both passes halve red, so 64 shows that both ran. Green shows the macro cut to a whole number:
// 2.9 arrives as 2 and gives 51. The second macro's name holds a line break and an #error, which
// would stop the shader from compiling if it got into the source.
TEST_F(ScriptedEffect, AMacroShowsInTheFrameThatSetsItInEveryPass) {
    const std::string shader = fragmentShader("", "vec4(picture.r * 0.5, float(STEP) / 10.0, 0, 1)");
    apply(writePackage(R"({"script": "Transform.js", "effect": [{"name": "a", "fragShader": "a.frag"},
                                                               {"fragShader": "a.frag", "inputEffect": ["a"]}]})",
                       {{"a.frag", shader},
                        {"Transform.js", seekScript("filter.enableMacro('STEP', t < 1.5 ? 2.9 : 6);"
                                                    "filter.enableMacro('X 1\\n#error', 1);")}}));
    project.startPreview();
    EXPECT_THAT(colorAt(1), IsColor({64, 51, 0}));
    EXPECT_THAT(colorAt(3), IsColor({64, 153, 0}));
}

// A shift of 0.5 moves the sampling by half the picture in both directions, and fract wraps it
// round, so the quadrants change places diagonally. targetMatrix is applied to coordinates in
// pixels, hence the 72 on the way in and out; srcMatrix takes fractions.
TEST_F(ScriptedEffect, MatricesReachTheShaderInEveryFrame) {
    const std::string script = seekScript(
        "const transform = filter.getComponent('Transform'), shift = t < 1.5 ? 0 : 0.5;"
        "transform.srcPosition.x = shift; transform.targetPosition.y = shift;");
    project.startPreview();
    apply(
        scriptedPackage(script, fragmentShader("uniform mat4 srcMatrix; uniform mat3 targetMatrix;",
                                               "texture2D(inputImageTexture, fract(vec2((srcMatrix * vec4(uv, 0, 1)).x,"
                                               "(targetMatrix * vec3(uv * 72.0, 1)).y / 72.0)))")));
    EXPECT_THAT(project.snapshot(1), HasQuadrants());
    EXPECT_THAT(project.snapshot(3), HasQuadrants(kYellow, kBlue, kGreen, kRed));
}

TEST_F(ScriptedEffect, AScriptThatDoesNotLoadLeavesThePlainPicture) {
    const std::string good = seekScript("filter.level = 0.5;");
    // A working script, so that the imports below fail because of where the file lies and not
    // because of what is in it.
    scratchFile("outside.js", good);
    const RenderLogCapture log;
    // Four of the scripts contain the working one, which would turn the picture grey if it ran.
    // They fail by a stray brace, an import from outside the package, an exception while loading,
    // and 80 KiB of blanks that only add length. The last one exports nothing.
    for (const std::string& script : {good + "}", "import '../outside.js';" + good, good + "throw 1;",
                                      good + std::string(81920, ' '), std::string("let nothing;")}) {
        apply(scriptedPackage(script, kGreyLevel));
        // The message is cut because one of the scripts is more than 80,000 characters long.
        EXPECT_THAT(project.snapshot(), HasQuadrants()) << script.substr(0, 300);
    }
    apply(writePackage(R"({"fragShader": "a.frag", "script": "../outside.js"})", {{"a.frag", kGreyLevel}}));
    EXPECT_THAT(project.snapshot(), HasQuadrants());
    EXPECT_THAT(log.text(), testing::AllOf(HasSubstr("SyntaxError"), HasSubstr("could not load module")));
}

// Second 1 throws after it has set level to 0.4, yet the picture keeps the 51 of second 0, and
// second 2 is heard again (153). The endless loop is met at frame 30, where t / duration is 0.75.
// After it the script is no longer followed: frame 35 stays at 153 instead of 204. The 0.01 keeps
// a time just short of a whole second from being rounded down.
TEST_F(ScriptedEffect, ExportGoesOnAfterAThrowingOrEndlessHook) {
    const RenderLogCapture log;
    apply(scriptedPackage(
        seekScript("const second = Math.floor(t / duration * 4 + 0.01); filter.level = (second + 1) / 5;"
                   "if (second == 1) throw new Error('no'); if (t / duration > 0.74 && t / duration < 0.76) for (;;);"),
        kGreyLevel));
    const std::vector<Picture> frames = project.exportFrames();
    // Forty frames for four seconds, so a frame's index is its time in tenths of a second.
    ASSERT_EQ(frames.size(), 40u);
    for (const auto& [index, level] : std::map<int, int>{{5, 51}, {15, 51}, {25, 153}, {35, 153}}) {
        EXPECT_THAT(frames[index].atFraction(0.5, 0.5), IsColor(grey(level), 4)) << index;
    }
    EXPECT_THAT(log.text(), HasSubstr("ran for too long"));
}

TEST_F(ScriptedEffect, TheExampleSplitsTheColoursOnTheBeat) {
    apply(examplePackage("effects/color_split"));
    // Column 65 is just right of the edge between red and green. On the beat red is taken from the
    // other side of that edge and adds to the green, giving yellow; later the pixel is plain green
    // again.
    EXPECT_THAT(project.snapshot(0.1).at(65, 10), IsColor(kYellow));
    EXPECT_THAT(project.snapshot(1.3).at(65, 10), IsColor(kGreen));
}

// The projects share a package but differ in length, so a mix-up of their scripts would show:
// frame 30 is 3 / 4 of the first, frame 20 is 2 / 8 of the second.
TEST(ScriptedProjects, ExportSideBySide) {
    TestProject first;
    TestProject second;
    const std::string package = rampPackage();
    for (const auto& [project, length] : {std::pair(&first, 4), std::pair(&second, 8)}) {
        ASSERT_OK(QZSetMediaSpecialEffect(project->add(kRed, 0, length).media, package.c_str(), 0, 0));
    }
    std::string secondFile;
    // The thread writes to secondFile and uses second, so it is declared after both: on an early
    // return it is joined before they are destroyed. The string may be read only after the join.
    std::jthread other([&] { secondFile = second.exportTo("second.mp4"); });
    const std::vector<Picture> frames = first.exportFrames();
    other.join();
    EXPECT_THAT(frames.at(30).at(9, 9), IsColor(grey(191), 4));
    EXPECT_THAT(decodeFrames(secondFile).at(20).at(9, 9), IsColor(grey(64), 4));
}

[[noreturn]] void exitWithAScriptedPreview() {
    TestProject project;
    QZSetMediaSpecialEffect(project.add(kRed, 0, 4).media, rampPackage().c_str(), 0, 0);
    project.startPreview();
    // std::exit does not destroy local objects, so the project and its preview are still alive
    // while the process shuts down. The exit code tells whether the script had really run.
    std::exit(distance(project.snapshot(1).at(9, 9), grey(64)) <= 1 ? 0 : 1);
}

// GoogleTest runs suites whose names end in DeathTest before the others.
TEST(ScriptedProjectsDeathTest, TheHostMayExitWithoutCleaningUp) {
    expectCleanAbruptExit(exitWithAScriptedPreview);
}

using MediaAnimation = ScriptedEffect;

// The clip lasts 4 seconds, so the in window is 0 to 1 and the out window 2 to 4, with plain red
// between them. In each the script starts from 0: second 3.5 is 1.5 into the out window. The
// progress uniform is a hundredth of that time, 0.015, which the factor 20 makes visible as 77.
TEST_F(MediaAnimation, EachSlotRunsItsScriptInItsWindow) {
    const std::string package = scriptedPackage(
        seekScript("filter.level = t / 2; filter.span = duration / 5;"),
        fragmentShader("uniform float level, span, progress;", "vec4(level, span, progress * 20.0, 1)"));
    animate(package, QZ_ANIMATION_IN, 1);
    animate(package, QZ_ANIMATION_OUT, 2);
    EXPECT_THAT(colorAt(0.5), IsColor({64, 51, 26}));
    EXPECT_THAT(colorAt(1.5), IsColor(kRed));
    EXPECT_THAT(colorAt(3.5), IsColor({191, 102, 77}));

    ASSERT_OK(QZDeleteMediaAnimation(media));
    EXPECT_THAT(colorAt(0.5), IsColor(kRed));

    // A cycle counts periods.
    ASSERT_OK(QZSetMediaAnimation(media, nullptr, QZ_ANIMATION_OUT, 0, 0));
    animate(package, QZ_ANIMATION_COMBINED, 4);
    ASSERT_OK(QZSetMediaAnimationCycleDuration(media, seconds(2)));
    // Three seconds are one and a half cycles of two, so t is 1.5 and red is 191. The earlier out
    // animation would be at t = 1 here and give 128.
    EXPECT_THAT(colorAt(3), IsColor({191, 102, 77}));
}

TEST_F(MediaAnimation, HearsItsPeriodOnce) {
    animate(toldPackage(), QZ_ANIMATION_COMBINED, 4);
    ASSERT_OK(QZSetMediaAnimationCycleDuration(media, seconds(2)));
    // Green of this frame is the reference for the next one, so the test leaves open how often the
    // script was told before it, but not after.
    const Rgba early = colorAt(1);
    EXPECT_THAT(early, IsColor({51, early.g, 64}, 1));
    EXPECT_THAT(colorAt(3), IsColor({51, early.g, 191}, 1)) << "told again between the two frames";
}

TEST_F(MediaAnimation, NeedsAScript) {
    animate(writePackage(R"({"fragShader": "a.frag"})", {{"a.frag", kGreyLevel}}));
    EXPECT_THAT(project.snapshot(), HasQuadrants());
}

TEST_F(MediaAnimation, AScriptKnowsItsFolderEvenWithoutAPass) {
    animate(writePackage(R"({"effect": [], "script": "Transform.js"})",
                         {{"Transform.js", seekScript("throw filter.getConfiguration('tervyn_script_root_path');")}}));
    // The script throws its folder's path, which puts the path into the log. The capture has to
    // begin before the frame is rendered.
    const RenderLogCapture log;
    EXPECT_THAT(project.snapshot(1), HasQuadrants());
    EXPECT_THAT(log.text(), HasSubstr(scratchPath("")));
}

TEST_F(MediaAnimation, TheExamplePopsInFromTheMiddle) {
    animate(examplePackage("animations/pop_in"), QZ_ANIMATION_IN, 4);
    const Picture early = project.snapshot(0.5);
    // Half faded in, at 0.2 + 0.8 x 0.493 of its size.
    const Box red = early.boundsWhere([](Rgba color) { return color.r > 100 && color.g < 30; });
    // The size is 0.594 of the frame, so the margins are 0.203 of 128 and of 72 pixels: 26 and 15.
    EXPECT_NEAR(red.left, 26, 1);
    EXPECT_NEAR(red.top, 15, 1);
    EXPECT_NEAR(early.at(50, 25).r, 128, 2);
    EXPECT_THAT(project.snapshot(3.9), HasQuadrants());
}

// Writes with the given mode. The pen is a square of 8 pixels around the touch point, white above and grey below.
std::string writingPackage(int mode, const std::string& more = "") {
    // The progress is set before the touch point is read, so that the pen belongs to the same
    // frame. Only one entry stands under "other", for the pen; the rectangle of "spare" would
    // cover the whole frame if something were drawn for it. The text in more runs last and can
    // override what was set before.
    const std::string config = writePackage(
        R"({"script": "Transform.js", "other": [{"textureParams": [{"paramName": "inputImageTexture", "source": "p.png"}]}]})",
        {{"Transform.js", seekScript("filter.enableWriting(true, " + std::to_string(mode) +
                                     ");"
                                     "filter.writingProgress = t / duration; const tip = filter.getWritingTouchPoint();"
                                     "context.getFilter('pen').original = new Rect(tip.x - 4, tip.y - 4, 8, 8);"
                                     "context.getFilter('spare').original = new Rect(0, 0, 999, 999);" +
                                     more)}});
    // The configuration names the picture without a folder, so it is saved beside it.
    Picture(8, 8, kWhite).fill({0, 4, 8, 8}, kGrey).save(std::filesystem::path(config).replace_filename("p.png"));
    return config;
}

TEST_F(MediaAnimation, HandWritingUncoversThePictureBehindAPen) {
    animate(writingPackage(1), QZ_ANIMATION_IN, 4);
    const Picture rows = project.snapshot(1.7);
    EXPECT_THAT(rows, HasQuadrants(kRed, kGreen, kClear, kClear));
    // White occurs only in the pen's upper half, so the bottom of this box is the touch point's
    // height. Grey right below it shows that the pen is the right way up.
    const Box pen = rows.boundsOf(kWhite);
    EXPECT_NEAR(pen.width(), 8, 1);
    EXPECT_NEAR(pen.bottom, 38, 8);
    EXPECT_THAT(rows.at(pen.left + 3, pen.bottom + 1), IsColor(kGrey));

    // Mode 2 uncovers from the left, where mode 1 went from the top. Colours are premultiplied, so
    // half of red is 128 with an alpha of 128.
    animate(writingPackage(2, "filter.alpha = 0.5;"), QZ_ANIMATION_IN, 4);
    EXPECT_THAT(project.snapshot(2.2), HasQuadrants({128, 0, 0, 128}, kClear, {0, 0, 128, 128}, kClear));
}

TEST_F(MediaAnimation, OutlineWritingFollowsThePicturesShapes) {
    // The one shape is the yellow box, 80 to 110 across and 10 to 30 down, on a dark ground.
    QZMedia* shape = project.add(Picture(128, 72, {0, 0, 60}).fill({80, 10, 110, 30}, kYellow), 4, 8).media;
    ASSERT_OK(QZSetMediaAnimation(shape, writingPackage(1000).c_str(), QZ_ANIMATION_IN, 0, seconds(4)));
    const Picture frame = project.snapshot(5);
    EXPECT_THAT(frame.at(95, 20), IsColor(kYellow));
    const Box pen = frame.boundsOf(kGrey);
    // The touch point is 4 pixels right of the pen's left edge and at the top of its grey half.
    // The tolerances keep it within 2 pixels of the box: 95 +- 17 is 78 to 112, 20 +- 12 is 8 to
    // 32.
    EXPECT_NEAR(pen.left + 4, 95, 17);
    EXPECT_NEAR(pen.top, 20, 12);
}

TEST_F(MediaAnimation, TheBrushExampleEndsOnTheWholePicture) {
    animate(examplePackage("animations/brush_reveal"), QZ_ANIMATION_IN, 3);
    EXPECT_THAT(colorAt(0.1), IsColor(kClear));
    EXPECT_THAT(project.snapshot(3), HasQuadrants());
}

}  // namespace
}  // namespace tervyn::test
