/*
 * Renders small frames held in memory and compares the pixels with known colours or with the same
 * frame drawn another way. A test fills a TestFrame with elements, changes their fields or adds
 * filters, and calls render, with no argument for the fixture's own frame. The fusesPasses and
 * scalesOnCpu switches of ctx choose between routes that must agree within a level or two. ctx
 * lives through a whole test, so its switches, textures and colour tables carry over from one
 * render to the next, and the order of renders counts.
 */
#include <functional>
#include <random>
#include <string_view>

#include "effects/color/lut_table.h"
#include "effects/filter_data.h"
#include "pipeline/cpu/cpu_video_converter.h"
#include "tests/pipeline/test_frame.h"

namespace tervyn::test {
namespace {

using ElementTest = FrameTest;

const Picture kQuadrants = Picture::quadrants(TestFrame::kWidth, TestFrame::kHeight);

// No channel reaches 0 or 255: red runs from 40 to 229, green from 30 to 218 and blue from 220
// down to 63. Nothing wraps in a byte, and a filter has room to move each channel both ways.
Picture gradient() {
    Picture picture(TestFrame::kWidth, TestFrame::kHeight);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            picture.at(x, y) = {uint8_t(40 + 3 * x), uint8_t(30 + 4 * y), uint8_t(220 - x - 2 * y)};
        }
    }
    return picture;
}

bool isDrawn(Rgba pixel) {
    return pixel.a > 0;
}

TEST_F(ElementTest, EveryPixelLayoutShowsTheSamePicture) {
    for (const bool planar : {true, false}) {
        TestFrame video;
        video.addNv12(kQuadrants, planar);
        EXPECT_THAT(render(video), HasQuadrants(kRed, kGreen, kBlue, kYellow, 3)) << planar;
    }
    FrameElement& still = frame.add(kQuadrants);
    for (const ElementKind kind : {ElementKind::Bgra, ElementKind::FourByte}) {
        still.kind = kind;
        EXPECT_EQ(distance(render(), kQuadrants), 0);
    }
    // The same bytes read with red first: red and blue change places, so the yellow quarter turns
    // cyan.
    still.kind = ElementKind::Rgba;
    EXPECT_THAT(render(), HasQuadrants(kBlue, kGreen, kRed, Rgba{0, 255, 255}));
}

TEST_F(ElementTest, TurnsAndMirrorsApplyInOrderWithAndWithoutPasses) {
    // Quarter turns go clockwise: 90 brings the blue of the lower left to the upper left. The
    // source turn comes first, then the mirror, then the draw turn: 90 with a mirror gives red,
    // blue, green, yellow, while a mirror followed by a draw turn of 90 gives yellow, green, blue,
    // red. A turn of 45 is no quarter turn and leaves the picture as it is.
    const struct {
        int sourceRotation, mirror, drawRotation;
        float rotation;
        Rgba topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {90, 0, 0, 0, kBlue, kRed, kYellow, kGreen},  {180, 0, 0, 0, kYellow, kBlue, kGreen, kRed},
        {270, 0, 0, 0, kGreen, kYellow, kRed, kBlue}, {45, 0, 45, 0, kRed, kGreen, kBlue, kYellow},
        {0, 1, 0, 0, kGreen, kRed, kYellow, kBlue},   {0, 2, 0, 0, kBlue, kYellow, kRed, kGreen},
        {90, 1, 0, 0, kRed, kBlue, kGreen, kYellow},  {0, 1, 90, 0, kYellow, kGreen, kBlue, kRed},
        {0, 0, 0, 90, kBlue, kRed, kYellow, kGreen},
    };
    FrameElement& element = frame.add(kQuadrants);
    for (const bool fused : {true, false}) {
        ctx.fusesPasses = fused;
        for (const auto& c : cases) {
            element.sourceRotation = c.sourceRotation;
            element.mirror = c.mirror;
            element.drawRotation = c.drawRotation;
            element.rotation = c.rotation;
            EXPECT_THAT(render(), HasQuadrants(c.topLeft, c.topRight, c.bottomLeft, c.bottomRight)) << &c - cases;
        }
    }
}

