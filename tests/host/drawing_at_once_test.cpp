// Render threads that draw at the same time: a project's preview beside its own export, and beside another project's.
// Each run lasts TERVYN_DRAWING_SECONDS (3 by default); the exports made meanwhile must hold exactly the frames of one
// made alone, since an export is a function of its edit.
#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/clips.h"
#include "tests/support/doodle_builder.h"
#include "tests/support/environment.h"
#include "tests/support/package.h"
#include "tests/support/test_project.h"

namespace tervyn::test {
namespace {

using namespace std::chrono_literals;

constexpr int kWidth = 192;
constexpr int kHeight = 108;
constexpr double kFps = 10;
constexpr double kClipSeconds = 2;

double runSeconds() {
    return numberFromEnvironment("TERVYN_DRAWING_SECONDS", 3.0, [](double value) { return value > 0; });
}

// The driver fails when one context maps a texture while another's frame holds many: each sticker is a texture of its
// own in every frame.
constexpr int kStickers = 24;
constexpr int kStickersARow = 6;
constexpr float kStickerSide = 0.1f;

// One of each part whose draws were seen to meet in the driver: a doodle mosaic, a mosaic region and the bloom effect
// on the clip, an adjustment layer, a mosaic layer, a picture in the picture, and stickers.
class RichEdit {
public:
    RichEdit() : clip_(makeClip("rich.mp4", {Picture::quadrants(kWidth, kHeight), Picture(kWidth, kHeight, kBlue)})) {
        doodle_.stroke(kWhite, {{20, 80}, {120, 90}}, 16).nStrokeMaskType = DOODLE_MASK_SQUARES;
        for (int i = 0; i < kStickers; ++i) {
            const auto shade = static_cast<uint8_t>(i * 255 / kStickers);
            Picture still = Picture::quadrants(kWidth / 8, kHeight / 8);
            still.at(0, 0) = {shade, 0, static_cast<uint8_t>(255 - shade)};
            stills_.push_back(stillFile(still));
        }
    }

    void applyTo(TestProject& project) {
        QZMedia* media = project.add(clip_, 0, kClipSeconds).media;
        ASSERT_OK(QZAddMediaDoodleExMosaic(media, &doodle_.block));
        const QZRect region{0.1f, 0.1f, 0.4f, 0.4f};
        ASSERT_NE(QZMediaAddMosaic(media, &region), nullptr);
        ASSERT_OK(QZSetMediaSpecialEffect(media, examplePackage("effects/bloom").c_str(), 0, 0));
        QZFilterAdjustment warmer{.bright = 10, .saturation = 20};
        ASSERT_NE(QZAddFilterAdjustment(project, &warmer, 0, seconds(kClipSeconds)), nullptr);
        const QZRect lowerRight{0.6f, 0.6f, 0.9f, 0.9f};
        ASSERT_NE(QZAddMosaic(project, &lowerRight, 0.1f, 0, seconds(kClipSeconds)), nullptr);
        project.addPictureInPicture(clip_, {0.55f, 0.05f, 0.95f, 0.45f}, 0, kClipSeconds);
        for (int i = 0; i < kStickers; ++i) {
            const float left = 0.02f + static_cast<float>(i % kStickersARow) * 0.12f;
            const float top = 0.5f + static_cast<float>(i / kStickersARow) * 0.12f;
            QZRect place{left, top, left + kStickerSide, top + kStickerSide};
            ASSERT_NE(QZAddSticker(project, stills_[i].c_str(), 0, seconds(kClipSeconds), &place), nullptr);
        }
    }

private:
    std::string clip_;
    std::vector<std::string> stills_;
    DoodleBuilder doodle_{kWidth, kHeight};
};

// Plays, and seeks all the while so that it draws as fast as it can; counts the frames that the host is handed. It is
// made before its project, since the project's render thread may call it until the project is destroyed.
class LoopingPreview {
public:
    void start(TestProject& project) {
        project_ = &project;
        const auto onFrame = [](int32_t, int32_t width, int32_t height, uint8_t* pixels, void* self) {
            auto& preview = *static_cast<LoopingPreview*>(self);
            if (width == kWidth && height == kHeight && pixels) ++preview.frames;
            return 1;
        };
        const auto onEnd = [](void* self) { static_cast<LoopingPreview*>(self)->ended = true; };
        EXPECT_OK(QZSetDrawVideoFrameCallback2(project, onFrame, this));
        EXPECT_OK(QZSetPreviewPlayFinishCallback(project, onEnd, this));
        project.startPreview();
        EXPECT_OK(QZPreview(project));
    }

    void keepDrawing() {
        constexpr double kStep = 0.13;
        seekTo_ = std::fmod(seekTo_ + kStep, kClipSeconds);
        EXPECT_OK(QZPreviewSeek(*project_, seconds(seekTo_)));
        if (ended.exchange(false)) {
            EXPECT_OK(QZPreview(*project_));
        }
    }

