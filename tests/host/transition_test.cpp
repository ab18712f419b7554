// Scene transitions in pixels: the four modes, the built-in effects and gray images.

#include "tests/support/clips.h"
#include "tests/support/render_log.h"
#include "tests/support/test_project.h"

namespace tervyn::test {
namespace {

constexpr int kTolerance = 3;
constexpr int kVideoTolerance = 6;
// A quarter of the way through a cross-fade from red to blue: 255 * 0.75 = 191 of red and 255 *
// 0.25 = 64 of blue. The next constant swaps the two shares.
constexpr Rgba kQuarterWay{191, 0, 64};
constexpr Rgba kThreeQuartersWay{64, 0, 191};

// Returns the path of a config.json that names one built-in effect, in a folder of its own so that
// two effects in one test do not overwrite each other.
std::string builtIn(const std::string& name) {
    return scratchFile(name + "/config.json", R"({"builtIn": ")" + name + R"("})");
}

// Black at the left, white at the right.
std::string grayRamp(const std::string& name) {
    Picture ramp(128, 72);
    for (int x = 0; x < ramp.width; ++x) {
        // Runs from 1 at column 0 to 255 at column 127, so each column has its own level and the
        // byte just holds the last; a wider ramp would wrap round to dark.
        const auto level = static_cast<uint8_t>(2 * x + 1);
        ramp.fill({x, 0, x + 1, ramp.height}, {level, level, level});
    }
    return ramp.save(scratchPath(name));
}

class TransitionTest : public testing::Test {
protected:
    void setTransition(QZScene* scene, const std::string& path) {
        EXPECT_OK(QZSetSceneTransition(project, scene, path.c_str(), seconds(1)));
    }
    Rgba centreAt(double time) { return project.snapshot(time).at(64, 36); }

    TestProject project{128, 72, 20};
};

TEST_F(TransitionTest, TheSettersOfOneKindSetThatKind) {
    QZScene* outgoing = project.add(kRed, 0, 2).scene;
    project.add(kBlue, 2, 4);
    // No mode is set here, and the one-second transition lies centred on the cut at 2 s: it runs
    // from 1.5 to 2.5, so 1.75 is a quarter of the way.
    ASSERT_OK(QZSetSceneTransitionWithShader(project, outgoing, builtIn("overlap").c_str(), seconds(1)));
    EXPECT_THAT(centreAt(1.75), IsColor(kQuarterWay, kTolerance));

    EXPECT_ERROR(QZSetSceneTransitionWithGrayImage(project, outgoing, builtIn("overlap").c_str(), seconds(1)),
                 QZ_ERROR_INVALID);
    ASSERT_OK(QZSetSceneTransitionWithGrayImage(project, outgoing, grayRamp("ramp.png").c_str(), seconds(1)));
    // Half way through, the dark columns have changed to the next scene: column 4 has level 9 and
    // is blue, column 124 has level 249 and is still red.
    const Picture wiped = project.snapshot(2);
    EXPECT_THAT(wiped.at(4, 36), IsColor(kBlue));
    EXPECT_THAT(wiped.at(124, 36), IsColor(kRed));
}

struct Mode {
    int32_t mode;
    double start;  // of the transition, which lasts a second; the outgoing scene ends at 2 s
};

class TransitionModeTest : public TransitionTest, public testing::WithParamInterface<Mode> {
protected:
    void cut(const std::string& from, const std::string& to, const std::string& effect) {
        QZScene* outgoing = project.add(from, 0, 2).scene;
        // An overlap needs both scenes on the timeline at once, so the next one starts at 1 s; in
        // the other modes the scenes just meet at 2 s.
        project.add(to, GetParam().mode == QZ_TRANSITION_OVERLAP ? 1 : 2, 4);
        EXPECT_OK(QZSetSceneTransitionMode(project, outgoing, GetParam().mode));
        setTransition(outgoing, effect);
    }