TEST_F(ElementTest, AClipAppliesOnceAndNothingOutsideItBleedsIn) {
    FrameElement& element = frame.add(kQuadrants);
    element.sourceRotation = 90;
    // The turned picture is 48 by 64, with red at columns 24 to 48 and rows 0 to 32. Applied to
    // the stored 64 by 48 picture, the same clip would let other colours in.
    element.clip = {24, 0, 0, 32};  // The top right of the upright picture; a right of 0 is its edge.
    EXPECT_EQ(render().count(kRed), TestFrame::kWidth * TestFrame::kHeight);

    frame.addNumberFilter(element, VFT_ID_SHARP, 1);  // Needs a pass of its own, after the clip.
    EXPECT_EQ(render().count(kRed), TestFrame::kWidth * TestFrame::kHeight);
}

TEST_F(ElementTest, HalfTransparentPixelsKeepTheirAlpha) {
    for (const bool premultiplied : {false, true}) {
        for (const bool withPass : {false, true}) {
            TestFrame drawn;
            drawn.add(kBlue, {0, 0, 32, 48});
            // Half-transparent red comes to 128 in both forms. Over blue it leaves 127 of the 255
            // below, and over nothing the target holds the colour already multiplied by its alpha:
            // 128, 0, 0, 128.
            FrameElement& glass = drawn.add(Rgba{uint8_t(premultiplied ? 128 : 255), 0, 0, 128});
            glass.premultiplied = premultiplied;
            if (withPass) drawn.addNumberFilter(glass, VFT_ID_SHARP, 1);
            EXPECT_THAT(render(drawn).at(8, 8), IsColor({128, 0, 127, 255}));
            EXPECT_THAT(render(drawn).at(56, 8), IsColor({128, 0, 0, 128}));
            // Transparency is in percent and multiplies the pixel's own alpha: half of 128 is 64,
            // which leaves 191 of the blue.
            glass.transparency = 50;
            EXPECT_THAT(render(drawn).at(8, 8), IsColor({64, 0, 191, 255}));
        }
    }
}

TEST_F(ElementTest, ASlantedElementKeepsItsShapeAndHasSmoothEdges) {
    frame.add(kBlue);
    frame.add(kRed, {22, 14, 42, 34}).rotation = 45;
    const Picture picture = render();
    const Box bounds = picture.boundsWhere([](Rgba pixel) { return pixel.r > 0; });
    // The square of 20 has a diagonal of about 28.3, so turned about its centre at 32, 24 it
    // reaches 14.1 each way: from 17.9 to 46.1 across, and the slivers beyond 18 and 46 leave no
    // red.
    EXPECT_EQ(bounds, (Box{18, 10, 46, 38}));
    EXPECT_THAT(picture.at(19, 11), IsColor(kBlue));
    EXPECT_GT(picture.width * picture.height - picture.count(kRed) - picture.count(kBlue), 30);
}

TEST_F(ElementTest, AnAbsurdPlacementDrawsNothing) {
    // The four are rendered together, so one that drew anything would make the box non-empty: a
    // coordinate that is not a number, an endless turn, a place far off the frame and a
    // transparency past 100.
    frame.add(kRed, {NAN, 0, 10, 10});
    frame.add(kRed).rotation = INFINITY;
    frame.add(kRed, {1e30f, 0, 2e30f, 10});
    frame.add(kRed).transparency = 250;
    EXPECT_TRUE(render().boundsWhere(isDrawn).empty());
}

