/*
 * Exports each project twice, once letting frames reach the encoder as I420 planes and once with
 * that switched off so that they are drawn in RGB, then decodes both files and compares them byte
 * by byte. Equal files alone would not tell which way was taken, so the tests also read a counter
 * of planar frames from the state of the export's render context. That context outlives a single
 * export, so counts are taken as differences and the switch is put back after use. Some tests
 * compare with the source's planes or with known colours instead, to catch an error that both ways
 * share.
 */
#include <array>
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
// The most that a byte may differ between two exports, or between an export and its source's
// planes: room for rounding and no more.
constexpr int kMostLevels = 2;
// Looser, because it compares decoded colours with the ones a clip was made from, after the clip's
// own encoding and the way to YUV and back.
constexpr int kCodecTolerance = 8;

// Red grows to the right and green downwards, slowly enough that chroma has no edge to blur: a flip or a swap of
// the planes shows, and both ways of making a frame must agree everywhere.
Picture gradient(int width, int height) {
    Picture picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // At 128 by 72 red runs from 40 to 198 and green from 50 to 188, so neighbouring
            // pixels differ by two levels at most and no channel reaches 0 or 255 except alpha.
            picture.at(x, y) = {static_cast<uint8_t>(40 + 160 * x / width), static_cast<uint8_t>(50 + 140 * y / height),
                                110, 255};
        }
    }
    return picture;
}

// The planes of every frame, one after another.
std::string decodedI420(const std::string& path) {
    // The path is quoted because cases name their files, and names such as "tagged a quarter" hold
    // spaces. A 128 by 72 frame gives 9216 bytes of luma and twice 2304 of chroma.
    return runCommand("ffmpeg -nostdin -v error -i '" + path + "' -f rawvideo -pix_fmt yuv420p -");
}

int largestDifference(const std::string& some, const std::string& others) {
    // Outputs of different length count as the largest difference there is, so an export that lost
    // a frame fails whatever the tolerance.
    int largest = some.size() == others.size() ? 0 : 255;
    for (size_t i = 0; i < std::min(some.size(), others.size()); ++i) {
        // The casts matter where char is signed: bytes 130 and 120 would read as -126 and 120 and
        // seem 246 apart instead of 10.
        largest = std::max(largest, std::abs(uint8_t(some[i]) - uint8_t(others[i])));
    }
    return largest;
}

// A clip of the gradient, tagged to be turned upright by so many clockwise degrees, in 10-bit samples if asked.
std::string gradientClip(const std::string& name, PixelSize size, int rotationTag = 0, bool tenBit = false) {
    std::string path = makeClip(name + ".mp4", {gradient(size.width, size.height)});
    if (tenBit) {
        path = makeWithFfmpeg(name + "-10bit.mp4",
                              "-i '" + path + "' -c:v libx264 -qp 0 -pix_fmt yuv420p10le -color_range tv");
    }
    if (rotationTag == 0) return path;
    // Copies the stream and changes the tag alone, so samples stay stored as they were. The size
    // asked for is the stored one: with a quarter turn, 96 by 72 is shown as 72 by 96.
    return makeWithFfmpeg(name + "-tagged.mp4",
                          "-i '" + path + "' -c copy -metadata:s:v rotate=" + std::to_string(rotationTag));
}

class I420Export : public testing::Test {
protected:
    // A lossless codec shows what the encoder was given, with nothing of its own rounding.
    I420Export() { EXPECT_OK(QZSetVideoCodec(project, "ffv1")); }

