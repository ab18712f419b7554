/*
 * Checks when and where image captions show in a frame of 128 by 72 pixels, by means of snapshots,
 * the total playback time and exported frames. Each test builds a project with a caption, calls
 * enterStage() and then edits or looks, so the same expectations have to hold in every stage the
 * suite runs in. A caption whose end is 0 has no end of its own: it lasts as long as the rest of
 * the project does, without making the project longer.
 */
#include "tests/host/edit_stages.h"
#include "tests/support/clips.h"

namespace tervyn::test {
namespace {

class ImageCaptionGroup : public StagedEditTest {
protected:
    // Over four seconds of black.
    QZMedia* addCaption(const Picture& picture, QZRect rect, double start, double end) {
        project.add(kBlack, 0, 4);
        QZMedia* caption =
            QZCreateImageCaption(project, stillFile(picture).c_str(), seconds(start), seconds(end), &rect);
        EXPECT_OK(QZAddImageCaption(project, caption));
        return caption;
    }
};
INSTANTIATE_FOR_EACH_STAGE(ImageCaptionGroup);

TEST_P(ImageCaptionGroup, IsCutAtTheSidesAndLastsToTheProjectsEnd) {
    // The wide rectangle set below is 256 pixels across and starts at -64, so the picture is
    // doubled and column x lands at 2x - 64. The white strips then cover -64 to -4 and 132 to 192,
    // both outside the frame, while the middle of the quadrants at column 64 stays at 64. A
    // picture squeezed into the frame instead of cut would show white.
    const Picture picture = Picture::quadrants(128, 36).fill({0, 0, 30, 36}, kWhite).fill({98, 0, 128, 36}, kWhite);
    QZMedia* caption = addCaption(picture, {0, 0, 0.5f, 0.5f}, 1, 0);
    enterStage();
    const QZRect wide{-0.5f, 0, 1.5f, 1};
    EXPECT_OK(QZSetImageCaptionShowRect(project, caption, &wide));
    EXPECT_THAT(project.snapshot(0.5), HasQuadrants(kBlack, kBlack, kBlack, kBlack));
    const Picture frame = project.snapshot(3.9);
    EXPECT_THAT(frame, HasQuadrants());
    EXPECT_EQ(frame.count(kWhite), 0);
}

TEST_P(ImageCaptionGroup, WithoutAnEndFollowsTheProjectsEnd) {
    QZScene* first = project.add(kBlack, 0, 2).scene;
    const QZRect rect{0, 0, 0.5f, 1};
    QZMedia* caption = QZCreateImageCaption(project, stillFile(Picture(8, 8, kWhite)).c_str(), 0, 0, &rect);
    ASSERT_OK(QZAddImageCaption(project, caption));
    enterStage();
    QZScene* second = project.add(kBlack, 2, 4).scene;
    EXPECT_EQ(project.snapshot(3.9).boundsOf(kWhite), (Box{0, 0, 64, 72}));
    // The end moves both ways. Pulling the second scene to 1 to 3 s shortens the project to 3 s,
    // and stretching the first to 5 s below makes the earlier scene the one that ends last.
    EXPECT_OK(QZUpdateSceneTimeline(second, seconds(1), seconds(3)));
    EXPECT_EQ(project.snapshot(2.9).boundsOf(kWhite), (Box{0, 0, 64, 72}));
    EXPECT_EQ(QZGetTotalPlaybackTime(project), seconds(3));
    EXPECT_OK(QZUpdateSceneTimeline(first, seconds(0), seconds(5)));
    EXPECT_EQ(project.snapshot(4.9).boundsOf(kWhite), (Box{0, 0, 64, 72}));
}

TEST_P(ImageCaptionGroup, WithoutAnEndAfterTheRestAddsNothing) {
    project.add(kBlack, 0, 3);
    const QZRect rect{0, 0, 0.5f, 1};
    // This caption would start at 4 s, after the scene has ended at 3 s, so it has no time to show
    // in. At ten frames a second the export keeps its 30 frames.
    QZMedia* late = QZCreateImageCaption(project, stillFile(Picture(8, 8, kWhite)).c_str(), seconds(4), 0, &rect);
    ASSERT_OK(QZAddImageCaption(project, late));
    enterStage();
    EXPECT_EQ(QZGetTotalPlaybackTime(project), seconds(3));
    // One of the stages is a running preview, so it is stopped before the export. The result goes
    // unchecked because the other stages pass here too.
    QZPreviewStop(project);
    EXPECT_EQ(project.exportFrames().size(), 30u);
}

TEST_P(ImageCaptionGroup, WithoutAnEndFollowsMusicAndTheOtherCaptions) {
    project.add(kBlack, 0, 2);
    const QZRect left{0, 0, 0.5f, 1};
    QZMedia* open = QZCreateImageCaption(project, stillFile(Picture(8, 8, kWhite)).c_str(), 0, 0, &left);
    ASSERT_OK(QZAddImageCaption(project, open));
    enterStage();
    // The point lies in the left half, which the open caption fills. The closed caption starts at
    // column 96 and cannot cover it.
    const auto expectCaptionAt = [&](double time) {
        EXPECT_THAT(project.snapshot(time).at(8, 36), IsColor(kWhite)) << "at " << time << " s";
    };
    const auto expectProjectEnd = [&](double end) {
        expectCaptionAt(end - 0.1);
        EXPECT_EQ(QZGetTotalPlaybackTime(project), seconds(end));
    };

    // Music that is added whole plays to the end of its file.
    QZAudioMedia* music = QZAddAudioMedia(project, makeTone("three.wav", 3).c_str(), 1, 0, 0, 0, 0);
    ASSERT_TRUE(music);
    expectCaptionAt(2.9);
    QZCaption* text = QZCreateCaptionFromConfigure(stillFile(Picture(8, 8, kGrey)).c_str(), 0);
    ASSERT_OK(QZUpdateCaptionTimeline(text, 0, seconds(4)));
    ASSERT_OK(QZAddCaption(project, text));
    expectCaptionAt(3.9);
    const QZRect right{0.75f, 0, 1, 1};
    QZMedia* closed = QZCreateImageCaption(project, stillFile(Picture(8, 8, kGrey)).c_str(), 0, seconds(4.5), &right);
    ASSERT_OK(QZAddImageCaption(project, closed));
    // The end is moved from 4.5 to 5 s after the caption was added, so the open caption must
    // follow the changed time and not the one given at creation.
    ASSERT_OK(QZSetImageCaptionTimeLine(project, closed, 0, seconds(5)));
    expectProjectEnd(5);

    // What reaches furthest is taken away step by step: without the closed caption the text ends
    // the project at 4 s, and without the text the music does at 3 s, still beyond the scene's 2
    // s.
    ASSERT_OK(QZDeleteImageCaption(project, closed));
    expectProjectEnd(4);
    ASSERT_OK(QZDeleteCaption(text));
    expectProjectEnd(3);
    QZPreviewStop(project);
    const std::vector<Picture> frames = project.exportFrames();
    ASSERT_EQ(frames.size(), 30u);
    EXPECT_THAT(frames.back().at(8, 36), IsColor(kWhite));
}

TEST_P(ImageCaptionGroup, FadesAndEntersAtItsSpeed) {
    QZMedia* caption = addCaption(Picture(8, 8, kWhite), {0, 0, 0.5f, 1}, 0, 1);
    enterStage();
    EXPECT_OK(QZSetImageCaptionTimeLine(project, caption, seconds(1), seconds(4)));
    EXPECT_OK(QZSetImageCaptionFadeTime(project, caption, 0, seconds(1)));
    EXPECT_OK(QZSetImageCaptionAnimation(project, caption, QZ_ENTER_FROM_LEFT));
    EXPECT_EQ(project.snapshot(0.5).count(kWhite), 0);
    // Half a second after the start the caption covers 32 of its 64 columns, so entering takes one
    // second at normal speed. The fade takes the last second, 3 to 4 s, and is half done at 3.5 s.
    EXPECT_EQ(project.snapshot(1.5).boundsOf(kWhite), (Box{0, 0, 32, 72}));
    EXPECT_THAT(project.snapshot(3.5).at(30, 30), IsColor(kGrey, 4));

    EXPECT_OK(QZSetImageCaptionSpeed(project, caption, 2));
    // A preview takes the speed with the caption's next change.
    if (GetParam() == EditStage::Previewing) QZSetImageCaptionTimeLine(project, caption, seconds(1), seconds(4));
    // Double speed halves both times: the entrance is complete after 0.5 s, and the fade runs from
    // 3.5 to 4 s, which puts its middle at 3.75 s.
    EXPECT_EQ(project.snapshot(1.5).boundsOf(kWhite), (Box{0, 0, 64, 72}));
    EXPECT_THAT(project.snapshot(3.75).at(30, 30), IsColor(kGrey, 4));
}

}  // namespace
}  // namespace tervyn::test