TEST_F(ElementTest, AMaskImageFollowsTheStoredPicture) {
    FrameElement& element = frame.addNv12(kQuadrants);
    // White lets the stored upper left quarter through. The mirror moves picture and mask
    // together, so red shows at the upper right and nothing elsewhere.
    element.grayImage = frame.grayImage(Picture(64, 48, kClear).fill({0, 0, 32, 24}, kWhite), kMaskImageMarker);
    element.mirror = kMirrorHorizontal;
    const Picture picture = render();
    EXPECT_EQ(picture.boundsWhere(isDrawn), (Box{32, 0, 64, 24}));
    EXPECT_THAT(picture.at(48, 12), IsColor(kRed, 3));
}

TEST_F(ElementTest, KeyFramesMoveClipAndFadeBetweenTheirTimesOnly) {
    FrameElement& element = frame.add(kQuadrants, {0, 0, 8, 8});
    const QZRect redQuarter{0, 0, 32, 24};
    // The offset of 1000 puts these key frames at 1000 and 3000, so time 2000 is half way: the
    // rectangle runs from 0.25 to 0.75 of the frame each way, and alpha is half way from 1 to the
    // second key frame's unset 0. Red at that alpha is 128, 0, 0, 128.
    frame.addFilter(element, VFT_ID_KEYFRAME,
                    KeyFrameData{{.time = 0, .showRect = {0, 0, 0.5, 0.5}, .clipRect = redQuarter, .alpha = 1}, 1000});
    frame.addFilter(element, VFT_ID_KEYFRAME,
                    KeyFrameData{{.time = 2000, .showRect = {0.5, 0.5, 1, 1}, .clipRect = redQuarter}, 1000});
    frame.info.time = 2000;
    EXPECT_EQ(render().boundsOf({128, 0, 0, 128}), (Box{16, 12, 48, 36}));
    // Just past the last key frame the element is back at its own place.
    frame.info.time = 3001;
    EXPECT_EQ(render().boundsWhere(isDrawn), (Box{0, 0, 8, 8}));
}

TEST_F(ElementTest, BlendModesChangeOnlyTheirRectangleAndSurviveLaterElements) {
    constexpr int kScreen = 4, kMultiply = 6;
    frame.add(kYellow);
    // Multiplying yellow by green leaves green in the left half. Screening with blue then adds
    // blue across the top: green becomes cyan and yellow becomes white. The small red element
    // needs a pass of its own and must neither spread nor undo the blends.
    frame.addNumberFilter(frame.add(kGreen, {0, 0, 32, 48}), VFT_ID_BLEND_MODE, kMultiply);
    frame.addNumberFilter(frame.add(kBlue, {0, 0, 64, 24}), VFT_ID_BLEND_MODE, kScreen);
    frame.addNumberFilter(frame.add(Picture(64, 48, kRed), {60, 44, 64, 48}), VFT_ID_SHARP, 1);
    const Picture picture = render();
    EXPECT_THAT(picture, HasQuadrants({0, 255, 255}, kWhite, kGreen, kYellow));
    EXPECT_EQ(picture.boundsOf(kRed), (Box{60, 44, 64, 48}));
}

TEST_F(ElementTest, OverNothingABlendModeShowsItsLayerAsItIsWithAndWithoutPasses) {
    constexpr Rgba kOpaque{200, 60, 140};
    const Box lower{0, TestFrame::kHeight / 2, TestFrame::kWidth, TestFrame::kHeight};
    // Given with straight alpha, and shown premultiplied, as targets hold it.
    FrameElement& element =
        frame.add(Picture(TestFrame::kWidth, TestFrame::kHeight, kOpaque).fill(lower, {200, 60, 140, 128}));
    const Picture layer = Picture(TestFrame::kWidth, TestFrame::kHeight, kOpaque).fill(lower, {100, 30, 70, 128});
    for (const int mode : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) {
        frame.addNumberFilter(element, VFT_ID_BLEND_MODE, mode);
        for (const bool fused : {true, false}) {
            ctx.fusesPasses = fused;
            EXPECT_LE(distance(render(), layer), 1) << "mode " << mode << (fused ? " fused" : " separate");
        }
        // Takes the blend mode off again, so that each round has one filter and not those of the
        // modes before it as well.
        element.filters = nullptr;
    }
}