    std::atomic<int> frames{0};
    std::atomic<bool> ended{false};

private:
    TestProject* project_ = nullptr;
    double seekTo_ = 0;
};

// Starts the export again whenever it reaches 100, for the run's time; the path of the last whole one and their count.
struct Exports {
    std::string path;
    int finished = 0;
};

Exports exportWhile(TestProject& exporter, LoopingPreview& preview, const std::string& name) {
    const std::string path = scratchPath(name);
    EXPECT_OK(QZSetOutPath(exporter, path.c_str()));
    EXPECT_OK(QZEditMedia(exporter));
    Exports exports{path};
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(runSeconds());
    while (std::chrono::steady_clock::now() < end || exports.finished == 0) {
        preview.keepDrawing();
        const int32_t progress = QZEditProgress(exporter);
        EXPECT_GE(progress, 0);
        if (progress < 0) break;
        if (progress == 100) {
            ++exports.finished;
            if (std::chrono::steady_clock::now() >= end) break;
            EXPECT_OK(QZEditMedia(exporter));
        }
        std::this_thread::sleep_for(5ms);
    }
    return exports;
}

void expectSameFrames(const std::vector<Picture>& frames, const std::vector<Picture>& alone) {
    ASSERT_EQ(frames.size(), alone.size());
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(distance(frames[i], alone[i]), 0) << "frame " << i;
}

class DrawingAtOnce : public testing::Test {
protected:
    // The frames that an export made with nothing beside it holds.
    std::vector<Picture> exportAlone() {
        TestProject project(kWidth, kHeight, kFps);
        edit_.applyTo(project);
        std::vector<Picture> frames = project.exportFrames();
        EXPECT_EQ(frames.size(), static_cast<size_t>(kClipSeconds * kFps));
        return frames;
    }

    // `exported` may be `previewed` itself.
    void previewWhileExporting(LoopingPreview& preview, TestProject& previewed, TestProject& exported,
                               const std::vector<Picture>& alone, const std::string& name = "beside.mp4") {
        preview.start(previewed);
        const Exports exports = exportWhile(exported, preview, name);
        EXPECT_GT(preview.frames, 0);
        expectSameFrames(decodeFrames(exports.path), alone);
        std::cout << exports.finished << " exports beside " << preview.frames << " preview frames\n";
    }

    RichEdit edit_;
};

TEST_F(DrawingAtOnce, AProjectPreviewsWhileItExports) {
    LoopingPreview preview;
    TestProject project(kWidth, kHeight, kFps);
    edit_.applyTo(project);
    previewWhileExporting(preview, project, project, exportAlone());
}

TEST_F(DrawingAtOnce, AProjectPreviewsWhileAnotherExportsTheSameEdit) {
    LoopingPreview preview;
    TestProject previewed(kWidth, kHeight, kFps);
    TestProject exported(kWidth, kHeight, kFps);
    edit_.applyTo(previewed);
    edit_.applyTo(exported);
    previewWhileExporting(preview, previewed, exported, exportAlone());
}

// Six render threads and three caption threads, each project driven from a host thread of its own.
TEST_F(DrawingAtOnce, SeveralProjectsPreviewWhileTheyExport) {
    constexpr int kProjects = 3;
    const std::vector<Picture> alone = exportAlone();
    std::vector<std::thread> hosts;
    for (int i = 0; i < kProjects; ++i) {
        hosts.emplace_back([&, i] {
            LoopingPreview preview;
            TestProject project(kWidth, kHeight, kFps);
            edit_.applyTo(project);
            previewWhileExporting(preview, project, project, alone, "beside-" + std::to_string(i) + ".mp4");
        });
    }
    for (std::thread& host : hosts) host.join();
}

// A render thread lets go of the GL turn while it calls the host, so the host may wait there for render threads that
// need it: another project's snapshot, which starts that project's render thread, and a caption's measure.
TEST_F(DrawingAtOnce, AFrameCallbackMayWaitForOtherRenderThreads) {
    struct Waits {
        TestProject other{kWidth, kHeight, kFps};
        QZCaption* sticker =
            QZCreateCaptionFromConfigure(examplePackage("stickers/sparkle").c_str(), QZ_TEMPLATE_STICKER);
        std::vector<uint8_t> snapshot = std::vector<uint8_t>(sizeof(Rgba) * kWidth * kHeight);
        int32_t snapshotResult = 0;
        QZSize stickerSize{};
        std::atomic<bool> done = false;
    } waits;
    waits.other.add(Picture::quadrants(kWidth, kHeight), 0, kClipSeconds);
    ASSERT_NE(waits.sticker, nullptr);
    const auto onFrame = [](int32_t, int32_t, int32_t, uint8_t*, void* user) {
        auto& waits = *static_cast<Waits*>(user);
        if (waits.done) return 1;
        waits.snapshotResult = QZGetSnapShot(waits.other, seconds(0.5), kWidth, kHeight, waits.snapshot.data());
        waits.stickerSize = QZGetCaptionSize(waits.sticker);
        waits.done = true;
        return 1;
    };
    TestProject previewed(kWidth, kHeight, kFps);
    previewed.add(kBlue, 0, kClipSeconds);
    ASSERT_OK(QZSetDrawVideoFrameCallback2(previewed, onFrame, &waits));
    previewed.startPreview();
    ASSERT_OK(QZPreview(previewed));

    ASSERT_TRUE(eventually([&] { return waits.done.load(); }));
    EXPECT_OK(waits.snapshotResult);
    EXPECT_THAT(Picture::fromBgra(waits.snapshot.data(), kWidth, kHeight), HasQuadrants());
    EXPECT_GT(waits.stickerSize.width, 0);
    EXPECT_GT(waits.stickerSize.height, 0);
    EXPECT_OK(QZDeleteCaption(waits.sticker));
}

}  // namespace
}  // namespace tervyn::test
