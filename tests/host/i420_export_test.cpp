#include <cstdlib>
#include <functional>
#include <vector>

#include "api/guard.h"
#include "api/project/playback_state.h"
#include "pipeline/cpu/planar_export.h"
#include "render/context/opengl_ctx.h"
#include "tests/host/caption_fixture.h"
#include "tests/support/clips.h"
#include "tests/support/files.h"
#include "tests/support/test_project.h"

namespace tervyn::test {
namespace {

constexpr int kWidth = 128;
constexpr int kHeight = 72;
constexpr int kMostLevels = 2;
constexpr int kCodecTolerance = 8;

// Red grows to the right and green downwards, slowly enough that chroma has no edge to blur: a flip or a swap of
// the planes shows, and both ways of making a frame must agree everywhere.
Picture gradient(int width, int height) {
    Picture picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.at(x, y) = {static_cast<uint8_t>(40 + 160 * x / width), static_cast<uint8_t>(50 + 140 * y / height),
                                110, 255};
        }
    }
    return picture;
}

// The planes of every frame, one after another.
std::string decodedI420(const std::string& path) {
    return runCommand("ffmpeg -nostdin -v error -i '" + path + "' -f rawvideo -pix_fmt yuv420p -");
}

int largestDifference(const std::string& some, const std::string& others) {
    int largest = some.size() == others.size() ? 0 : 255;
    for (size_t i = 0; i < std::min(some.size(), others.size()); ++i) {
        largest = std::max(largest, std::abs(uint8_t(some[i]) - uint8_t(others[i])));
    }
    return largest;
}

class I420Export : public testing::Test {
protected:
    // A lossless codec shows what the encoder was given, with nothing of its own rounding.
    I420Export() { EXPECT_OK(QZSetVideoCodec(project, "ffv1")); }

    std::shared_ptr<OpenglCtx> exportContext() {
        std::shared_ptr<OpenglCtx> object;
        withProject(project, [&](VirtualVideoObj& record) {
            object = exportOf(record).renderThread.object();
            return kOk;
        });
        return object;
    }

    // The export with the planes handed over and the one through RGB, and how many frames took the first way.
    struct Exports {
        std::string planar;
        std::string drawn;
        int64_t planarFrames;
    };

    // The render object lasts from the first export to the end of the project.
    Exports exportBothWays(const std::string& name) {
        const std::shared_ptr<OpenglCtx> earlier = exportContext();
        const int64_t before = earlier ? earlier->state<PlanarExport>().frames : 0;
        const std::string planar = project.exportTo(name + "-planar.mkv");
        const std::shared_ptr<OpenglCtx> ctx = exportContext();
        EXPECT_TRUE(ctx);
        if (!ctx) return {};
        const int64_t frames = ctx->state<PlanarExport>().frames;
        ctx->exportsI420 = false;
        const std::string drawn = project.exportTo(name + "-drawn.mkv");
        EXPECT_EQ(ctx->state<PlanarExport>().frames, frames) << "switched off";
        ctx->exportsI420 = true;
        return {planar, drawn, frames - before};
    }

    TestProject project{kWidth, kHeight};
};

TEST_F(I420Export, AVideoAloneGoesAsI420WithTheColoursOfTheDrawnFrame) {
    struct Case {
        const char* what;
        int width;
        int height;
    };
    for (const Case c : {Case{"at-size", kWidth, kHeight}, Case{"halved", 2 * kWidth, 2 * kHeight}}) {
        SCOPED_TRACE(c.what);
        const Placed clip = project.add(makeClip(std::string(c.what) + ".mp4", {gradient(c.width, c.height)}), 0, 1);
        const Exports exports = exportBothWays(c.what);
        EXPECT_EQ(exports.planarFrames, 10);
        EXPECT_LE(largestDifference(decodedI420(exports.planar), decodedI420(exports.drawn)), kMostLevels);

        const std::vector<Picture> frames = decodeFrames(exports.planar);
        ASSERT_EQ(frames.size(), 10u);
        const Picture expected = gradient(kWidth, kHeight);
        for (const auto& [x, y] : {std::pair{4, 4}, {kWidth - 5, 4}, {4, kHeight - 5}, {kWidth - 5, kHeight - 5}}) {
            EXPECT_THAT(frames.back().at(x, y), IsColor(expected.at(x, y), kCodecTolerance)) << x << ", " << y;
        }
        ASSERT_OK(QZDeleteScene(clip.scene));
    }
}