TEST_F(ElementTest, FusedAndSeparatePassesGiveTheSamePixels) {
    const auto cube = std::make_shared<const LutTable>(
        parseCubeLut("LUT_3D_SIZE 2\n.2 .1 .2\n.7 .2 .2\n.2 .7 .3\n.7 .7 .2\n.2 .2 .7\n.7 .1 .7\n.2 .7 .7\n.8 .7 .7")
            .value());
    // The value of a LUT is its intensity in percent.
    const std::vector<std::pair<VideoFilterType, int>> chains[] = {
        {{VFT_ID_BRIGHT, 20}, {VFT_ID_CONTRAST, -30}, {VFT_ID_SATURATION, 20}, {VFT_ID_LUT_CUBE, 60}},
        {{VFT_ID_CONTRAST, 20}, {VFT_ID_SHARP, 10}, {VFT_ID_WHITE_BALANCE, 50}, {VFT_ID_TINT, -40}},
        {{VFT_ID_SHADOW, 40}, {VFT_ID_GRAININESS, 30}, {VFT_ID_FADE, 60}, {VFT_ID_LUT_CUBE, 100}},
    };
    for (const auto& chain : chains) {
        TestFrame drawn;
        FrameElement& element = drawn.addNv12(gradient());
        element.sourceRotation = 180;
        element.clip = {8, 8, 48, 40};
        element.show = {4, 6, 44, 38};
        const Picture plain = render(drawn);
        for (const auto& [kind, value] : chain) {
            if (kind == VFT_ID_LUT_CUBE) {
                drawn.addFilter(element, kind, LutData{SharedRef<LutTable>::to(cube), value / 100.0f});
            } else {
                drawn.addNumberFilter(element, kind, value);
            }
        }

        ctx.fusesPasses = false;
        const Picture separate = render(drawn);
        ctx.fusesPasses = true;
        EXPECT_LE(distance(render(drawn), separate), 2) << &chain - chains;
        // The filtered picture must be far from the plain one, or two routes that both skipped the
        // chain would pass.
        EXPECT_GT(distance(plain, separate), 10);
    }
}

TEST_F(ElementTest, VideoThatIsCopiedLooksLikeVideoThatIsDrawn) {
    Picture busy = gradient().fill({5, 7, 22, 30}, kRed).fill({22, 9, 41, 13}, kBlue).fill({59, 40, 64, 48}, kWhite);
    FrameElement& element = frame.addNv12(busy);
    // A part that starts at an even column takes chroma from the pair left of it, one at an odd column does not.
    const std::pair<PixelRect, PixelRect> clipsAndPlaces[] = {{{}, TestFrame::kWhole},
                                                              {{3, 5, 40, 44}, {20, 1, 57, 40}},
                                                              {{4, 6, 40, 44}, {20, 1, 56, 39}},
                                                              {{}, {-7, 11, 57, 59}},
                                                              {{}, {9, -3, 73, 45}}};
    // The bytes of the video stay as they are; matrix and range change how they are read, so the
    // copy has to convert with the same numbers as the drawing.
    for (const ColorMatrix matrix : {ColorMatrix::Bt601, ColorMatrix::Bt709}) {
        for (const ColorRange range : {ColorRange::Video, ColorRange::Full}) {
            // Each place has the size of its clip, 37 by 39 or 36 by 38, or of the whole 64 by 48
            // picture, so no pixel is scaled. The last two places reach over the frame's edges.
            for (const auto& [clip, show] : clipsAndPlaces) {
                element.planar->matrix = matrix;
                element.planar->range = range;
                element.clip = clip;
                element.show = show;
                ctx.fusesPasses = true;
                const Picture copied = render();
                ctx.fusesPasses = false;
                EXPECT_LE(distance(copied, render()), 1) << show.left;
            }
        }
    }
}

