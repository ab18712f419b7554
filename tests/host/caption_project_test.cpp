// Captions among the other things of a project, in its preview and in its export.

#include <atomic>
#include <mutex>
#include <thread>

#include "tests/host/caption_fixture.h"
#include "tests/host/edit_stages.h"
#include "tests/support/clips.h"

namespace tervyn::test {
namespace {

// Puts captions next to clips, picture-in-picture scenes and transitions, and checks pixels from
// snapshots, the running preview and the export against one another. The tests share the project
// that CaptionTest holds, with its background clip. Many take a picture first, change the project,
// and ask for distance 0 or for the same box afterwards.
class CaptionInProject : public CaptionTest {
protected:
    QZCaption* addBlock(Rgba color) { return addFile(stillFile(Picture(40, 40, color))); }

    // Adds, changes and deletes captions of every kind.
    void churn(int rounds) {
        const std::string wave = examplePackage("animations/letter_wave");
        for (int round = 0; round < rounds; ++round) {
            const Text text = addText();
            QZCaption* sticker = addFile(examplePackage("stickers/sparkle"));
            const CaptionKeyFrame key{.nTime = seconds(round), .fScale = 1};
            const CaptionTextStyle style{.nEnd = 2, .color = kRedColor};
            // Taken anew in each round, because the item it belongs to goes with its caption at
            // the end of the round.
            QZCaptionItemAnimation* added = QZAddCaptionItemAnimation(text.item, wave.c_str(), 0, seconds(4));
            for (int32_t step = 0; step < 8; ++step) {
                EXPECT_OK(QZUpdateCaptionItemText(text.item, std::to_string(round * 1000 + step).c_str()));
                // In round 0 the text is a single digit, so a style with nEnd 2 reaches past its
                // end and must still be accepted.
                EXPECT_OK(QZSetCaptionItemTextStyle(text.item, &style, 1));
                EXPECT_OK(QZSetCaptionItemAnimationScriptParam(added, QZ_SCRIPT_PARAM_STRING, "word", "value"));
                EXPECT_OK(QZUpdateCaptionLevel(text.caption, step));
                EXPECT_TRUE(QZCreateCaptionKeyFrameAniamtion(sticker, &key));
                QZGetCaptionSize(text.caption);
                // Spreads the changes over many frames: eight steps of 2 ms make at least 16 ms a
                // round, so 30 rounds last 480 ms or more.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            EXPECT_EQ(QZClearCaptionKeyFrameAniamtion(sticker), 0);
            EXPECT_OK(round % 2 ? QZClearCaptions(project) : QZDeleteCaption(text.caption));
        }
    }
};

TEST_F(CaptionInProject, LooksTheSameInSnapshotExportAndPreviewWheneverItWasAdded) {
    const auto addBoth = [&] {
        QZSetCaptionPosition(addFile(examplePackage("captions/speech_bubble"), QZ_TEMPLATE_CAPTION), {0.5f, 0.3f});
        QZSetCaptionPosition(addText(itemParam(), captionParam(1, 3)).caption, {0.5f, 0.8f});
    };
    addBoth();
    // Taken before there is an export or a preview, so it is the reference for both.
    const Picture expected = project.snapshot(2);
    const auto bright = [](Rgba color) { return color.g > 160; };
    const std::vector<Picture> frames = project.exportFrames();
    ASSERT_EQ(frames.size(), 40U);
    // Frame 20 of 40 lies in the middle of the 4 seconds, at second 2 like the snapshot. Only the
    // box around the bright pixels is compared, with the matcher's tolerance, as encoded video
    // does not keep exact colors.
    EXPECT_THAT(frames[20].boundsWhere(bright), IsBox(expected.boundsWhere(bright)));

    project.startPreview();
    // Moves away from second 2, so that the next snapshot has to come back to it.
    project.snapshot(0);
    EXPECT_EQ(distance(project.snapshot(2), expected), 0);
    ASSERT_OK(QZClearCaptions(project));
    EXPECT_TRUE(ink(2).empty());
    // The first pair was there before the preview started and this one joins it while it runs;
    // both have to give the same pixels.
    addBoth();
    EXPECT_EQ(distance(project.snapshot(2), expected), 0);

    std::vector<uint8_t> bytes(160 * 90 * 4);
    ASSERT_OK(QZGetSnapShot(project, seconds(2), 160, 90, bytes.data()));
    const Box box = inkOf(expected);
    // The project's picture is 320 by 180 and this one 160 by 90, so each edge of the box lies at
    // half its former coordinate.
    EXPECT_THAT(inkOf(Picture::fromBgra(bytes.data(), 160, 90)),
                IsBox({box.left / 2, box.top / 2, box.right / 2, box.bottom / 2}));
}

TEST_F(CaptionInProject, AThumbnailOfAnotherShapeLeavesNoTrace) {
    std::vector<uint8_t> square(90 * 90 * 4);
    // A square of 90 by 90 from a 16:9 project. Anything laid out for this shape and then kept
    // would show up in the next ordinary picture.
    const auto takeThumbnail = [&] { ASSERT_OK(QZGetSnapShot(project, seconds(1), 90, 90, square.data())); };
    QZCaption* sticker = addSticker();
    takeThumbnail();
    EXPECT_EQ(ink(), kStickerBox);
    ASSERT_OK(QZDeleteCaption(sticker));

    // The wrap width is a fraction of the frame, so the line breaks depend on the frame size that
    // the text was laid out for.
    ASSERT_OK(QZSetCaptionWordWarpSize(addText(itemParam("HH HH HH", 30)).caption, 0.5f, QZ_ALIGN_LEFT));
    const Box wrapped = ink();
    takeThumbnail();
    EXPECT_EQ(ink(), wrapped);
}

TEST_F(CaptionInProject, LiesByLevelAndThenByTheOrderOfAdding) {
    QZCaption* red = addBlock(kRed);
    // Covers the whole frame, so the center shows green whenever no caption lies above this scene.
    QZScene* green = project.addPictureInPicture(stillFile(Picture(320, 180, kGreen)), {0, 0, 1, 1}).scene;
    EXPECT_THAT(center(), IsColor(kGreen));
    QZCaption* yellow = addBlock(kYellow);
    EXPECT_THAT(center(), IsColor(kYellow));
    // Red was added first and lay at the bottom; level 2 lifts it over the later green and yellow,
    // which shows that level counts before order.
    ASSERT_OK(QZUpateCaptionLevel(red, 2));
    EXPECT_THAT(center(), IsColor(kRed));
    ASSERT_OK(QZUpdatePIPSceneLevel(project, green, 5));
    EXPECT_THAT(center(), IsColor(kGreen));

    ASSERT_OK(QZDeleteCaption(yellow));
    QZCaption* white = QZCreateCaptionFromConfigure(stillFile(Picture(40, 40, kWhite)).c_str(), 0);
    ASSERT_OK(QZUpdateCaptionTimeline(white, 0, seconds(1)));
    // Set before the caption joins the project, so the level has to survive the adding. It must
    // exceed the 5 that green now has.
    ASSERT_OK(QZUpdateCaptionLevel(white, 100));
    ASSERT_OK(QZAddCaption(project, white));
    EXPECT_THAT(center(), IsColor(kWhite));
}

TEST_F(CaptionInProject, ABoundCaptionShowsWithItsSceneAndTakesPartInItsTransition) {
    project.add(kBlue, 4, 8);
    CaptionItemParam red = itemParam("H");
    red.clrText = kRedColor;
    const Text bound = addText(red, captionParam(0, 8));
    // Stays unbound, as a control: it must neither move nor vanish when the red one does.
    QZSetCaptionPosition(addText(itemParam("H"), captionParam(0, 8)).caption, {0.1f, 0.2f});
    const Picture both = project.snapshot(1);
    ASSERT_OK(QZCaptionBindScence(project, bound.caption, background.scene));
    EXPECT_EQ(distance(project.snapshot(1), both), 0);
    // The caption's own span runs to second 8, but its scene has ended by second 6, so binding
    // alone hides it.
    EXPECT_EQ(project.snapshot(6).count(kRed), 0);

    ASSERT_OK(QZSetSceneTransitionMode(project, background.scene, QZ_TRANSITION_BEFORE_CUT));
    ASSERT_OK(QZSetSceneTransition(project, background.scene, examplePackage("transitions/left").c_str(), seconds(2)));
    // The transition takes the 2 seconds before the cut at 4, so 2.9 falls inside it.
    const Picture pushed = project.snapshot(2.9);
    const Box resting = both.boundsOf(kRed);
    const int shift = pushed.boundsOf(kRed).left - resting.left;
    EXPECT_LT(shift, -40);
    // The red letter has to be pushed as a whole: its box keeps its size and height and differs
    // only by the shift to the left.
    EXPECT_THAT(pushed.boundsOf(kRed), IsBox(moved(resting, shift, 0)));
    EXPECT_EQ(pushed.boundsOf(kWhite), both.boundsOf(kWhite));

    ASSERT_OK(QZCaptionBindScence(project, bound.caption, nullptr));
    // Unbound, the caption follows its own span again. Second 6 can be compared with second 1
    // because both clips look alike.
    EXPECT_EQ(distance(project.snapshot(6), both), 0);
}

TEST_F(CaptionInProject, IsNotBoundToAnotherProjectsScene) {
    const Text text = addText();
    const Picture shown = project.snapshot(1);
    // Makes sure that the text is visible, or the comparisons below would also pass on an empty
    // picture.
    ASSERT_GT(shown.count(kWhite), 100);
    TestProject other;
    const Placed elsewhere = other.add(kRed, 0, 4);
    EXPECT_ERROR(QZCaptionBindScence(other, text.caption, elsewhere.scene), QZ_ERROR_INVALID);
    EXPECT_EQ(distance(project.snapshot(1), shown), 0);
    EXPECT_EQ(distance(other.snapshot(1), Picture(other.width, other.height, kRed)), 0);

    // Bound before it belonged to any project, it may join only the project of its scene.
    ASSERT_OK(QZDeleteCaption(text.caption));
    const Text free = makeText();
    ASSERT_OK(QZCaptionBindScence(other, free.caption, elsewhere.scene));
    EXPECT_ERROR(QZAddCaption(project, free.caption), QZ_ERROR_INVALID);
    // Passing null releases the caption, and the project that refused it a moment ago now takes
    // it.
    ASSERT_OK(QZCaptionBindScence(other, free.caption, nullptr));
    ASSERT_OK(QZAddCaption(project, free.caption));
    EXPECT_EQ(distance(project.snapshot(1), shown), 0);
}

TEST_F(CaptionInProject, LengthensTheTimelineForAsLongAsItIsThere) {
    project.startPreview();
    const Text text = addText(itemParam(), captionParam(0, 6));
    // The clips end at 4 and the caption at 6, so the caption sets the total; the text must also
    // be drawn at 5, after the last clip.
    EXPECT_EQ(QZGetTotalPlaybackTime(project), seconds(6));
    EXPECT_GT(project.snapshot(5).count(kWhite), 100);
    ASSERT_OK(QZUpdateCaptionTimeline(text.caption, 0, seconds(5)));
    EXPECT_EQ(QZGetTotalPlaybackTime(project), seconds(5));
    ASSERT_OK(QZDeleteCaption(text.caption));
    EXPECT_EQ(QZGetTotalPlaybackTime(project), seconds(4));
}

TEST_F(CaptionInProject, KeepsItsShapeWhenTheFrameChangesItsOwn) {
    addSticker();
    project.startPreview();
    ink();
    ASSERT_OK(QZSetFrameSize(project, 160, 320));
    std::vector<uint8_t> bytes(160 * 320 * 4);
    ASSERT_OK(QZGetSnapShot(project, seconds(0.5), 160, 320, bytes.data()));
    // The red part is 20 wide and 10 high, with its lower right corner in the middle of the frame
    // at 80, 160. Stretching along with the frame, to half the width and nearly twice the height,
    // would break this 2:1 shape.
    EXPECT_THAT(Picture::fromBgra(bytes.data(), 160, 320).boundsOf(kRed), IsBox({60, 150, 80, 160}));
}

TEST_F(CaptionInProject, ReportsItsSizeOnceForEachChangeAndIsADrawElement) {
    // Shared between the test and the callback, which may run on another thread, hence the mutex
    // around the sizes and the atomic flag.
    struct Host {
        QZCaption* caption;
        std::mutex mutex;
        std::vector<QZSize> sizes;
        std::atomic<bool> deletes = false;

        size_t count() {
            const std::scoped_lock lock(mutex);
            return sizes.size();
        }
    } host{addSticker()};
    const auto onSize = [](float, float, float width, float height, void* user) {
        Host& self = *static_cast<Host*>(user);
        // Deletes the caption from within its own callback. This comes before the size is
        // recorded, so a count of 3 tells the test that the deletion has returned.
        if (self.deletes) {
            EXPECT_OK(QZDeleteCaption(self.caption));
        }
        const std::scoped_lock lock(self.mutex);
        self.sizes.push_back({width, height});
    };
    ASSERT_OK(QZSetCaptionSizeChangeCallback(host.caption, onSize, &host));
    ASSERT_OK(QZSetCaptionTag(host.caption, "logo"));
    ASSERT_OK(QZUpdateCaptionLevel(host.caption, 3));
    ASSERT_OK(QZSetCaptionAngle(host.caption, 30.7f));
    ASSERT_OK(QZSetDrawVideoFrameCallback(project, [] {}));
    project.startPreview();
    ink(1);
    // A second frame with the size unchanged must not add a report; the wait below expects exactly
    // two, one for the first size and one for the new scale.
    ink(2);
    ASSERT_OK(QZSetCaptionScale(host.caption, 2));
    ASSERT_TRUE(eventually([&] { return host.count() == 2; }));
    EXPECT_THAT(host.sizes, testing::ElementsAre(IsSize(0.25f, 0.222f, 0.01f), IsSize(0.5f, 0.444f, 0.01f)));

    QZDrawElement element{};
    int32_t count = 1;
    ASSERT_OK(QZGetDrawElements(project, &element, &count));
    EXPECT_STREQ(element.tag, "logo");
    // The angle of 30.7 comes back as whole degrees, cut and not rounded.
    EXPECT_EQ(std::pair(element.kind, element.rotation), std::pair(3, 30));
    // QZSize only carries the two edges to the matcher. At scale 2 the caption is 0.5 by 0.444
    // around the center, so left is 0.5 - 0.25 = 0.25 and bottom is 0.5 + 0.222 = 0.722; the box
    // is that of the unrotated caption.
    EXPECT_THAT((QZSize{element.left, element.bottom}), IsSize(0.25f, 0.722f, 0.01f));

    host.deletes = true;
    ASSERT_OK(QZSetCaptionScale(host.caption, 3));
    ASSERT_TRUE(eventually([&] { return host.count() == 3; }));
    EXPECT_TRUE(ink().empty());
}

// A host that is told of a new size looks for it among the draw elements, even when it changed the caption while
// the frame before was being handed over.
TEST_F(CaptionInProject, IsToldOfASizeOnlyWithAFrameWhoseDrawElementsHaveIt) {
    struct Host {
        QZProject* project;
        QZCaption* caption;
        std::atomic<float> scaleInNextFrame = 0;
        std::mutex mutex;
        std::vector<std::pair<float, float>> widths;  // told, and of the draw element then

        size_t count() {
            const std::scoped_lock lock(mutex);
            return widths.size();
        }
    } host{project, addSticker()};
    const auto onFrame = [](int32_t, int32_t, int32_t, uint8_t*, void* user) {
        Host& self = *static_cast<Host*>(user);
        // The exchange makes the change happen once: the first frame to see a scale takes it and
        // leaves 0 for those that follow.
        if (const float scale = self.scaleInNextFrame.exchange(0); scale > 0) {
            EXPECT_OK(QZSetCaptionScale(self.caption, scale));
        }
        return int32_t{1};
    };
    const auto onSize = [](float, float, float width, float, void* user) {
        Host& self = *static_cast<Host*>(user);
        QZDrawElement element{};
        int32_t count = 1;
        // Asked inside the callback, because the two widths have to agree at the moment of the
        // report.
        EXPECT_OK(QZGetDrawElements(self.project, &element, &count));
        const std::scoped_lock lock(self.mutex);
        self.widths.emplace_back(width, element.right - element.left);
    };
    ASSERT_OK(QZSetCaptionSizeChangeCallback(host.caption, onSize, &host));
    ASSERT_OK(QZSetCaptionTag(host.caption, "logo"));
    ASSERT_OK(QZSetDrawVideoFrameCallback2(project, onFrame, &host));
    project.startPreview();
    ASSERT_OK(QZPreviewRefresh(project));
    ASSERT_TRUE(eventually([&] { return host.count() == 1; }));

    // The frame handed over during the change still has width 0.25. A report sent with it would
    // record 0.5 against 0.25, so it has to wait for the next frame.
    host.scaleInNextFrame = 2;
    ASSERT_OK(QZPreviewRefresh(project));
    ASSERT_TRUE(eventually([&] { return host.count() == 2; }));
    // No refresh follows here: the change by itself has to bring a new frame and its report.
    ASSERT_OK(QZSetCaptionScale(host.caption, 3));
    ASSERT_TRUE(eventually([&] { return host.count() == 3; }));

    const std::scoped_lock lock(host.mutex);
    const auto both = [](float width) {
        return testing::Pair(testing::FloatNear(width, 0.01f), testing::FloatNear(width, 0.01f));
    };
    EXPECT_THAT(host.widths, testing::ElementsAre(both(0.25f), both(0.5f), both(0.75f)));
}

TEST_F(CaptionInProject, MoreCaptionsThanTheLabelCacheHoldsAllDraw) {
    for (int index = 0; index < 100; ++index) {
        CaptionParam param = captionParam();
        // Places the captions in a grid of ten by ten. Index 37 is column 7, row 3, so its center
        // is 0.75, 0.35, which is pixel 240, 63 of the 320 by 180 frame and the point checked
        // below. The full block character covers that point with white.
        param.fCenterX = (static_cast<float>(index % 10) + 0.5f) / 10;
        param.fCenterY = (static_cast<float>(index / 10) + 0.5f) / 10;
        addText(itemParam("█", 14), param);
    }
    project.startPreview();
    ink(0);
    const Picture picture = project.snapshot();
    for (int index = 0; index < 100; ++index) {
        EXPECT_THAT(picture.at(index % 10 * 32 + 16, index / 10 * 18 + 9), IsColor(kWhite)) << index;
    }
}

TEST_F(CaptionInProject, MayChangeWhilePlaying) {
    project.startPreview();
    ASSERT_OK(QZPreview(project));
    churn(30);
    ASSERT_OK(QZPreviewPause(project));
    EXPECT_TRUE(ink().empty());
}

TEST_F(CaptionInProject, MayChangeWhileExporting) {
    const std::string path = scratchPath("out.mp4");
    ASSERT_OK(QZSetOutPath(project, path.c_str()));
    ASSERT_OK(QZEditMedia(project));
    // The export is already running here, and captions come and go under it. The file must still
    // have its 40 frames.
    churn(20);
    project.waitForExport();
    EXPECT_EQ(decodeFrames(path).size(), 40U);
}

// Runs each test once for every stage. enterStage() marks where the project passes into that
// stage, so edits before it are carried in and edits after it are applied there.
class ImageCaption : public StagedEditTest {
protected:
    QZMedia* add(Rgba color, double start = 1, double end = 3) {
        const QZRect rect{0.25f, 0.25f, 0.75f, 0.75f};
        QZMedia* media = QZCreateImageCaption(project, stillFile(Picture(64, 36, color)).c_str(), seconds(start),
                                              seconds(end), &rect);
        EXPECT_OK(QZAddImageCaption(project, media));
        return media;
    }
    Box ink(double time) { return inkOf(project.snapshot(time)); }
    Rgba center(double time) { return project.snapshot(time).atFraction(0.5, 0.5); }