// Whatever the frame's one picture goes through, both ways of making it agree, bars and background included.
TEST_F(I420Export, APictureThatIsNotOnlyPlacedMakesTheSameFrameBothWays) {
    struct Case {
        const char* what;
        int width;
        bool goesAsI420;
        std::function<void(const Placed&)> change;
    };
    const QZColor red{1, 0, 0, 1};
    const std::vector<Case> cases{
        {"mirrored", kWidth, false, [](const Placed& p) { ASSERT_OK(QZSetMediaFlip(p.media, QZ_FLIP_HORIZONTAL)); }},
        {"half-seen", kWidth, false, [](const Placed& p) { ASSERT_OK(QZSetMediaTransparency(p.media, 0.5)); }},
        {"darkened", kWidth, false, [](const Placed& p) { ASSERT_OK(QZSetMediaBlendMode(p.media, QZ_BLEND_DARKEN)); }},
        {"upturned", kWidth, false, [](const Placed& p) { ASSERT_OK(QZSetMediaRotateAngle(p.media, 180)); }},
        {"slanted", kWidth, false, [](const Placed& p) { ASSERT_OK(QZSetMediaAnimationAngle(p.media, 30)); }},
        {"fading", kWidth, false, [](const Placed& p) { ASSERT_OK(QZSetMediaViewFadeTime(p.media, 1000000, 0)); }},
        {"fitted", 96, false, [&](const Placed& p) { ASSERT_OK(QZSetSceneBackGroundColor(p.scene, &red)); }},
        {"cropped", 96, true, [](const Placed& p) { ASSERT_OK(QZSetMediaDisplayMode(p.media, QZ_DISPLAY_CROP)); }},
        {"clipped", kWidth, true,
         [](const Placed& p) {
             QZRect clip{0.13f, 0.21f, 0.77f, 0.9f};
             ASSERT_OK(QZSetMediaClip(p.media, &clip));
             ASSERT_OK(QZSetMediaDisplayMode(p.media, QZ_DISPLAY_CROP));
         }},
        {"shrunk unevenly", 202, true,
         [](const Placed& p) { ASSERT_OK(QZSetMediaDisplayMode(p.media, QZ_DISPLAY_STRETCH)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Placed clip = project.add(makeClip(std::string(c.what) + ".mp4", {gradient(c.width, kHeight)}), 0, 1);
        c.change(clip);
        const Exports exports = exportBothWays(c.what);
        EXPECT_LE(largestDifference(decodedI420(exports.planar), decodedI420(exports.drawn)), kMostLevels);
        EXPECT_EQ(exports.planarFrames, c.goesAsI420 ? 10 : 0);
        ASSERT_OK(QZDeleteScene(clip.scene));
    }
}

// Only the part that the caption draws on is drawn and read back: the frame is the drawn one there, and the I420 one
// elsewhere, which agree within rounding. The first frame lays the caption out, and finds where it draws.
TEST_F(I420Export, ACaptionOverPartOfAFrameDrawsThatPartAlone) {
    struct Case {
        const char* what;
        float centerX;
        float angle;
        float scale;
    };
    project.add(makeClip("under.mp4", {gradient(kWidth, kHeight)}), 0, 1);
    for (const Case c : {Case{"upright", 0.3f, 0, 1}, Case{"turned", 0.5f, 30, 1}, Case{"grown", 0.7f, 0, 1.5f}}) {
        SCOPED_TRACE(c.what);
        CaptionParam param = captionParam(0, 1);
        param.fCenterX = c.centerX;
        param.fCenterY = 0.3f;
        param.fAngle = c.angle;
        param.fScale = c.scale;
        CaptionItemParam item = itemParam("Hi", 12);
        QZCaption* caption = QZCreateCaption(&param);
        ASSERT_TRUE(QZCreateCaptionItem(caption, &item));
        ASSERT_OK(QZAddCaption(project, caption));

        const Exports exports = exportBothWays(c.what);
        EXPECT_EQ(exports.planarFrames, 9);
        EXPECT_LE(largestDifference(decodedI420(exports.planar), decodedI420(exports.drawn)), kMostLevels);
        const auto drawn = exportContext()->state<PlanarExport>().overlay.value_or(std::vector<PixelBox>{});
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_LT(drawn[0].size().area(), kWidth * kHeight) << "a part of the frame goes as it is";

        const Picture frame = decodeFrames(exports.planar).at(5);
        const Picture under = gradient(kWidth, kHeight);
        int inked = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) inked += distance(frame.at(x, y), under.at(x, y)) > 60 ? 1 : 0;
        }
        EXPECT_GT(inked, 10) << "the caption shows";
        ASSERT_OK(QZDeleteCaption(caption));
    }
}

// The encoder writes BT.601, so other planes go through RGB.
TEST_F(I420Export, AVideoInAnotherMatrixIsConverted) {
    project.add(
        makeWithFfmpeg("hd.mp4",
                       "-f lavfi -i color=0x3080c0:128x72:r=10:d=1 -vf scale=out_color_matrix=bt709 -c:v libx264 -qp 4 "
                       "-pix_fmt yuv420p -colorspace bt709 -color_range tv"),
        0, 1);
    const Exports exports = exportBothWays("hd");
    EXPECT_EQ(exports.planarFrames, 0);
    EXPECT_THAT(decodeFrames(exports.planar).at(5).atFraction(0.5, 0.5), IsColor({0x30, 0x80, 0xc0}, kCodecTolerance));
}

}  // namespace
}  // namespace tervyn::test