// A gradient with hard edges in no symmetric place.
Picture busyPicture(int width, int height) {
    Picture picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.at(x, y) = {uint8_t(40 + 180 * x / width), uint8_t(30 + 190 * y / height),
                                uint8_t(220 - 70 * x / width - 140 * y / height)};
        }
    }
    // Boxes are given for a picture of 64 by 48 and scaled to the real size: at 128 by 96, x 5 and
    // y 7 become 10 and 14.
    const auto part = [&](int x, int y, int right, int bottom) {
        return Box{x * width / 64, y * height / 48, right * width / 64, bottom * height / 48};
    };
    return picture.fill(part(5, 7, 22, 30), kRed).fill(part(22, 9, 41, 13), kBlue).fill(part(50, 36, 64, 48), kWhite);
}

TEST_F(ElementTest, PicturesThatAreOnlyScaledMovedTurnedOrMirroredAreScaledOnTheCpuAsTheyAreDrawn) {
    // Zoomed in towards the lower right and cropped, and caught between the two.
    const std::array<QZKeyFrame, 2> zoom{
        {{.time = 0, .showRect = {0, 0, 1, 1}, .alpha = 1},
         {.time = 2000, .showRect = {-0.4f, -0.3f, 1.1f, 1.05f}, .clipRect = {5, 4, 30, 22}, .alpha = 1}}};
    // Sizes are of the stored picture, clips of the upright one: the 64 by 48 video turned by 270
    // stands 48 by 64, which is why its clip may reach down to 50.
    const struct {
        const char* what;
        ElementKind kind;
        PixelSize size;
        PixelRect clip, show;
        const std::array<QZKeyFrame, 2>* keyFrames = nullptr;
        int sourceRotation = 0;
        int mirror = 0;
        int drawRotation = 0;
    } cases[] = {
        {"video larger", ElementKind::Nv12, {32, 24}, {}, {3.3f, 2.7f, 61.1f, 45.9f}},
        {"video smaller", ElementKind::Nv12, {128, 96}, {}, {5, 4, 41, 31}},
        {"video half size", ElementKind::Nv12, {128, 96}, {}, TestFrame::kWhole},
        {"video cropped by its clip", ElementKind::Nv12, {64, 48}, {7, 5, 50, 40}, TestFrame::kWhole},
        {"video zoomed past the frame", ElementKind::Nv12, {64, 48}, {}, {-20.5f, -13, 90, 70.25f}},
        {"video moved by part of a pixel", ElementKind::Nv12, {64, 48}, {}, {0.4f, 0.3f, 64.4f, 48.3f}},
        {"video zoomed by key frames", ElementKind::Nv12, {32, 24}, {}, TestFrame::kWhole, &zoom},
        {"still zoomed and cropped", ElementKind::Bgra, {40, 30}, {4, 2, 36, 27}, {-5, -3.5f, 70, 52}},
        {"still smaller", ElementKind::Bgra, {128, 96}, {}, {10, 6, 50.5f, 40}},
        {"still of red first", ElementKind::Rgba, {40, 30}, {}, {2, 3, 60, 45}},
        {"still zoomed by key frames", ElementKind::Bgra, {32, 24}, {}, TestFrame::kWhole, &zoom},
        {"video turned at its source", ElementKind::Nv12, {64, 48}, {}, {3.3f, 2.7f, 40, 60}, nullptr, 90},
        {"video turned at its source and cut",
         ElementKind::Nv12,
         {64, 48},
         {5, 7, 40, 50},
         {1, 2, 60, 45},
         nullptr,
         270},
        {"video upside down and mirrored",
         ElementKind::Nv12,
         {64, 48},
         {},
         {5, 4, 41, 31},
         nullptr,
         0,
         kMirrorHorizontal,
         180},
        {"video turned both ways and flipped",
         ElementKind::Nv12,
         {64, 48},
         {},
         {-7, 3, 50, 40.5f},
         nullptr,
         90,
         kMirrorVertical,
         90},
        {"video upside down at its source, mirrored and moved by half a pixel",
         ElementKind::Nv12,
         {64, 48},
         {},
         {0.5f, 0, 64.5f, 48},
         nullptr,
         180,
         kMirrorHorizontal},
        {"video mirrored both ways and turned",
         ElementKind::Nv12,
         {64, 48},
         {},
         {2, 1, 50.5f, 46},
         nullptr,
         0,
         kMirrorHorizontal | kMirrorVertical,
         270},
    };
    // The count of this converter, which ctx holds, shows whether a picture took the CPU route:
    // one more with the switch on, none more with it off. Without the count, a picture drawn both
    // times would pass the comparison.
    auto& converter = ctx.state<CpuVideoConverter>();
    for (const auto& c : cases) {
        TestFrame drawn;
        drawn.add(kGreen);  // only where the picture leaves it
        const Picture picture = busyPicture(c.size.width, c.size.height);
        FrameElement& element = c.kind == ElementKind::Nv12 ? drawn.addNv12(picture) : drawn.add(picture);
        element.kind = c.kind;
        element.opaque = 1;
        element.clip = c.clip;
        element.show = c.show;
        element.sourceRotation = c.sourceRotation;
        element.mirror = c.mirror;
        element.drawRotation = c.drawRotation;
        if (c.keyFrames) {
            for (const QZKeyFrame& block : *c.keyFrames)
                drawn.addFilter(element, VFT_ID_KEYFRAME, KeyFrameData{block, 0});
            drawn.info.time = 700;
        }

        ctx.scalesOnCpu = true;
        const int64_t before = converter.scaledPictures();
        const Picture scaled = render(drawn);
        EXPECT_EQ(converter.scaledPictures(), before + 1) << c.what;
        ctx.scalesOnCpu = false;
        EXPECT_LE(distance(scaled, render(drawn)), 2) << c.what;
        EXPECT_EQ(converter.scaledPictures(), before + 1) << c.what;
    }
}