    // The rectangle from 0.25 to 0.75 in a frame of 128 by 72. It is 64 by 36, the size of the
    // image itself.
    static constexpr Box kBox{32, 18, 96, 54};
    Placed background = project.add(kBlue, 0, 4);
};

TEST_P(ImageCaption, ShowsMovesHidesAndGoes) {
    enterStage();
    QZMedia* media = add(kRed);
    EXPECT_TRUE(ink(0.5).empty());
    EXPECT_EQ(ink(2), kBox);

    const QZRect corner{0, 0, 0.5f, 0.5f};
    ASSERT_OK(QZSetImageCaptionShowRect(project, media, &corner));
    ASSERT_OK(QZSetImageCaptionTimeLine(project, media, 0, seconds(3.6)));
    // Both times lay outside the old span of 1 to 3 and lie inside the new one of 0 to 3.6, so the
    // box shows the new place and the new span at once.
    EXPECT_EQ(ink(0.5), (Box{0, 0, 64, 36}));
    EXPECT_EQ(ink(3.5), (Box{0, 0, 64, 36}));
    ASSERT_OK(QZSetImageCaptionStatus(project, media, 1));
    EXPECT_TRUE(ink(2).empty());
    ASSERT_OK(QZSetImageCaptionStatus(project, media, 2));
    EXPECT_FALSE(ink(2).empty());

    EXPECT_EQ(QZDeleteImageCaption(project, background.media), invalidAtSite(4856));
    ASSERT_OK(QZDeleteImageCaption(project, media));
    // The same wrong media is refused with another code than above, because the project has no
    // image caption left.
    EXPECT_EQ(QZDeleteImageCaption(project, background.media), invalidAtSite(4838));
    add(kRed);
    add(kGreen);
    EXPECT_THAT(center(2), IsColor(kGreen));
    ASSERT_OK(QZClearImageCaptions(project));
    EXPECT_THAT(center(2), IsColor(kBlue));
}

TEST_P(ImageCaption, FadesAndEnters) {
    QZMedia* media = add(kRed);
    enterStage();
    ASSERT_OK(QZSetImageCaptionFadeTime(project, media, seconds(1), seconds(0.4)));
    // Half of the one-second fade in has passed, so red and blue mix evenly. At 2.9, 0.1 of the
    // 0.4 seconds of fade out remain, which leaves a quarter of red: 64, 0, 191.
    EXPECT_THAT(center(1.5), IsColor({128, 0, 127}, 4));
    EXPECT_THAT(center(2.2), IsColor(kRed));
    EXPECT_THAT(center(2.9), IsColor({64, 0, 191}, 4));

    // Ends the fades, so that the boxes below depend on the animation alone.
    ASSERT_OK(QZSetImageCaptionFadeTime(project, media, 0, 0));
    EXPECT_EQ(QZSetImageCaptionAnimation(project, media, 19), invalidAtSite(4748));
    ASSERT_OK(QZSetImageCaptionAnimation(project, media, QZ_ENTER_GROW));
    // Halfway through the entrance the image has half its size around the same center: 32 by 18
    // instead of 64 by 36. With the time cut to 0.4 seconds it is complete by 1.5.
    EXPECT_THAT(ink(1.5), IsBox({48, 27, 80, 45}));
    EXPECT_EQ(ink(2.2), kBox);
    ASSERT_OK(QZSetImageCaptionAnimationTime(project, media, seconds(0.4)));
    EXPECT_EQ(ink(1.5), kBox);
}

TEST_P(ImageCaption, RefusesAMediaThatIsNotOneOfItsImageCaptions) {
    add(kRed);
    TestProject other;
    other.add(kBlue, 0, 4);
    const QZRect whole{0, 0, 1, 1};
    // A proper image caption, only of another project, so being one is not enough to be accepted
    // here.
    QZMedia* foreign = QZCreateImageCaption(other, stillFile(Picture(8, 8, kGreen)).c_str(), 0, seconds(4), &whole);
    ASSERT_OK(QZAddImageCaption(other, foreign));
    enterStage();
    const QZRect corner{0, 0, 0.5f, 0.5f};
    for (QZMedia* media : {background.media, foreign}) {
        EXPECT_EQ(QZSetImageCaptionShowRect(project, media, &corner), invalidAtSite(4628));
        EXPECT_EQ(QZSetImageCaptionTimeLine(project, media, 0, seconds(2)), invalidAtSite(4558));
        EXPECT_EQ(QZSetImageCaptionFadeTime(project, media, seconds(1), 0), invalidAtSite(4703));
        EXPECT_EQ(QZSetImageCaptionAnimation(project, media, QZ_ENTER_GROW), invalidAtSite(4746));
        EXPECT_EQ(QZSetImageCaptionAnimationTime(project, media, seconds(1)), invalidAtSite(4791));
        EXPECT_EQ(QZSetImageCaptionStatus(project, media, 1), invalidAtSite(4916));
        EXPECT_EQ(QZSetImageCaptionBigSizePath(project, media, nullptr), invalidAtSite(4954));
        EXPECT_EQ(QZSetImageCaptionSpeed(project, media, 2), invalidAtSite(4992));
    }
    // A refused call must change nothing: a rectangle or status that got through would have moved
    // or hidden an image.
    EXPECT_EQ(ink(2), kBox);
    EXPECT_THAT(other.snapshot(2).atFraction(0.5, 0.5), IsColor(kGreen));
}

TEST_P(ImageCaption, RefusesSpansAndSpeedsThatCannotBeBuilt) {
    QZMedia* media = add(kRed);
    enterStage();
    for (const float speed : {NAN, INFINITY, 1e-30f, 2000.0f}) {
        EXPECT_ERROR(QZSetImageCaptionSpeed(project, media, speed), QZ_ERROR_INVALID) << speed;
    }
    const QZRect whole{0, 0, 1, 1};
    for (const auto& [start, end] : {std::pair{-1, 3}, {3, 1}}) {
        QZMedia* bad = QZCreateImageCaption(project, stillFile(Picture(8, 8, kGreen)).c_str(), seconds(start),
                                            seconds(end), &whole);
        // Creating the media accepts a negative start or a reversed span; adding it is what fails.
        // The same media can be added once its span is mended.
        EXPECT_ERROR(QZAddImageCaption(project, bad), QZ_ERROR_INVALID);
        EXPECT_OK(QZSetImageCaptionTimeLine(project, bad, 0, seconds(1)));
        EXPECT_OK(QZAddImageCaption(project, bad));
    }
    // The mended images fill the frame but end at second 1, so at 2 only the red one is left, at
    // its ordinary speed and place.
    EXPECT_EQ(ink(2), kBox);
}

// Supplies the stages as parameters; without them the TEST_P bodies above would not run.
INSTANTIATE_FOR_EACH_STAGE(ImageCaption);

}  // namespace
}  // namespace tervyn::test