    // The render object of the project's export, or null before the first one. The shared pointer
    // is copied out of the callback, so the object stays alive for the caller after withProject
    // has returned.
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
        // Both strings are paths of exported files, to be decoded by the caller.
        std::string planar;
        std::string drawn;
        int64_t planarFrames;
    };

    // The render object lasts from the first export to the end of the project.
    Exports exportBothWays(const std::string& name) {
        const std::shared_ptr<OpenglCtx> earlier = exportContext();
        // The counter runs on through all exports of a project. In a second case it may start at
        // 10 and end at 20, and the difference gives that case its own 10. Before the first export
        // there is no context and the count starts at 0.
        const int64_t before = earlier ? earlier->state<PlanarExport>().frames : 0;
        const std::string planar = project.exportTo(name + "-planar.mkv");
        const std::shared_ptr<OpenglCtx> ctx = exportContext();
        EXPECT_TRUE(ctx);
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // above and empty paths with a count of 0 go back.
        if (!ctx) return {};
        // Read before the second export, both for the result and to check below that the switch
        // kept every frame off the planar way.
        const int64_t frames = ctx->state<PlanarExport>().frames;
        ctx->exportsI420 = false;
        const std::string drawn = project.exportTo(name + "-drawn.mkv");
        EXPECT_EQ(ctx->state<PlanarExport>().frames, frames) << "switched off";
        // The next export of this project uses the same context, and would be drawn too if the
        // switch stayed off.
        ctx->exportsI420 = true;
        return {planar, drawn, frames - before};
    }

    // Members are initialised before the constructor's body runs, so the project exists by the
    // time the codec is set on it.
    TestProject project{kWidth, kHeight};
};

TEST_F(I420Export, AVideoAloneGoesAsI420WithTheColoursOfTheDrawnFrame) {
    struct Case {
        const char* what;
        int width;
        int height;
    };
    // The second clip is 256 by 144 and has to be scaled to half, so the planar way is tried with
    // and without scaling.
    for (const Case c : {Case{"at-size", kWidth, kHeight}, Case{"halved", 2 * kWidth, 2 * kHeight}}) {
        SCOPED_TRACE(c.what);
        const Placed clip = project.add(makeClip(std::string(c.what) + ".mp4", {gradient(c.width, c.height)}), 0, 1);
        const Exports exports = exportBothWays(c.what);
        EXPECT_EQ(exports.planarFrames, 10);
        EXPECT_LE(largestDifference(decodedI420(exports.planar), decodedI420(exports.drawn)), kMostLevels);

        const std::vector<Picture> frames = decodeFrames(exports.planar);
        ASSERT_EQ(frames.size(), 10u);
        const Picture expected = gradient(kWidth, kHeight);
        // One point near each corner, since a flip shared by both ways would pass the comparison
        // above. Red is 45 at x = 4 and 193 at x = 123, green 57 at y = 4 and 180 at y = 67, so
        // each corner has its own colour.
        for (const auto& [x, y] : {std::pair{4, 4}, {kWidth - 5, 4}, {4, kHeight - 5}, {kWidth - 5, kHeight - 5}}) {
            EXPECT_THAT(frames.back().at(x, y), IsColor(expected.at(x, y), kCodecTolerance)) << x << ", " << y;
        }
        // The project is shared by the cases, so the clip must go before the next one is added.
        ASSERT_OK(QZDeleteScene(clip.scene));
    }
}

