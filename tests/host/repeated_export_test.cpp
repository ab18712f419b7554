// An export is a function of its edit: one edit exported again and again in one process, by its own project or by
// another one, gives the same frames, also while another project exports beside it. TERVYN_REPEATED_EXPORTS (8 by
// default) is how many times the edit is exported in a row.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/host/caption_fixture.h"
#include "tests/support/clips.h"
#include "tests/support/doodle_builder.h"
#include "tests/support/environment.h"
#include "tests/support/package.h"
#include "tests/support/test_project.h"

namespace tervyn::test {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;
constexpr double kFps = 10;
constexpr double kSeconds = 4;

int repeats() {
    return numberFromEnvironment("TERVYN_REPEATED_EXPORTS", 8, [](int value) { return value >= 2; });
}

void expectMade(const void* handle) {
    EXPECT_NE(handle, nullptr);
}

// Three scenes joined by a ripple and a wipe, with every kind of thing over them that an export reads besides the
// engine's frames: stickers that animate by their own clock, captions whose scripts animate them, doodles, masks,
// effect packages and layers.
class RichEdit {
public:
    RichEdit()
        : clip_(makeClip("clip.mp4", {Picture::quadrants(kWidth, kHeight), Picture(kWidth, kHeight, kBlue)})),
          still_(stillFile(Picture::quadrants(kWidth, kHeight))),
          gif_(makeWithFfmpeg("loop.gif", "-f lavfi -i testsrc=d=1:s=48x32:r=5")),
          sticker_(stillFile(Picture::quadrants(40, 30))),
          music_(makeTone("music.wav", kSeconds)),
          lut_(scratchFile("invert.cube", "LUT_3D_SIZE 2\n1 1 1\n0 1 1\n1 0 1\n0 0 1\n1 1 0\n0 1 0\n1 0 0\n0 0 0\n")) {
        doodle_.stroke(kYellow, {{10, 10}, {150, 60}, {300, 20}}, 6, examplePreset("chalk"));
    }

    void applyTo(TestProject& project) {
        const Placed first = addScenes(project);
        addOverlays(project);
        QZCaption* bound = addAnimatedCaption(project, "Bound", 0.2f, "animations/letter_wave");
        EXPECT_OK(QZCaptionBindScence(project, bound, first.scene));
        addAnimatedCaption(project, "Free text", 0.5f, "animations/karaoke");
        QZFilterAdjustment warmer{.bright = 10, .saturation = 20};
        expectMade(QZAddFilterAdjustment(project, &warmer, 0, seconds(kSeconds)));
        const QZRect lowerRight{0.6f, 0.6f, 0.9f, 0.9f};
        expectMade(QZAddMosaic(project, &lowerRight, 0.1f, 0, seconds(kSeconds)));
        EXPECT_OK(QZAddDoodle(project, &doodle_.block));
        expectMade(QZAddAudioMedia(project, music_.c_str(), 1, 0, 0, 0, seconds(kSeconds)));
    }

private:
    // The first scene of the main track.
    Placed addScenes(TestProject& project) {
        const Placed first = project.add(clip_, 0, 2);
        const QZRect region{0.1f, 0.1f, 0.4f, 0.4f};
        expectMade(QZMediaAddMosaic(first.media, &region));
        EXPECT_OK(QZSetMediaSpecialEffect(first.media, examplePackage("effects/bloom").c_str(), 0, 0));
        EXPECT_OK(QZSetMediaLUT(first.media, lut_.c_str(), 0.5f));
        EXPECT_OK(
            QZSetSceneTransition(project, first.scene, examplePackage("transitions/ripple").c_str(), seconds(0.8)));

        const Placed turning = project.add(still_, 2, 3.2);
        const QZKeyFrame from{.showRect = {0, 0, 1, 1}, .alpha = 1};
        const QZKeyFrame to{.time = seconds(1.2), .angle = 30, .showRect = {0.2f, 0.2f, 0.8f, 0.8f}, .alpha = 0.8f};
        expectMade(QZMediaAddKeyFrameAnimation(turning.media, &from));
        expectMade(QZMediaAddKeyFrameAnimation(turning.media, &to));
        EXPECT_OK(
            QZSetSceneTransition(project, turning.scene, examplePackage("transitions/left").c_str(), seconds(0.6)));
        project.add(clip_, 3.2, kSeconds);
        return first;
    }