// However a smaller picture is placed, turned or shown through, and whatever lies around it, scaling it on the CPU
// changes no pixel of the frame.
TEST_F(ElementTest, APictureScaledOnTheCpuMakesTheFrameThatDrawingItMakes) {
    const QZColor red{1, 0, 0, 1};
    const std::array<QZKeyFrame, 2> halfSeen{{{.time = 0, .showRect = {0.1f, 0.1f, 0.6f, 0.6f}, .alpha = 0.5f},
                                              {.time = 2000, .showRect = {0.1f, 0.1f, 0.6f, 0.6f}, .alpha = 0.5f}}};
    // The change runs last in the set-up, so it may replace what the loop gives each element.
    // overGreen puts a full green element beneath; without it the picture is the lowest and meets
    // nothing, or the scene's own background.
    const struct {
        const char* what;
        ElementKind kind;
        bool overGreen;
        std::function<void(TestFrame&, FrameElement&)> change;
        bool opaque = true;
    } cases[] = {
        {"mirrored", ElementKind::Nv12, true, [](TestFrame&, FrameElement& e) { e.mirror = kMirrorHorizontal; }},
        {"flipped", ElementKind::Nv12, false, [](TestFrame&, FrameElement& e) { e.mirror = kMirrorVertical; }},
        {"turned at its source", ElementKind::Nv12, true, [](TestFrame&, FrameElement& e) { e.sourceRotation = 90; }},
        {"at its size, turned at its source and mirrored", ElementKind::Nv12, false,
         [](TestFrame&, FrameElement& e) {
             e.sourceRotation = 270;
             e.mirror = kMirrorVertical;
             // Turned by 270, the 128 by 96 picture is 96 by 128, so this place shows it unscaled,
             // running off the right and the bottom of the frame.
             e.show = {0, 0, 96, 128};
         }},
        {"upside down", ElementKind::Bgra, true, [](TestFrame&, FrameElement& e) { e.rotation = 180; }},
        {"half seen", ElementKind::Nv12, true, [](TestFrame&, FrameElement& e) { e.transparency = 50; }},
        {"half seen by key frames", ElementKind::Bgra, true,
         [&](TestFrame& f, FrameElement& e) {
             for (const QZKeyFrame& block : halfSeen) f.addFilter(e, VFT_ID_KEYFRAME, KeyFrameData{block, 0});
             f.info.time = 700;
         }},
        {"lowest on a red scene", ElementKind::Nv12, false,
         [&](TestFrame& f, FrameElement& e) { f.addFilter(e, VFT_ID_SCENE_BACKGROUND, red); }},
        {"still lowest on a red scene", ElementKind::Bgra, false,
         [&](TestFrame& f, FrameElement& e) { f.addFilter(e, VFT_ID_SCENE_BACKGROUND, red); }},
        {"still with see-through parts", ElementKind::Bgra, true, [](TestFrame&, FrameElement&) {}, false},
    };
    auto& converter = ctx.state<CpuVideoConverter>();
    for (const auto& c : cases) {
        TestFrame drawn;
        if (c.overGreen) drawn.add(kGreen);
        Picture picture = busyPicture(128, 96);
        if (!c.opaque) picture.fill({0, 0, 64, 96}, {0, 0, 255, 90});
        FrameElement& element = c.kind == ElementKind::Nv12 ? drawn.addNv12(picture) : drawn.add(picture);
        element.opaque = c.opaque ? 1 : 0;
        element.show = {5, 4, 41, 31};
        c.change(drawn, element);

        ctx.scalesOnCpu = true;
        const Picture scaled = render(drawn);
        ctx.scalesOnCpu = false;
        EXPECT_LE(distance(scaled, render(drawn)), 2) << c.what;
    }
    ctx.scalesOnCpu = true;
    // Set after the cases, since it stays for the later renders of this test. The picture lies
    // alone on the blue, and the count makes sure that it is scaled and not drawn.
    options.background = {0, 0, 1, 1};
    TestFrame drawn;
    drawn.addNv12(busyPicture(128, 96)).show = {5, 4, 41, 31};
    const int64_t before = converter.scaledPictures();
    const Picture scaled = render(drawn);
    EXPECT_EQ(converter.scaledPictures(), before + 1);
    ctx.scalesOnCpu = false;
    EXPECT_LE(distance(scaled, render(drawn)), 2) << "on a blue frame";
}