// Whatever the frame's one picture goes through, both ways of making it agree, bars and background included.
TEST_F(I420Export, APictureThatIsNotOnlyPlacedMakesTheSameFrameBothWays) {
    struct Case {
        const char* what;
        PixelSize size;
        // How many of the ten frames are expected to go as planes. The rest are drawn: 0 stands
        // for a change that the planar way does not take, 9 for a picture that is still invisible
        // in the first frame.
        int planarFrames;
        std::function<void(const Placed&)> change;
        int rotationTag = 0;  // clockwise degrees that turn the stored picture upright
        bool tenBit = false;
    };
    const QZColor red{1, 0, 0, 1};
    const QZColor seeThroughBlue{0.2, 0.3, 0.9, 0.6};
    const auto onRed = [&](const Placed& p) { ASSERT_OK(QZSetSceneBackGroundColor(p.scene, &red)); };
    const auto fading = [](int64_t in, int64_t out) {
        // Copies both times, since the function that made this has returned by the time a case
        // runs it.
        return [=](const Placed& p) { ASSERT_OK(QZSetMediaViewFadeTime(p.media, in, out)); };
    };
    // A picture that shows the part of itself, or lies at the place, that a rectangle gives, over red.
    const auto onRedWith = [&](int32_t (*set)(QZMedia*, QZRect*), QZRect rect) {
        // The setter and rectangle are parameters that end with the outer call, so they are
        // captured by value. What is captured by reference, such as onRed, lives until the test
        // ends.
        return [&, set, rect](const Placed& p) {
            // The setters take a pointer to a rectangle that is not const, while the captured one
            // is const inside this lambda, so each run passes a copy.
            QZRect given = rect;
            ASSERT_OK(set(p.media, &given));
            onRed(p);
        };
    };
    const PixelSize frame{kWidth, kHeight};
    // Several sizes are chosen for where their edges fall. A clip 42 wide starts at column (128 -
    // 42) / 2 = 43 and one 42 high at row (72 - 42) / 2 = 15. Both are odd, so a chroma sample,
    // which covers two by two pixels, lies half on the picture and half on the bar, and both ways
    // have to mix it alike.
    const std::vector<Case> cases{
        {"mirrored", frame, 10, [](const Placed& p) { ASSERT_OK(QZSetMediaFlip(p.media, QZ_FLIP_HORIZONTAL)); }},
        {"tagged a quarter", frame, 10, onRed, 90},
        {"tagged a half", frame, 10, [](const Placed&) {}, 180},
        {"tagged three quarters and mirrored",
         {96, kHeight},
         10,
         [&](const Placed& p) {
             // Stored as 96 by 72 but shown as 72 by 96, the picture is fitted to 54 by 72. That
             // leaves red bars 37 wide, so this case has odd edges as well as a turn and a flip.
             onRed(p);
             ASSERT_OK(QZSetMediaFlip(p.media, QZ_FLIP_HORIZONTAL));
         },
         270},
        {"tagged a quarter and upside down",
         {kWidth, 90},
         10,
         [](const Placed& p) { ASSERT_OK(QZSetMediaFlip(p.media, QZ_FLIP_VERTICAL)); },
         90},
        {"tagged a half and fading", frame, 9, fading(1000000, 0), 180},
        {"turned a quarter", frame, 10, [](const Placed& p) { ASSERT_OK(QZSetMediaRotateAngle(p.media, 90)); }},
        {"half-seen", frame, 10, [](const Placed& p) { ASSERT_OK(QZSetMediaTransparency(p.media, 0.5)); }},
        {"faint over blue", frame, 10,
         [&](const Placed& p) {
             ASSERT_OK(QZSetMediaTransparency(p.media, 0.15));
             ASSERT_OK(QZSetSceneBackGroundColor(p.scene, &seeThroughBlue));
         }},
        {"darkened", frame, 0, [](const Placed& p) { ASSERT_OK(QZSetMediaBlendMode(p.media, QZ_BLEND_DARKEN)); }},
        {"upturned", frame, 10, [](const Placed& p) { ASSERT_OK(QZSetMediaRotateAngle(p.media, 180)); }},
        {"slanted", frame, 0, [](const Placed& p) { ASSERT_OK(QZSetMediaAnimationAngle(p.media, 30)); }},
        // The first frame shows nothing of the picture, and is drawn.
        {"fading in", frame, 9, fading(1000000, 0)},
        {"fading in and out", frame, 9, fading(400000, 500000)},
        {"fitted", {96, kHeight}, 10, onRed},
        {"fitted over its blurred self",
         {96, kHeight},
         0,
         [](const Placed& p) { ASSERT_OK(QZSetMediaDisplayMode(p.media, QZ_DISPLAY_FIT_OVER_BLUR)); }},
        {"pillarboxed from an odd column", {42, kHeight}, 10, onRed},
        {"letterboxed from an odd row", {kWidth, 42}, 10, onRed},
        {"shrunk into bars", {256, 100}, 10, onRed},
        {"fitted and fading out over red",
         {90, kHeight},
         10,
         [&](const Placed& p) {
             onRed(p);
             // fading() only makes the change, and the second pair of brackets applies it to this
             // clip. The red then shows both in the bars and through the fading picture.
             fading(0, 800000)(p);
         }},
        {"cropped",
         {96, kHeight},
         10,
         [](const Placed& p) { ASSERT_OK(QZSetMediaDisplayMode(p.media, QZ_DISPLAY_CROP)); }},
        {"clipped", frame, 10,
         [](const Placed& p) {
             // These fractions fall between pixels: 0.13 of 128 is 16.64 and 0.21 of 72 is 15.12.
             // Filling the frame with that part then needs scaling by an uneven factor.
             QZRect clip{0.13f, 0.21f, 0.77f, 0.9f};
             ASSERT_OK(QZSetMediaClip(p.media, &clip));
             ASSERT_OK(QZSetMediaDisplayMode(p.media, QZ_DISPLAY_CROP));
         }},
        {"tagged a quarter and clipped", frame, 10,
         [](const Placed& p) {
             QZRect clip{0.1f, 0.3f, 0.85f, 0.7f};
             ASSERT_OK(QZSetMediaClip(p.media, &clip));
             ASSERT_OK(QZSetMediaDisplayMode(p.media, QZ_DISPLAY_CROP));
         },
         90},
        {"tagged three quarters, clipped and fitted on red", frame, 10,
         onRedWith(QZSetMediaClip, {0.05f, 0.2f, 0.6f, 0.9f}), 270},
        {"fading in over a clear background",
         {96, kHeight},
         9,
         [&](const Placed& p) {
             // The colour has an alpha of 0, so both ways have to agree on what a background that
             // is not there adds under a picture that is half faded in.
             const QZColor clear{0.2, 0.6, 0.4, 0};
             ASSERT_OK(QZSetSceneBackGroundColor(p.scene, &clear));
             fading(1000000, 0)(p);
         }},
        {"in 10-bit samples, fitted on red", {96, kHeight}, 10, onRed, 0, true},
        {"in 10-bit samples, tagged a quarter and fading", frame, 9, fading(1000000, 0), 90, true},
        {"moved past the top left corner", frame, 10, onRedWith(QZSetMediaShowRect, {-0.31f, -0.23f, 0.58f, 0.71f})},
        {"moved past the bottom right corner, tagged a quarter", frame, 10,
         onRedWith(QZSetMediaShowRect, {0.37f, 0.41f, 1.29f, 1.17f}), 90},
        {"its centre at its own size, fading out over red",
         {2 * kWidth, 2 * kHeight},
         10,
         [&](const Placed& p) {
             // From a quarter to three quarters of 256 by 144 is 128 by 72, the size of the frame,
             // so the part is shown without scaling while it fades.
             onRedWith(QZSetMediaClip, {0.25f, 0.25f, 0.75f, 0.75f})(p);
             fading(0, 800000)(p);
         }},
        {"shrunk unevenly",
         {202, kHeight},
         10,
         [](const Placed& p) { ASSERT_OK(QZSetMediaDisplayMode(p.media, QZ_DISPLAY_STRETCH)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Placed clip = project.add(gradientClip(c.what, c.size, c.rotationTag, c.tenBit), 0, 1);
        c.change(clip);
        const Exports exports = exportBothWays(c.what);
        EXPECT_LE(largestDifference(decodedI420(exports.planar), decodedI420(exports.drawn)), kMostLevels);
        // Checked beside the comparison because a case that silently fell back to drawing would
        // compare two drawn exports and agree.
        EXPECT_EQ(exports.planarFrames, c.planarFrames);
        ASSERT_OK(QZDeleteScene(clip.scene));
    }
}

// Bars of colours well inside the gamut, with edges at odd columns and an odd row, where the round trip of a drawn
// frame through RGB blurs chroma and clips luma.
Picture colourBars(int width, int height) {
    constexpr uint8_t kOn = 191;
    const std::array<Rgba, 7> colours{{{kOn, kOn, kOn, 255},
                                       {kOn, kOn, 0, 255},
                                       {0, kOn, kOn, 255},
                                       {0, kOn, 0, 255},
                                       {kOn, 0, kOn, 255},
                                       {kOn, 0, 0, 255},
                                       {0, 0, kOn, 255}}};
    Picture picture(width, height);
    // One row above the middle: 35 for a height of 72 and 71 for 144, so the edge falls inside a
    // row of chroma samples.
    const int split = height / 2 - 1;
    for (size_t i = 0; i < colours.size(); ++i) {
        const int left = static_cast<int>(i) * width / static_cast<int>(colours.size());
        // The right edge of a bar is computed just as the left edge of the next, so rounding
        // leaves no gap or overlap, and the last bar ends at the full width. At 128 the edges are
        // 18, 36, 54, 73, 91 and 109, three of them odd.
        const int right = static_cast<int>(i + 1) * width / static_cast<int>(colours.size());
        picture.fill({left, 0, right, split}, colours[i]);
        // The lower half has the colours in reverse order, so colours also meet across the
        // horizontal edge, except in the middle bar, which is the same above and below.
        picture.fill({left, split, right, height}, colours[colours.size() - 1 - i]);
    }
    return picture;
}

TEST_F(I420Export, TheI420WayKeepsTheSourcePlanesAtSharpColourEdges) {
    const std::string path = makeClip("bars.mp4", {colourBars(kWidth, kHeight)});
    project.add(path, 0, 1);
    const Exports exports = exportBothWays("bars");
    EXPECT_EQ(exports.planarFrames, 10);
    // Compared with the clip itself and not with the drawn export, which is expected to differ at
    // these edges.
    EXPECT_LE(largestDifference(decodedI420(exports.planar), decodedI420(path)), kMostLevels);
}

// The centre of a clip twice the frame's size, shown at its own size, is the source's planes read where they lie.
TEST_F(I420Export, TheCentreOfALargerClipAtItsOwnSizeIsItsPlanes) {
    const std::string path = makeClip("large-bars.mp4", {colourBars(2 * kWidth, 2 * kHeight)});
    const std::string centre =
        makeWithFfmpeg("large-bars-centre.mkv", "-i '" + path + "' -vf crop=" + std::to_string(kWidth) + ":" +
                                                    std::to_string(kHeight) + " -c:v ffv1");
    const Placed clip = project.add(path, 0, 1);
    QZRect middle{0.25f, 0.25f, 0.75f, 0.75f};
    ASSERT_OK(QZSetMediaClip(clip.media, &middle));
    const Exports exports = exportBothWays("large-bars");
    EXPECT_EQ(exports.planarFrames, 10);
    EXPECT_LE(largestDifference(decodedI420(exports.planar), decodedI420(centre)), kMostLevels);
}

// Only the part that the caption draws on is drawn and read back: the frame is the drawn one there, and the I420 one
// elsewhere, which agree within rounding. The caption is laid out before the first frame, to find where it draws.
TEST_F(I420Export, ACaptionOverPartOfAFrameDrawsThatPartAlone) {
    struct Case {
        const char* what;
        float centerX;
        float angle;
        float scale;
    };
    project.add(makeClip("under.mp4", {gradient(kWidth, kHeight)}), 0, 1);
    // Each case moves, turns or enlarges the caption, so the part to be drawn has to follow the
    // caption's real outline.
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
        EXPECT_EQ(exports.planarFrames, 10);
        EXPECT_LE(largestDifference(decodedI420(exports.planar), decodedI420(exports.drawn)), kMostLevels);
        // The drawn export that ran last does not take the planar way, so this is what the planar
        // one left. A missing overlay becomes an empty list, which fails the size check below.
        const auto drawn = exportContext()->state<PlanarExport>().overlay.value_or(std::vector<PixelBox>{});
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_LT(drawn[0].size().area(), kWidth * kHeight) << "a part of the frame goes as it is";

        // A frame from the middle of the ten, for a look at the caption itself: the two exports
        // would also agree if both had left it out.
        const Picture frame = decodeFrames(exports.planar).at(5);
        const Picture under = gradient(kWidth, kHeight);
        int inked = 0;
        for (int y = 0; y < kHeight; ++y) {
            // A distance over 60 is far beyond what encoding does to the gradient, so the pixels
            // counted are those the caption covers.
            for (int x = 0; x < kWidth; ++x) inked += distance(frame.at(x, y), under.at(x, y)) > 60 ? 1 : 0;
        }
        EXPECT_GT(inked, 10) << "the caption shows";
        // The clip stays for the next case and only the caption is replaced.
        ASSERT_OK(QZDeleteCaption(caption));
    }
}

// The parts under captions are copied without the background, so a video that leaves some of it is drawn then.
TEST_F(I420Export, ACaptionOverATurnedOrFittedVideoMakesTheDrawnFrame) {
    const QZColor red{1, 0, 0, 1};
    struct Case {
        const char* what;
        PixelSize size;
        int rotationTag;
        int planarFrames;
    };
    for (const Case c :
         {Case{"tagged a half", {kWidth, kHeight}, 180, 10}, Case{"fitted on red", {96, kHeight}, 0, 0}}) {
        SCOPED_TRACE(c.what);
        const Placed clip = project.add(gradientClip(c.what, c.size, c.rotationTag), 0, 1);
        ASSERT_OK(QZSetSceneBackGroundColor(clip.scene, &red));
        CaptionParam param = captionParam(0, 1);
        // A tenth of 128 is column 12.8, so in the fitted case the caption is centred on the left
        // bar and not on the video.
        param.fCenterX = 0.1f;
        CaptionItemParam item = itemParam("Hi", 12);
        QZCaption* caption = QZCreateCaption(&param);
        ASSERT_TRUE(QZCreateCaptionItem(caption, &item));
        ASSERT_OK(QZAddCaption(project, caption));

        const Exports exports = exportBothWays(c.what);
        EXPECT_EQ(exports.planarFrames, c.planarFrames);
        EXPECT_LE(largestDifference(decodedI420(exports.planar), decodedI420(exports.drawn)), kMostLevels);
        ASSERT_OK(QZDeleteCaption(caption));
        ASSERT_OK(QZDeleteScene(clip.scene));
    }
}

// The encoder writes BT.601, so other planes go through RGB.
TEST_F(I420Export, AVideoInAnotherMatrixIsConverted) {
    // Made by ffmpeg directly because the planes have to be both computed with BT.709 and tagged
    // as such.
    project.add(
        makeWithFfmpeg("hd.mp4",
                       "-f lavfi -i color=0x3080c0:128x72:r=10:d=1 -vf scale=out_color_matrix=bt709 -c:v libx264 -qp 4 "
                       "-pix_fmt yuv420p -colorspace bt709 -color_range tv"),
        0, 1);
    const Exports exports = exportBothWays("hd");
    EXPECT_EQ(exports.planarFrames, 0);
    // Ten drawn frames are not enough: the colour must come back as well, which it would not if
    // BT.709 planes were read as BT.601.
    EXPECT_THAT(decodeFrames(exports.planar).at(5).atFraction(0.5, 0.5), IsColor({0x30, 0x80, 0xc0}, kCodecTolerance));
}

}  // namespace
}  // namespace tervyn::test
