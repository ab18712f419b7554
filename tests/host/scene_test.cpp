/*
 * Checks how scenes, layers, backgrounds, overlays, stickers and transitions are edited, mainly by
 * the pixels of snapshots and exported frames. The parameterized tests run once for each stage of
 * a project's life: what stands above enterStage() is set up beforehand, and what stands below it
 * is edited in that stage and must give the same picture in all of them. Places are chosen so that
 * one pixel tells the cases apart, often at the sides that a square picture leaves free. The plain
 * tests cover argument checks, ownership, playback, total length and logging.
 */
#include <filesystem>
#include <sstream>

#include "tests/host/edit_stages.h"
#include "tests/support/clips.h"

namespace tervyn::test {
namespace {

// Left, top, right and bottom, as fractions of the frame.
constexpr QZRect kLeftHalf{0, 0, 0.5f, 1};
constexpr QZRect kWholeFrame{0, 0, 1, 1};

TEST(Scene, ChecksItsSpanTagAndOwner) {
    EXPECT_EQ(QZCreateScene(0, 0), nullptr);
    EXPECT_EQ(QZCreateScene(-1, 5), nullptr);
    EXPECT_EQ(QZCreateScene(10, 5), nullptr);
    // A layer's scene is created even with its end before its start, so there is a handle to
    // delete.
    EXPECT_OK(QZDeleteScene(QZCreatePIPScene(10, 5)));

    TestProject project;
    TestProject other;
    const auto [scene, media] = project.add(kRed);
    // 1023 characters are the longest tag taken; one more is refused.
    EXPECT_OK(QZSetSceneTag(scene, std::string(1023, 't').c_str()));
    EXPECT_ERROR(QZSetSceneTag(scene, std::string(1024, 't').c_str()), QZ_ERROR_INVALID);
    EXPECT_ERROR(QZUpdateSceneTimeline(scene, 5, 4), QZ_ERROR_INVALID);

    // The scene is in this project already. Adding it again to its owner succeeds, while another
    // project is refused.
    EXPECT_OK(QZAddScene(project, scene));
    EXPECT_ERROR(QZAddScene(other, scene), QZ_ERROR_INVALID);
    EXPECT_OK(QZSceneAddMediaHandle(scene, media));
    EXPECT_ERROR(QZSceneAddMediaHandle(other.add(kBlue).scene, media), QZ_ERROR_INVALID);

    EXPECT_OK(QZClearScenes(project));
    // Clearing ends the scene and its media, so handles still held by the caller must be answered
    // with an error.
    EXPECT_ERROR(QZDeleteScene(scene), QZ_ERROR_INVALID);
    EXPECT_ERROR(QZSceneDeleteMedia(media), QZ_ERROR_INVALID);
}

TEST(Scene, PlaybackGoesOnAfterEditsThatPauseIt) {
    TestProject project;
    // Ten minutes long, so that playback cannot run out while the test waits.
    const auto [scene, media] = project.add(kRed, 0, 600);
    project.add(kBlue, 600, 700);
    ASSERT_OK(QZSetSceneTransition(project, scene, stillFile(Picture(8, 8, kGrey)).c_str(), seconds(1)));
    project.startPreview();
    ASSERT_OK(QZPreview(project));

    // The starting time is read anew at each call, so progress made before an edit does not count
    // for the check after it.
    const auto advances = [&] {
        const int64_t before = QZGetCurrentPlaybackTime(project);
        return eventually([&] { return QZGetCurrentPlaybackTime(project) > before + seconds(0.05); });
    };
    EXPECT_OK(QZUpdateSceneTimeline(scene, 0, seconds(500)));
    EXPECT_TRUE(advances());
    EXPECT_OK(QZSetMediaCaptionAnimation(media, QZ_ENTER_GROW));
    EXPECT_TRUE(advances());
}

using SceneEdit = StagedEditTest;
INSTANTIATE_FOR_EACH_STAGE(SceneEdit);

TEST(Scene, ANeverBuiltProjectIsAsLongAsItsScenesCaptionsAndMusic) {
    TestProject project;
    project.add(kRed, 0, 6);
    QZCaption* text = QZCreateCaptionFromConfigure(stillFile(Picture(8, 8, kGrey)).c_str(), 0);
    ASSERT_OK(QZUpdateCaptionTimeline(text, 0, seconds(4)));
    ASSERT_OK(QZAddCaption(project, text));
    // The longest part counts, not the sum: 6 s of scene beside 4 s of text give 6.
    EXPECT_EQ(QZGetTotalPlaybackTime(project), seconds(6));
    ASSERT_OK(QZUpdateCaptionTimeline(text, 0, seconds(7)));
    EXPECT_EQ(QZGetTotalPlaybackTime(project), seconds(7));
    // With 0 as its last argument the music counts with the file's full 8 seconds.
    QZAudioMedia* music = QZAddAudioMedia(project, makeTone("eight.wav", 8).c_str(), 1, 0, 0, 0, 0);
    ASSERT_TRUE(music);
    EXPECT_EQ(QZGetTotalPlaybackTime(project), seconds(8));

    // An image caption without an end lasts as long as the rest, however long the rest was when it was last moved.
    QZMedia* open = QZCreateImageCaption(project, stillFile(Picture(8, 8, kWhite)).c_str(), 0, 0, &kLeftHalf);
    ASSERT_OK(QZAddImageCaption(project, open));
    ASSERT_OK(QZSetImageCaptionTimeLine(project, open, seconds(1), 0));
    EXPECT_EQ(QZGetTotalPlaybackTime(project), seconds(8));
    // The text's 7 s are now the longest. Had the open caption kept the 8 s that held when it was
    // moved, the total would stay at 8.
    ASSERT_OK(QZDeleteAudioMedia(music));
    EXPECT_EQ(QZGetTotalPlaybackTime(project), seconds(7));
}

TEST(Scene, ATransitionStaysWithinItsTwoScenes) {
    TestProject project;
    QZScene* first = project.add(kRed, 0, 1).scene;
    project.add(kGreen, 1, 2);
    project.add(kBlue, 2, 3);
    for (const int32_t mode : {QZ_TRANSITION_CENTERED, QZ_TRANSITION_AFTER_CUT}) {
        QZSetSceneTransitionMode(project, first, mode);
        // Ten seconds are asked for, but each scene has one. Taken as given, the transition would
        // run past 2 s into the blue scene, which has no part in it.
        EXPECT_OK(QZSetSceneTransition(project, first, stillFile(Picture(8, 8, kGrey)).c_str(), seconds(10)));
        EXPECT_THAT(project.snapshot(1.9).at(5, 5), IsColor(kGreen));
        EXPECT_THAT(project.snapshot(2.5).at(5, 5), IsColor(kBlue));
        EXPECT_EQ(QZGetTotalPlaybackTime(project), seconds(3));
    }
}

TEST_P(SceneEdit, AddedMainTrackStaysBelowLayersAndDeletedScenesGo) {
    const auto pip = project.addPictureInPicture(stillFile(Picture(64, 72, kBlue)), kLeftHalf);
    enterStage();
    const auto main = project.add(kRed);
    EXPECT_THAT(project.snapshot(), HasQuadrants(kBlue, kRed, kBlue, kRed));

    EXPECT_OK(QZDeleteScene(pip.scene));
    EXPECT_THAT(project.snapshot(), HasQuadrants(kRed, kRed, kRed, kRed));
    // The new media goes in before the old one is deleted, so the scene is never empty. At 32 by
    // 72 it keeps its shape and stands centred, from x = 48 to 80.
    ASSERT_NE(QZSceneAddMedia(main.scene, stillFile(Picture(32, 72, kGreen)).c_str()), nullptr);
    EXPECT_OK(QZSceneDeleteMedia(main.media));
    const Picture frame = project.snapshot();
    EXPECT_EQ(frame.count(kRed), 0);
    EXPECT_EQ(frame.boundsOf(kGreen), (Box{48, 0, 80, 72}));
}

TEST_P(SceneEdit, LayersStackByLevelThenByOrderOfAdding) {
    project.add(kWhite);
    const auto red = project.addPictureInPicture(stillFile(Picture(128, 72, kRed)), kWholeFrame);
    const auto blue = project.addPictureInPicture(stillFile(Picture(128, 72, kBlue)), kWholeFrame);
    enterStage();
    EXPECT_OK(QZSetPIPSceneLevel(project, red.scene, 7));
    EXPECT_THAT(project.snapshot().at(5, 5), IsColor(kRed));
    // Both layers are now at level 7, and the one added later wins the tie.
    EXPECT_OK(QZUpdatePIPSceneLevel(project, blue.scene, 7));
    EXPECT_THAT(project.snapshot().at(5, 5), IsColor(kBlue));
    EXPECT_OK(QZDeleteScene(blue.scene));
    EXPECT_THAT(project.snapshot().at(5, 5), IsColor(kRed));
}

TEST_P(SceneEdit, Backgrounds) {
    // The square takes x = 28 to 100 of the 128 columns, red up to 64 and green from there.
    // Columns 5 and 122 therefore show the background and column 40 the picture.
    const auto [scene, media] = project.add(Picture(72, 72, kRed).fill({36, 0, 72, 72}, kGreen));
    enterStage();
    const QZColor blue{0, 0, 1, 1};
    EXPECT_OK(QZSetSceneBackGroundColor(scene, &blue));
    EXPECT_THAT(project.snapshot().at(5, 5), IsColor(kBlue));

    EXPECT_OK(QZSetSceneBackGroundImage(scene, stillFile(Picture::quadrants(64, 64)).c_str()));
    Picture frame = project.snapshot();
    EXPECT_THAT(frame.at(5, 66), IsColor(kBlue));
    EXPECT_THAT(frame.at(122, 66), IsColor(kYellow));
    EXPECT_THAT(frame.at(40, 66), IsColor(kRed));

    EXPECT_OK(QZSetSceneBackGroundGaussBlur(scene, 0.2f));
    frame = project.snapshot();
    // The blur is made from the scene's own picture, red on the left and green on the right. The
    // image set before would give blue and yellow in this row.
    EXPECT_THAT(frame.at(5, 66), IsColor(kRed, 20));
    EXPECT_THAT(frame.at(122, 66), IsColor(kGreen, 20));

    EXPECT_OK(QZClearSceneBackGround(scene));
    EXPECT_EQ(project.snapshot().boundsOf(kRed), (Box{28, 0, 64, 72}));
    EXPECT_OK(QZSetMediaDisplayMode(media, QZ_DISPLAY_STRETCH));
    EXPECT_THAT(project.snapshot().at(5, 5), IsColor(kRed));
}

TEST_P(SceneEdit, BackgroundsOfLayersAndOfEmptiedScenes) {
    const auto [scene, media] = project.add(kRed);
    QZScene* layer = project.addPictureInPicture(stillFile(Picture(8, 8, kRed)), {0.5f, 0.5f, 1, 1}, 1, 2).scene;
    QZSetSceneBackGroundImage(scene, stillFile(Picture(8, 8, kGreen)).c_str());
    enterStage();
    EXPECT_OK(QZSceneDeleteMedia(media));
    EXPECT_OK(QZClearSceneBackGround(scene));
    EXPECT_EQ(project.snapshot(0.5).count(kGreen), 0);

    const QZColor blue{0, 0, 1, 1};
    EXPECT_OK(QZSetSceneBackGroundColor(layer, &blue));
    // The layer's media fills only the lower right quarter, yet its background reaches the
    // opposite corner of the frame.
    EXPECT_THAT(project.snapshot(1.5).at(5, 5), IsColor(kBlue));
}

TEST(Scene, TranslucentBackgroundColoursArePremultipliedLikeEveryPixel) {
    TestProject project;
    QZScene* scene = project.add(Picture(72, 72, kRed)).scene;
    const QZColor halfGreen{0, 1, 0, 0.5f};
    ASSERT_OK(QZSetSceneBackGroundColor(scene, &halfGreen));
    EXPECT_THAT(project.snapshot().at(5, 5), IsColor({0, 128, 0, 128}));

    // The project's own colour shows through a half-clear layer of the preview.
    TestProject preview;
    preview.add(Picture(128, 72, {255, 0, 0, 128}));
    const float halfBlue[] = {0, 0, 1, 0.5f};
    ASSERT_OK(QZSetBackGroundColor(preview, 1, halfBlue));
    preview.startPreview();
    // Premultiplied, the layer is {128, 0, 0, 128} and the colour beneath {0, 0, 128, 128}. Half
    // of the latter shows through: blue 64, and alpha 128 + 64 = 192.
    EXPECT_THAT(preview.snapshot().at(5, 5), IsColor({128, 0, 64, 192}));
}

TEST_P(SceneEdit, AMissingOrUnreadableBackgroundImageIsRefused) {
    QZScene* scene = project.add(Picture(72, 72, kRed)).scene;
    EXPECT_OK(QZSetSceneBackGroundImage(scene, stillFile(Picture(8, 8, kGreen)).c_str()));
    enterStage();
    for (const std::string& path : {scratchFile("text.png", "text"), scratchPath("missing.png"), std::string()}) {
        EXPECT_ERROR(QZSetSceneBackGroundImage(scene, path.c_str()), QZ_ERROR_CANNOT_OPEN) << path;
    }
    // A refused path leaves the earlier background in place.
    EXPECT_THAT(project.snapshot().at(5, 5), IsColor(kGreen));
}

TEST_P(SceneEdit, PicturesDeletedAfterTheyWereSetAreLeftOut) {
    const Picture quadrants = Picture::quadrants(128, 72);
    QZMedia* masked = project.add(quadrants, 0, 1).media;
    QZScene* framed = project.add(Picture(72, 72, kRed), 1, 2).scene;
    QZMedia* maskedByVideo = project.add(quadrants, 2, 3).media;
    // White keeps and black clears, so (32, 54), in the lower half, is clear as long as the mask
    // works and shows the picture once it is gone.
    const std::string mask = stillFile(Picture(32, 32, kBlack).fill({0, 0, 32, 16}, kWhite));
    const std::string background = stillFile(Picture(8, 8, kGreen));
    const std::string maskVideo = makeClip("mask.mp4", {Picture(64, 36, kBlack).fill({0, 0, 64, 18}, kWhite)});
    ASSERT_OK(QZSetMediaMaskImg(masked, mask.c_str()));
    ASSERT_OK(QZSetSceneBackGroundImage(framed, background.c_str()));
    ASSERT_OK(QZSetMediaMaskVideo(maskedByVideo, maskVideo.c_str()));
    enterStage();
    EXPECT_THAT(project.snapshot(1.5).at(5, 36), IsColor(kGreen));
    EXPECT_THAT(project.snapshot(2.5).at(32, 54), IsColor(kClear));

    for (const std::string& path : {mask, background, maskVideo}) std::filesystem::remove(path);
    EXPECT_THAT(project.snapshot(0.5).at(32, 54), IsColor(quadrants.at(32, 54)));
    // A lost mask leaves its picture whole, but a lost background leaves the sides clear.
    EXPECT_THAT(project.snapshot(1.5).at(5, 36), IsColor(kClear));
    EXPECT_THAT(project.snapshot(2.5).at(32, 54), IsColor(quadrants.at(32, 54)));
    const std::vector<Picture> frames = project.exportFrames();
    // Three seconds at 10 frames a second, so frame 25 below is at 2.5 s, in the scene masked by
    // the video.
    ASSERT_EQ(frames.size(), 30U);
    EXPECT_THAT(frames[25].at(32, 54), IsColor(quadrants.at(32, 54), kCodecTolerance));
}

// The lines of the library's log, at warning level and above, that name `path` while `run` runs.
template <typename Run>
int logLinesNaming(const std::string& path, Run&& run) {
    // The log must go to standard output before the capture starts, and the level keeps
    // informational lines out of the count.
    QZSetLogType(QZ_LOG_TO_STDOUT, nullptr);
    QZSetLogLevel(QZ_LOG_WARNING);
    testing::internal::CaptureStdout();
    run();
    const std::string log = testing::internal::GetCapturedStdout();
    // The level is left at info and the log off, whatever they were before the call.
    QZSetLogLevel(QZ_LOG_INFO);
    QZSetLogType(QZ_LOG_OFF, nullptr);
    std::istringstream lines(log);
    int count = 0;
    // A line counts once, however often it names the path.
    for (std::string line; std::getline(lines, line);) count += line.find(path) != std::string::npos;
    return count;
}

TEST(Scene, AMaskGoneAfterTheBuildIsLeftOutWithAFewLinesInTheLogNotOneAFrame) {
    TestProject project;
    const Picture quadrants = Picture::quadrants(128, 72);
    QZMedia* byPicture = project.add(quadrants, 0, 2).media;
    QZMedia* byVideo = project.add(quadrants, 2, 4).media;
    const std::string mask = stillFile(Picture(32, 32, kBlack).fill({0, 0, 32, 16}, kWhite));
    const std::string maskVideo = makeClip("mask.mp4", {Picture(64, 36, kBlack).fill({0, 0, 64, 18}, kWhite)}, 2);
    ASSERT_OK(QZSetMediaMaskImg(byPicture, mask.c_str()));
    ASSERT_OK(QZSetMediaMaskVideo(byVideo, maskVideo.c_str()));
    EXPECT_THAT(project.snapshot(0.5).at(32, 54), IsColor(kClear));
    EXPECT_THAT(project.snapshot(2.5).at(32, 54), IsColor(kClear));

    // Gone once the project is built with them, so that the export's frames find them missing.
    for (const auto& [path, frame] : {std::pair{mask, 5}, std::pair{maskVideo, 25}}) {
        SCOPED_TRACE(path);
        // One file goes at a time. In the second round the picture's mask is still missing, but
        // only lines with the video's path are counted.
        std::filesystem::remove(path);
        std::vector<Picture> frames;
        // A failure for each frame that its reader had been asked for by then, six at most, and a warning; each
        // frame used to try the file again and log its failure.
        constexpr int kMostLines = 7;
        // Each masked scene lasts 20 of the 40 frames, so one line a frame would far exceed the
        // limit.
        EXPECT_LE(logLinesNaming(path, [&] { frames = project.exportFrames(); }), kMostLines);
        ASSERT_EQ(frames.size(), 40U);
        EXPECT_THAT(frames[frame].at(32, 54), IsColor(quadrants.at(32, 54), kCodecTolerance));
    }
}

TEST_P(SceneEdit, MovesAndHides) {
    project.add(kWhite, 0, 5);
    const auto clip = makeClip("clip.mp4", {Picture(128, 72, kRed), Picture(128, 72, kGreen)});
    const auto pip = project.addPictureInPicture(clip, kWholeFrame, 0, 1);
    enterStage();
    EXPECT_OK(QZUpdateSceneTimeline(pip.scene, seconds(2), seconds(4)));
    // Moving also lengthens the layer from 1 s to 2 s. The clip starts with the scene's new start,
    // red first and then green, and the old place at 0.5 s is free again.
    for (const auto& [time, color] : {std::pair{0.5, kWhite}, {2.5, kRed}, {3.5, kGreen}, {4.5, kWhite}}) {
        EXPECT_THAT(project.snapshot(time).at(5, 5), IsColor(color, kCodecTolerance)) << time;
    }
    EXPECT_OK(QZSetSceneStatus(pip.scene, 0));
    EXPECT_THAT(project.snapshot(2.5).at(5, 5), IsColor(kWhite));
    EXPECT_OK(QZSetSceneStatus(pip.scene, 1));
    EXPECT_THAT(project.snapshot(2.5).at(5, 5), IsColor(kRed, kCodecTolerance));
}

TEST_P(SceneEdit, HiddenAndRepeatingFromTheStart) {
    project.add(kWhite, 0, 4);
    const auto pip = project.addPictureInPicture(stillFile(Picture(128, 72, kRed)), kWholeFrame, 0, 4);
    const auto hidden = project.addPictureInPicture(stillFile(Picture(128, 72, kBlue)), kWholeFrame, 0, 4);
    QZSetMediaTimeLine(pip.media, seconds(0.5), seconds(1));
    enterStage();
    EXPECT_OK(QZSetSceneStatus(hidden.scene, 0));
    EXPECT_OK(QZSetSceneRepeat(pip.scene, 1));
    // Each round lasts 1 s, up to the media's end, and includes the empty half second before it:
    // 2.25 s falls in the gap and 2.75 s in the picture. Blue at either time would mean that the
    // hidden layer on top was drawn.
    EXPECT_THAT(project.snapshot(2.25).at(5, 5), IsColor(kWhite));
    EXPECT_THAT(project.snapshot(2.75).at(5, 5), IsColor(kRed));
}

TEST_P(SceneEdit, PictureOverlaysAndStickers) {
    project.add(kWhite, 0, 3);
    enterStage();
    const std::string leftHalfRed = stillFile(Picture(64, 64, kClear).fill({0, 0, 32, 64}, kRed));
    ASSERT_NE(QZAddOverlay(project, leftHalfRed.c_str(), 0, seconds(2)), nullptr);
    QZRect rect{0, 0.5f, 0, 0};
    QZScene* sticker = QZAddSticker(project, stillFile(Picture(8, 8, kBlue)).c_str(), seconds(1), seconds(3), &rect);
    // The rectangle is also an output: a right and bottom of 0 are replaced by the edges that the
    // sticker really got.
    EXPECT_THAT(rect, testing::FieldsAre(0, 0.5f, 1, 1));
    EXPECT_THAT(project.snapshot(0.5), HasQuadrants(kRed, kWhite, kRed, kWhite));
    EXPECT_THAT(project.snapshot(1.5), HasQuadrants(kRed, kWhite, kBlue, kBlue));

    rect = {0.5f, 0, 1, 0.5f};
    EXPECT_OK(QZSetMediaShowRect(QZGetStickerMedia(sticker), &rect));
    // Clearing the overlays must spare the sticker, which has just moved to the upper right.
    EXPECT_OK(QZClearOverlay(project));
    EXPECT_THAT(project.snapshot(1.5), HasQuadrants(kWhite, kBlue, kWhite, kWhite));
    EXPECT_OK(QZClearSticker(project));
    EXPECT_EQ(project.snapshot(1.5).count(kBlue), 0);
    EXPECT_EQ(QZAddOverlay(project, scratchPath("missing.png").c_str(), 0, 1), nullptr);
}

TEST_P(SceneEdit, VideoOverlaysLetTheirBlackStayClear) {
    project.add(kBlue, 0, 6);
    const auto clip = makeClip("glow.MP4", {Picture(128, 72, kBlack).fill({0, 0, 64, 36}, kRed)});
    QZScene* overlay = QZAddOverlay(project, clip.c_str(), 0, seconds(3));
    enterStage();
    constexpr Rgba kMagenta{255, 0, 255};
    // Red over blue gives magenta, so the colours add up. Black adds nothing, and the scene shows
    // unchanged there.
    EXPECT_THAT(project.snapshot(2.5), HasQuadrants(kMagenta, kBlue, kBlue, kBlue, kCodecTolerance));

    EXPECT_OK(QZUpdateSceneTimeline(overlay, seconds(4), seconds(5)));
    // As large as the frame but half outside it, so the clip's red upper left quarter lands in the
    // frame's lower right one.
    QZRect rect{0.5f, 0.5f, 1.5f, 1.5f};
    EXPECT_OK(QZSetMediaShowRect(QZGetStickerMedia(overlay), &rect));
    EXPECT_THAT(project.snapshot(2.5), HasQuadrants(kBlue, kBlue, kBlue, kBlue));
    EXPECT_THAT(project.snapshot(4.5), HasQuadrants(kBlue, kBlue, kBlue, kMagenta, kCodecTolerance));
    EXPECT_OK(QZSetSceneStatus(overlay, 0));
    EXPECT_THAT(project.snapshot(4.5), HasQuadrants(kBlue, kBlue, kBlue, kBlue));
    EXPECT_OK(QZDeleteScene(overlay));
}

class TransitionEdit : public StagedEditTest {
protected:
    // Black on the left, where the incoming scene shows first, and white on the right.
    std::string wipe() { return stillFile(Picture(128, 72, kWhite).fill({0, 0, 64, 72}, kBlack)); }

