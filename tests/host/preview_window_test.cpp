/*
 * Checks what a preview draws into an X window by reading back the window's pixels. A test hands
 * the window to its project before starting the preview, then plays, seeks or refreshes and polls
 * until the pixels match, because drawing happens apart from the calls. The picture keeps its
 * shape, so the expected boxes follow from the window's size. The last two tests take the window
 * away and look at what still works.
 */
#include "tests/support/clips.h"
#include "tests/support/test_project.h"
#include "tests/support/x_window.h"

namespace tervyn::test {
namespace {

// Whether the window shows the four colours in a box, and one colour around it.
bool shows(const XWindow& window, Box box, Rgba around) {
    const Picture screen = window.pixels();
    const auto inBox = [&](int quartersX, int quartersY) {
        return screen.at(box.left + box.width() * quartersX / 4, box.top + box.height() * quartersY / 4);
    };
    // The bounds of all pixels unlike the surrounding colour must equal the box exactly, so a
    // shifted or stretched picture fails even if the four sampled points are right.
    return screen.boundsWhere([&](Rgba pixel) { return distance(pixel, around) > 2; }) == box && inBox(1, 1) == kRed &&
           inBox(3, 1) == kGreen && inBox(1, 3) == kBlue && inBox(3, 3) == kYellow;
}

class WindowPreview : public testing::Test {
protected:
    WindowPreview() {
        EXPECT_OK(QZSetPreviewWindowsHwnd(project, window));
        still = project.add(Picture::quadrants(320, 180), 0, 60);
    }

    // Declared before the project, so the window still exists while the project is torn down. At
    // 320 wide the picture is 180 high, which leaves (240 - 180) / 2 = 30 above and below.
    XWindow window{320, 240};
    TestProject project;
    Placed still{};
};

TEST_F(WindowPreview, IsLetterBoxedAndFollowsAResizeWhilePaused) {
    const float grey[] = {0.5f, 0.5f, 0.5f, 1};
    ASSERT_OK(QZSetBackGroundColor(project, 1, grey));
    project.startPreview();
    ASSERT_OK(QZPreview(project));
    EXPECT_TRUE(eventually([&] { return shows(window, {0, 30, 320, 210}, kGrey); }));

    ASSERT_OK(QZPreviewPause(project));
    // While paused no playback brings new frames, so the resize itself has to cause the redraw. At
    // 90 high the picture is 160 wide, from 120 to 280.
    window.resize(400, 90);
    EXPECT_TRUE(eventually([&] { return shows(window, {120, 0, 280, 90}, kGrey); }));

    // A snapshot in between must not disturb what the window shows.
    EXPECT_THAT(project.snapshot(), HasQuadrants());
    EXPECT_TRUE(eventually([&] { return shows(window, {120, 0, 280, 90}, kGrey); }));
}

TEST(WindowTransition, IsTheRightWayUp) {
    const Rgba cyan{0, 255, 255};
    XWindow window{128, 72};
    TestProject project;
    ASSERT_OK(QZSetPreviewWindowsHwnd(project, window));
    QZScene* outgoing = project.add(Picture::quadrants(128, 72), 0, 2).scene;
    // Only the upper left quarter is cyan, so a flip of the incoming picture shows as well.
    project.add(Picture(128, 72, kWhite).fill({0, 0, 64, 36}, cyan), 2, 4);
    project.startPreview();
    ASSERT_OK(QZPreviewSeek(project, seconds(2)));

    const auto expectHalfWay = [&](const std::string& effect, const auto& looksRight) {
        ASSERT_OK(QZSetSceneTransition(project, outgoing, effect.c_str(), seconds(1)));
        ASSERT_OK(QZPreviewRefresh(project));
        EXPECT_TRUE(eventually([&] { return testing::Value(window.pixels(), looksRight); })) << effect;
    };
    // Half way up, the lower half of the outgoing picture stands above the upper half of the
    // incoming one.
    expectHalfWay(scratchFile("up/config.json", R"({"builtIn": "up"})"), HasQuadrants(kBlue, kYellow, cyan, kWhite));
    // The dark part of the mask changes over first, so the incoming picture is on top and the
    // outgoing one still below.
    expectHalfWay(Picture(128, 72, kWhite).fill({0, 0, 128, 36}, kBlack).save(scratchPath("dark-top.png")),
                  HasQuadrants(cyan, kWhite, kBlue, kYellow));
}

TEST_F(WindowPreview, TheBarsTakeTheBackgroundOfTheScene) {
    const QZColor white{1, 1, 1, 1};
    // The picture fills the project's frame, so the scene's colour can show only in the bars that
    // the window adds.
    ASSERT_OK(QZSetSceneBackGroundColor(still.scene, &white));
    project.startPreview();
    ASSERT_OK(QZPreviewRefresh(project));
    EXPECT_TRUE(eventually([&] { return shows(window, {0, 30, 320, 210}, kWhite); }));
}

TEST_F(WindowPreview, OutlivesItsWindow) {
    project.startPreview();
    ASSERT_OK(QZPreview(project));
    ASSERT_TRUE(eventually([&] { return shows(window, {0, 30, 320, 210}, kBlack); }));
    window.destroy();
    const int64_t destroyedAt = QZGetCurrentPlaybackTime(project);
    // The clock has to run on for half a second, so playback does not depend on the window.
    EXPECT_TRUE(eventually([&] { return QZGetCurrentPlaybackTime(project) > destroyedAt + seconds(0.5); }));
    EXPECT_OK(QZPreviewRefresh(project));
}

TEST_F(WindowPreview, AWindowThatIsGoneFailsOnlyItsOwnProject) {
    TestProject other;
    other.add(Picture::quadrants(128, 72));
    other.startPreview();

    window.destroy();
    ASSERT_OK(QZDisableAudioPlay(project));
    EXPECT_ERROR(QZPreviewInit(project), QZ_ERROR_GL_CONTEXT);
    EXPECT_THAT(other.snapshot(), HasQuadrants());
}

}  // namespace
}  // namespace tervyn::test