    const Picture red{128, 72, kRed};
    const Picture blue{128, 72, kBlue};
    const double start = GetParam().start;
};

TEST_P(TransitionModeTest, StillsCrossFadeWhereTheModeSays) {
    cut(stillFile(red), stillFile(blue), builtIn("overlap"));
    EXPECT_THAT(centreAt(start - 0.1), IsColor(kRed));
    EXPECT_THAT(centreAt(start + 0.25), IsColor(kQuarterWay, kTolerance));
    EXPECT_THAT(centreAt(start + 0.75), IsColor(kThreeQuartersWay, kTolerance));
    EXPECT_THAT(centreAt(start + 1.1), IsColor(kBlue));
}

TEST_P(TransitionModeTest, VideosCrossFadeInEveryFrameOfAnExport) {
    cut(makeClip("red.mp4", {red}, 2), makeClip("blue.mp4", {blue}, 3), builtIn("overlap"));
    const std::vector<Picture> frames = project.exportFrames();
    ASSERT_EQ(frames.size(), 80u);
    for (size_t i = 0; i < frames.size(); ++i) {
        // Frame i shows time i / 20, and the clamp holds the share at 0 before the transition and
        // at 1 after it. With a start of 1.5 s, frame 35 is at 1.75 s: the share is 63 and the
        // expected colour 192, 0, 63.
        const auto share = static_cast<uint8_t>(255 * std::clamp(static_cast<double>(i) / 20 - start, 0.0, 1.0));
        ASSERT_THAT(frames[i].at(64, 36), IsColor({uint8_t(255 - share), 0, share}, 2 * kVideoTolerance)) << i;
    }
}

TEST_P(TransitionModeTest, AGrayImageWipesFromItsDarkSide) {
    cut(stillFile(red), makeClip("blue.mp4", {blue}, 3), grayRamp("ramp.jpg"));
    for (const double progress : {0.25, 0.75}) {
        const Picture picture = project.snapshot(start + progress);
        // The edge of the wipe is near column 32 at a quarter and near 96 at three quarters. Blue
        // comes from a video and gets the wider tolerance.
        EXPECT_NEAR(picture.boundsOf(kBlue, kVideoTolerance).right, 128 * progress, 2);
        EXPECT_NEAR(picture.boundsOf(kRed).left, 128 * progress, 2);
        EXPECT_EQ(picture.boundsOf(kRed).right, 128);
    }
    EXPECT_THAT(project.snapshot(start + 1.1).at(127, 0), IsColor(kBlue, kVideoTolerance));
}

// With the cut at 2 s, a transition before it starts at 1, a centred one at 1.5 and one after it
// at 2; an overlap starts with the next scene at 1.
INSTANTIATE_TEST_SUITE_P(Modes, TransitionModeTest,
                         testing::Values(Mode{QZ_TRANSITION_OVERLAP, 1}, Mode{QZ_TRANSITION_BEFORE_CUT, 1},
                                         Mode{QZ_TRANSITION_CENTERED, 1.5}, Mode{QZ_TRANSITION_AFTER_CUT, 2}),
                         [](const auto& info) { return std::to_string(info.param.mode); });

TEST_F(TransitionTest, AnOverlapShorterThanItsTransitionHoldsAllOfIt) {
    QZScene* outgoing = project.add(kRed, 0, 2).scene;
    project.add(kBlue, 1.5, 4);
    EXPECT_OK(QZSetSceneTransitionMode(project, outgoing, QZ_TRANSITION_OVERLAP));
    setTransition(outgoing, builtIn("overlap"));
    // The scenes share half a second, from 1.5 to 2, and the one-second transition is squeezed
    // into it: 1.625 is 0.125 of 0.5, a quarter of the way.
    EXPECT_THAT(centreAt(1.45), IsColor(kRed));
    EXPECT_THAT(centreAt(1.625), IsColor(kQuarterWay, kTolerance));
    EXPECT_THAT(centreAt(1.875), IsColor(kThreeQuartersWay, kTolerance));
    EXPECT_THAT(centreAt(2), IsColor(kBlue));
}

// It dissolves over its own length from where the next scene starts, which then covers the rest of the overlap.
TEST_F(TransitionTest, AnOverlapLongerThanItsTransitionDissolvesAtItsStart) {
    QZScene* outgoing = project.add(kRed, 0, 4).scene;
    QZScene* incoming = project.add(kBlue, 3, 7).scene;
    EXPECT_OK(QZSetSceneTransitionMode(project, outgoing, QZ_TRANSITION_OVERLAP));
    EXPECT_OK(QZSetSceneTransition(project, outgoing, builtIn("overlap").c_str(), seconds(0.5)));
    EXPECT_THAT(centreAt(2.95), IsColor(kRed));
    EXPECT_THAT(centreAt(3.125), IsColor(kQuarterWay, kTolerance));
    EXPECT_THAT(centreAt(3.375), IsColor(kThreeQuartersWay, kTolerance));
    EXPECT_THAT(centreAt(3.6), IsColor(kBlue));
    // Moving the next scene moves the dissolve with it, without setting the transition again: it
    // now runs from 3.25 to 3.75, so 3.375, three quarters of the way before, is now a quarter.
    EXPECT_OK(QZUpdateSceneTimeline(incoming, seconds(3.25), seconds(7)));
    EXPECT_THAT(centreAt(3.2), IsColor(kRed));
    EXPECT_THAT(centreAt(3.375), IsColor(kQuarterWay, kTolerance));
    EXPECT_THAT(centreAt(3.8), IsColor(kBlue));
}

TEST_F(TransitionTest, EachBuiltInCanReplaceTheLastWhilePreviewing) {
    const Rgba cyan{0, 255, 255}, magenta{255, 0, 255};
    QZScene* outgoing = project.add(Picture::quadrants(128, 72), 0, 2).scene;
    project.add(Picture(128, 72, kWhite)
                    .fill({64, 0, 128, 36}, cyan)
                    .fill({0, 36, 64, 72}, magenta)
                    .fill({64, 36, 128, 72}, kGrey),
                2, 4);
    project.startPreview();

    // At 2 s a transition is half done. With up, both pictures travel upwards: the top shows the
    // lower half of the outgoing one, the bottom the upper half of the next. In the blinkwhite row
    // each channel of the next picture stands about 128 higher, so its grey of 128 is already
    // white, where an even mix with white would give 192.
    const struct {
        const char* name;
        double time;
        Rgba topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {"overlap", 2, {255, 128, 128}, {0, 255, 128}, {128, 0, 255}, {192, 192, 64}},
        {"blinkblack", 1.75, {128, 0, 0}, {0, 128, 0}, {0, 0, 128}, {128, 128, 0}},
        {"blinkblack", 2, kBlack, kBlack, kBlack, kBlack},
        {"blinkwhite", 2.25, kWhite, {128, 255, 255}, {255, 128, 255}, kWhite},
        {"up", 2, kBlue, kYellow, kWhite, cyan},
        {"down", 2, magenta, kGrey, kRed, kGreen},
        {"left", 2, kGreen, kWhite, kYellow, magenta},
        {"right", 2, cyan, kRed, kGrey, kBlue},
    };
    for (const auto& c : cases) {
        setTransition(outgoing, builtIn(c.name));
        EXPECT_THAT(project.snapshot(c.time),
                    HasQuadrants(c.topLeft, c.topRight, c.bottomLeft, c.bottomRight, kTolerance))
            << c.name;
    }

    setTransition(outgoing, grayRamp("ramp.png"));
    EXPECT_THAT(project.snapshot(2), HasQuadrants(kWhite, kGreen, magenta, kYellow));
    EXPECT_GE(QZDeleteSceneTransition(project, outgoing), 0);
    EXPECT_THAT(project.snapshot(1.9), HasQuadrants());
    EXPECT_THAT(project.snapshot(2.1), HasQuadrants(kWhite, cyan, magenta, kGrey));
}

TEST_F(TransitionTest, BackgroundsAndEffectsTakePartAndPictureInPictureStaysOnTop) {
    const Placed outgoing = project.add(Picture(72, 72, kGrey), 0, 2);
    const QZColor red{1, 0, 0, 1};
    EXPECT_OK(QZSetSceneBackGroundColor(outgoing.scene, &red));
    EXPECT_OK(QZSetMediaBright(outgoing.media, 50));
    project.add(kBlue, 2, 4);
    project.addPictureInPicture(stillFile(Picture(32, 18, kGreen)), {0.75, 0.75, 1, 1}, 0, 4);
    setTransition(outgoing.scene, builtIn("overlap"));

    const Picture picture = project.snapshot(2.25);
    EXPECT_THAT(picture.at(4, 4), IsColor(kThreeQuartersWay, kTolerance));
    // Brightness 50 lifts the grey to about 192; a quarter of that gives 48, and three quarters of
    // 255 bring blue to 239.
    EXPECT_THAT(picture.at(64, 36), IsColor({48, 48, 239}, kTolerance));
    EXPECT_EQ(picture.boundsOf(kGreen), (Box{96, 54, 128, 72}));
}

TEST_F(TransitionTest, ASceneBetweenTwoTransitionsTakesPartInBoth) {
    QZScene* first = project.add(kRed, 0, 2).scene;
    QZScene* second = project.add(kBlue, 2, 3).scene;
    project.add(kGreen, 3, 5);
    setTransition(first, builtIn("overlap"));
    setTransition(second, builtIn("blinkblack"));
    // The two transitions meet at 2.5 s, in the middle of the one-second scene: 1.5 to 2.5 and 2.5
    // to 3.5. At 2.75 and 3.25 the blink is half dark, so one channel stands at 128.
    EXPECT_THAT(centreAt(2.25), IsColor(kThreeQuartersWay, kTolerance));
    EXPECT_THAT(centreAt(2.75), IsColor({0, 0, 128}, kTolerance));
    EXPECT_THAT(centreAt(3.25), IsColor({0, 128, 0}, kTolerance));
}

TEST_F(TransitionTest, AnEffectThatDoesNotCompileBecomesACut) {
    QZScene* outgoing = project.add(kRed, 0, 2).scene;
    project.add(kBlue, 2, 4);
    setTransition(outgoing, scratchFile("broken.fsh", "this is no shader"));
    // The setter accepts the file as it stands and the shader fails when a frame is drawn, so the
    // capture has to be in place before the first snapshot and outlast the second.
    const RenderLogCapture expectedErrors;
    EXPECT_THAT(centreAt(1.75), IsColor(kRed));
    EXPECT_THAT(centreAt(2.25), IsColor(kBlue));
}

}  // namespace
}  // namespace tervyn::test