TEST_F(ElementTest, ColorsThatLastAreLookedUpAndLookAsIfDrawn) {
    // Noise has hard chroma edges everywhere, and more colours than one draw adds to a table.
    size = {512, 512};
    // The last field tells whether a shot still has to be drawn or comes wholly from the colour
    // table. Seed 2 returns as the fourth shot with its colours known. Another matrix starts over:
    // the same noise is drawn twice before the third time needs nothing, since one draw does not
    // add all its colours. Another contrast starts over too.
    const struct {
        unsigned seed;
        int contrast;
        ColorMatrix matrix;
        bool draws;
    } movie[] = {{1, 90, ColorMatrix::Bt601, true},  {2, 90, ColorMatrix::Bt601, true},
                 {3, 90, ColorMatrix::Bt601, true},  {2, 90, ColorMatrix::Bt601, false},
                 {2, 90, ColorMatrix::Bt709, true},  {2, 90, ColorMatrix::Bt709, true},
                 {2, 90, ColorMatrix::Bt709, false}, {2, 40, ColorMatrix::Bt709, true}};
    const auto renderShot = [&](const auto& shot) {
        std::minstd_rand random(shot.seed);
        Picture noise(size.width, size.height);
        for (Rgba& pixel : noise.pixels) pixel = {uint8_t(random()), uint8_t(random()), uint8_t(random())};
        TestFrame drawn;
        FrameElement& element = drawn.addNv12(noise);
        element.show = {-3, 5, 509, 517};
        element.planar->matrix = shot.matrix;
        drawn.addNumberFilter(element, VFT_ID_CONTRAST, shot.contrast);
        drawn.addNumberFilter(element, VFT_ID_SATURATION, 80);
        return render(drawn);
    };
    // Each shot by itself, with nothing looked up from the shots before it, is the measure for the
    // movie below.
    std::vector<Picture> drawnAlone;
    for (const auto& shot : movie) {
        drawnAlone.push_back(renderShot(shot));
        render();  // An empty frame, so that no chain lasts.
    }

    GLuint query = 0, drew = 0;
    glGenQueries(1, &query);
    for (const auto& shot : movie) {
        // The query notes whether any sample passed between begin and end, so it has to wrap the
        // whole render; asking for the result waits until the GPU has it.
        glBeginQuery(GL_ANY_SAMPLES_PASSED, query);
        EXPECT_EQ(distance(renderShot(shot), drawnAlone[&shot - movie]), 0) << &shot - movie;
        glEndQuery(GL_ANY_SAMPLES_PASSED);
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &drew);
        EXPECT_EQ(drew != 0, shot.draws) << &shot - movie;
    }
    glDeleteQueries(1, &query);
}