    void addOverlays(TestProject& project) {
        const Placed inset = project.addPictureInPicture(clip_, {0.05f, 0.05f, 0.35f, 0.4f}, 0.5, 3.5);
        expectMade(QZAddMediaMaskFromConfig(inset.media, examplePackage("masks/heart").c_str()));
        QZRect gifPlace{0.2f, 0.6f, 0.4f, 0.85f};
        expectMade(QZAddSticker(project, gif_.c_str(), 0, seconds(kSeconds), &gifPlace));
        QZRect stickerPlace{0.6f, 0.1f, 0.75f, 0.3f};
        expectMade(QZAddSticker(project, sticker_.c_str(), 0, seconds(kSeconds), &stickerPlace));

        const std::string sparkle = examplePackage("stickers/sparkle");
        QZCaption* sparkles = QZCreateCaptionFromConfigure(sparkle.c_str(), QZ_TEMPLATE_STICKER);
        ASSERT_NE(sparkles, nullptr);
        EXPECT_OK(QZUpdateCaptionTimeline(sparkles, 0, seconds(kSeconds)));
        EXPECT_OK(QZSetCaptionPosition(sparkles, {0.83f, 0.93f}));
        EXPECT_OK(QZSetCaptionScale(sparkles, 0.19f));
        EXPECT_OK(QZAddCaption(project, sparkles));
    }

    static QZCaption* addAnimatedCaption(TestProject& project, const char* text, float centreY,
                                         const std::string& animation) {
        CaptionParam param = captionParam(0, kSeconds);
        param.fCenterY = centreY;
        CaptionItemParam item = itemParam(text, 24);
        QZCaption* caption = QZCreateCaption(&param);
        QZCaptionItem* added = QZCreateCaptionItem(caption, &item);
        expectMade(QZAddCaptionItemAnimation(added, examplePackage(animation).c_str(), 0, seconds(kSeconds)));
        EXPECT_OK(QZAddCaption(project, caption));
        return caption;
    }

    std::string clip_;
    std::string still_;
    std::string gif_;
    std::string sticker_;
    std::string music_;
    std::string lut_;
    DoodleBuilder doodle_{kWidth, kHeight};
};

// The frames that differ, and by how much at most.
std::string differences(const std::vector<Picture>& frames, const std::vector<Picture>& first) {
    if (frames.size() != first.size()) return std::to_string(frames.size()) + " frames";
    std::string found;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (const int by = distance(frames[i], first[i]); by > 0)
            found += " frame " + std::to_string(i) + " by " + std::to_string(by);
    }
    return found;
}

TEST(RepeatedExport, GivesTheSameFramesEachTimeAndFromEveryProject) {
    RichEdit edit;
    TestProject project(kWidth, kHeight, kFps);
    edit.applyTo(project);
    const std::vector<Picture> first = decodeFrames(project.exportTo("first.mp4"));
    ASSERT_EQ(first.size(), static_cast<size_t>(kSeconds * kFps));
    ASSERT_GT(distance(first.front(), first[first.size() / 2]), 100);

    std::atomic<bool> done = false;
    std::vector<std::string> besideDifferences;
    std::thread beside([&] {
        TestProject other(kWidth, kHeight, kFps);
        edit.applyTo(other);
        try {
            while (!done) besideDifferences.push_back(differences(decodeFrames(other.exportTo("beside.mp4")), first));
        } catch (const std::exception& error) {
            besideDifferences.emplace_back(error.what());
        }
    });
    for (int round = 1; round < repeats(); ++round) {
        EXPECT_EQ(differences(decodeFrames(project.exportTo("again.mp4")), first), "") << "export " << round;
    }
    done = true;
    beside.join();
    EXPECT_FALSE(besideDifferences.empty());
    for (const std::string& found : besideDifferences) EXPECT_EQ(found, "") << "beside";
}

// The frames of a video under a caption go to the encoder as I420 once it is known where the caption reaches, which a
// first export, a later one and one after a thumbnail of another shape must all find out alike.
TEST(RepeatedExport, GoesTheSameWayWhateverWasDrawnBefore) {
    TestProject project(kWidth, kHeight, kFps);
    project.add(makeClip("edges.mp4", {Picture::quadrants(kWidth, kHeight)}), 0, 1);
    const CaptionParam param = captionParam(0, 1);
    CaptionItemParam item = itemParam("Edge", 30);
    QZCaption* caption = QZCreateCaption(&param);
    expectMade(QZCreateCaptionItem(caption, &item));
    ASSERT_OK(QZAddCaption(project, caption));
    const std::vector<Picture> first = decodeFrames(project.exportTo("first.mp4"));
    ASSERT_EQ(first.size(), static_cast<size_t>(kFps));

    EXPECT_EQ(differences(decodeFrames(project.exportTo("again.mp4")), first), "");
    constexpr int kThumbnailSide = 90;
    std::vector<uint8_t> thumbnail(sizeof(Rgba) * kThumbnailSide * kThumbnailSide);
    ASSERT_OK(QZGetSnapShot(project, seconds(0.5), kThumbnailSide, kThumbnailSide, thumbnail.data()));
    EXPECT_EQ(differences(decodeFrames(project.exportTo("after-thumbnail.mp4")), first), "");
}

}  // namespace
}  // namespace tervyn::test