    // The wipe has only two levels, so in mid-transition each scene holds half of the 9216 pixels,
    // 4608. Over 3000 of both colours therefore cannot be a frame of one scene alone.
    bool isWiping(double time) {
        const Picture frame = project.snapshot(time);
        return frame.count(kRed) > 3000 && frame.count(kBlue) > 3000;
    }
};
INSTANTIATE_FOR_EACH_STAGE(TransitionEdit);

TEST_P(TransitionEdit, FollowsItsModeItsScenesAndTheirDeletion) {
    // Added out of order, so that the incoming scene's group starts out below the outgoing one.
    QZScene* second = project.add(kBlue, 2, 5).scene;
    QZScene* first = project.add(kRed, 0, 2).scene;
    enterStage();
    // The cut is at 2 s and the transition lasts 1 s, so it runs from 1 to 2, 2 to 3 or 1.5 to
    // 2.5. A distance of 0.6 from the middle is just outside. The centred mode comes last and
    // stays for the checks below.
    for (const auto& [mode, middle] :
         {std::pair{QZ_TRANSITION_BEFORE_CUT, 1.5}, {QZ_TRANSITION_AFTER_CUT, 2.5}, {QZ_TRANSITION_CENTERED, 2.0}}) {
        QZSetSceneTransitionMode(project, first, mode);
        ASSERT_OK(QZSetSceneTransition(project, first, wipe().c_str(), seconds(1)));
        EXPECT_TRUE(isWiping(middle - 0.1)) << mode;
        EXPECT_TRUE(isWiping(middle + 0.1)) << mode;
        EXPECT_FALSE(isWiping(middle - 0.6)) << mode;
        EXPECT_FALSE(isWiping(middle + 0.6)) << mode;
    }

    // With a gap from 2 to 3 s the scenes no longer meet, and the transition does not play.
    EXPECT_OK(QZUpdateSceneTimeline(second, seconds(3), seconds(5)));
    EXPECT_THAT(project.snapshot(1.9), HasQuadrants(kRed, kRed, kRed, kRed));
    // The scenes meet again at 3 s. The transition returns without being set anew, so the gap only
    // suspended it.
    EXPECT_OK(QZUpdateSceneTimeline(first, 0, seconds(3)));
    EXPECT_TRUE(isWiping(2.9));

    EXPECT_OK(QZDeleteSceneTransition(project, first));
    EXPECT_FALSE(isWiping(2.9));
    ASSERT_OK(QZSetSceneTransition(project, first, wipe().c_str(), seconds(1)));
    EXPECT_TRUE(isWiping(3.1));
    // Without an incoming scene the outgoing one plays alone to its end.
    EXPECT_OK(QZDeleteScene(second));
    EXPECT_THAT(project.snapshot(2.9), HasQuadrants(kRed, kRed, kRed, kRed));
}

TEST_P(TransitionEdit, SetBeforeItsSceneIsAdded) {
    project.add(kBlue, 1, 3);
    enterStage();
    // The two scenes share the time from 1 to 2 s, which the overlapping transition of 1 s fills.
    // Mode and transition are given while the scene is in no project yet, and must still hold once
    // it is added.
    QZScene* first = QZCreateScene(0, seconds(2));
    QZSceneAddMedia(first, stillFile(Picture(128, 72, kRed)).c_str());
    QZSetSceneTransitionMode(project, first, QZ_TRANSITION_OVERLAP);
    ASSERT_OK(QZSetSceneTransition(project, first, wipe().c_str(), seconds(1)));
    ASSERT_OK(QZAddScene(project, first));
    EXPECT_TRUE(isWiping(1.5));

    // A path that leads nowhere cannot be opened, while a null path or an existing file of an
    // unusable kind is invalid.
    EXPECT_ERROR(QZSetSceneTransition(project, first, scratchPath("missing.png").c_str(), 1), QZ_ERROR_CANNOT_OPEN);
    EXPECT_ERROR(QZSetSceneTransition(project, first, scratchPath("missing").c_str(), 1), QZ_ERROR_CANNOT_OPEN);
    EXPECT_ERROR(QZSetSceneTransition(project, first, scratchFile("old.divu", "?").c_str(), 1), QZ_ERROR_INVALID);
    EXPECT_ERROR(QZSetSceneTransition(project, first, nullptr, 1), QZ_ERROR_INVALID);
    EXPECT_ERROR(QZSetSceneTransition(project, first, "", 1), QZ_ERROR_INVALID);
    EXPECT_ERROR(QZSetSceneTransitionWithGrayImage(project, first, "", 1), QZ_ERROR_INVALID);
    // A package's folder, where its file was meant.
    scratchFile("wave/config.json", R"({"builtIn": "overlap"})");
    EXPECT_ERROR(QZSetSceneTransition(project, first, scratchPath("wave").c_str(), 1), QZ_ERROR_INVALID);
    // None of the refusals has disturbed the transition set at first.
    EXPECT_TRUE(isWiping(1.5));
}

}  // namespace
}  // namespace tervyn::test