TEST_F(ElementTest, NothingOfTheLastFrameShowsThrough) {
    TestFrame last;
    last.add(kWhite);
    FrameElement& element = frame.addNv12(Picture(64, 48, kBlack));
    element.show = {0, 1, 64, 49};
    for (const int transparency : {0, 50, 100}) {
        element.transparency = transparency;
        // White fills the frame before each black one. Row 0 lies outside the element, and at 50
        // and 100 the white could shine through it, so any red above 0 would be left over from the
        // last frame.
        render(last);
        EXPECT_TRUE(render().boundsWhere([](Rgba pixel) { return pixel.r > 0; }).empty());
    }
}

TEST_F(ElementTest, PerPixelWorkNeedsNoTargetButThePicture) {
    FrameElement& element = frame.addNv12(gradient());
    element.sourceRotation = 90;
    element.clip = {4, 4, 40, 40};
    frame.addNumberFilter(element, VFT_ID_BRIGHT, 20);
    frame.addNumberFilter(element, VFT_ID_SATURATION, 20);
    frame.addFilter(element, VFT_ID_MOSAIC, RegionData{{5000, 6000}, {0, 0, 1, 1}});
    render();
    // The turn, the clip, the colour filters and the mosaic all go into one draw onto the picture
    // itself; a step with a pass of its own would need a second target.
    EXPECT_EQ(ctx.targets.count(), 1u);
}

TEST_F(ElementTest, ACacheKeyNamesPixelsThatAreUploadedOnce) {
    const auto draw = [&](Rgba color, int32_t cacheKey) {
        TestFrame drawn;
        drawn.add(color).cacheKey = cacheKey;
        return render(drawn).at(0, 0);
    };
    EXPECT_EQ(draw(kRed, 7), kRed);
    // The key decides and not the pixels: green under key 7 still shows the red uploaded before,
    // so new pixels need a new key. Key 0 keeps nothing, and its pixels are uploaded each time.
    EXPECT_EQ(draw(kGreen, 7), kRed);
    EXPECT_EQ(draw(kGreen, 0), kGreen);
    EXPECT_EQ(draw(kBlue, 0), kBlue);
    EXPECT_EQ(draw(kYellow, 7), kYellow);  // A frame without the key has released its texture.
}

}  // namespace
}  // namespace tervyn::test
