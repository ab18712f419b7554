// Stickers, and the pictures behind a caption's text.

#include <filesystem>

#include "platform/files.h"
#include "tests/host/caption_fixture.h"
#include "tests/support/clips.h"
#include "tests/support/oriented_stills.h"

namespace tervyn::test {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The index of a colour is the number of its frame, in file names as well as in `expectFrames`.
constexpr std::array kFrameColors{kRed, kGreen, kYellow, kWhite};
constexpr int kJpegTolerance = 8;

// The tests tell frames, quadrants and placement apart by plain colours, read from snapshots at
// chosen times.
class CaptionPicture : public CaptionTest {
protected:
    // "f0.png" to "f3.png" in the four frame colours, beside a "config.json".
    static std::string sequence(const std::string& folder, const std::string& keys) {
        for (size_t index = 0; index < kFrameColors.size(); ++index) {
            Picture(40, 40, kFrameColors[index]).save(scratchPath(folder + "/f" + std::to_string(index) + ".png"));
        }
        // `keys` is joined into an open object, so it must be one or more members without the
        // outer braces and without a trailing comma.
        return scratchFile(folder + "/config.json", R"({"name": "f", "width": 40, "height": 40,)" + keys + "}");
    }

    // The frame colours, half a second each or as many a second as given.
    static std::string animatedFile(const std::string& name, const std::string& options, int framesASecond = 2) {
        // Called for the numbered pictures, which ffmpeg reads through the pattern `f%d.png`; the
        // config written beside them plays no part in the animation.
        sequence("frames", R"("type": 1)");
        // `options` stand after the input, so ffmpeg applies them to the output file.
        return makeWithFfmpeg(name, "-framerate " + std::to_string(framesASecond) + " -i " +
                                        scratchPath("frames/f%d.png") + " " + options);
    }

    void expectFrames(std::initializer_list<std::pair<double, int>> frames, int tolerance = 2) {
        for (const auto& [time, index] : frames) {
            // A picture of 40 x 40 in the middle starts at (140, 70), so this point is three
            // pixels inside its corner, away from any text in its middle.
            EXPECT_THAT(project.snapshot(time).at(143, 73), IsColor(kFrameColors.at(index), tolerance)) << time;
        }
    }

    // Cut to its ink, a sticker can be judged by its quadrants wherever it stands and however
    // large it is.
    Picture stickerArea() {
        const Picture frame = project.snapshot();
        const Box box = inkOf(frame);
        Picture area(box.width(), box.height());
        for (int y = 0; y < area.height; ++y) {
            for (int x = 0; x < area.width; ++x) area.at(x, y) = frame.at(box.left + x, box.top + y);
        }
        return area;
    }
};

// Stored red and green over black and yellow, 40 x 80, in each format that carries an orientation.
TEST_F(CaptionPicture, AStickerStandsAsItsExifOrientationAsks) {
    const Picture stored = Picture::quadrants(40, 80).fill({0, 40, 20, 80}, kBlack);
    for (const char* format : {".jpg", ".png", ".webp"}) {
        SCOPED_TRACE(format);
        QZCaption* turned = addFile(orientedStill(stored, "turned"s + format, 6));
        // Orientation 6 is shown after a quarter turn clockwise: the stored lower left, black,
        // comes to the upper left, and 40 x 80 becomes 80 x 40. Orientation 2 below only swaps
        // left and right.
        EXPECT_THAT(stickerArea(), HasQuadrants(kBlack, kRed, kYellow, kGreen, kJpegTolerance));
        EXPECT_THAT(QZGetCaptionSize(turned), IsSize(80, 40));
        // The next sticker would lie over this one and the ink would be that of both, so each is
        // removed before the next.
        EXPECT_OK(QZDeleteCaption(turned));

        QZCaption* mirrored = addFile(orientedStill(stored, "mirrored"s + format, 2));
        EXPECT_THAT(stickerArea(), HasQuadrants(kGreen, kRed, kYellow, kBlack, kJpegTolerance));
        EXPECT_OK(QZDeleteCaption(mirrored));
    }
}

TEST_F(CaptionPicture, AStickerIsPlacedTurnedMirroredAndFaded) {
    QZCaption* sticker = addSticker();
    EXPECT_EQ(ink(), kStickerBox);
    EXPECT_THAT(stickerArea(), HasQuadrants(kRed, kGreen, kBlack, kYellow));
    EXPECT_THAT(QZGetCaptionSize(sticker), IsSize(80, 40));

    CaptionParam param = paramOf(sticker);
    param.bHorizontalMirror = 1;
    ASSERT_OK(QZUpdateCaptionParam(sticker, &param));
    EXPECT_THAT(stickerArea(), HasQuadrants(kGreen, kRed, kYellow, kBlack));
    // One flag is set and the other is not, so the swap ends the horizontal mirroring and begins
    // the vertical one.
    std::swap(param.bHorizontalMirror, param.bVerticalMirror);
    ASSERT_OK(QZUpdateCaptionParam(sticker, &param));
    EXPECT_THAT(stickerArea(), HasQuadrants(kBlack, kYellow, kRed, kGreen));

    param.bVerticalMirror = 0;
    param.fAngle = 90;
    param.fScale = 1.5f;
    param.fCenterX = 0.25f;
    ASSERT_OK(QZUpdateCaptionParam(sticker, &param));
    // 80 x 40 at 1.5 is 120 x 60, and upright after the turn 60 x 120. Around the centre (0.25 *
    // 320, 90) = (80, 90) that spans 50 to 110 and 30 to 150.
    EXPECT_THAT(ink(), IsBox({50, 30, 110, 150}));
    // The quarter turn is counter-clockwise: green, once at the upper right, is now at the upper
    // left.
    EXPECT_THAT(stickerArea(), HasQuadrants(kGreen, kYellow, kRed, kBlack));
    ASSERT_OK(QZSetCaptionTransparency(sticker, 0.5f));
    EXPECT_THAT(project.snapshot().at(60, 140), IsColor({128, 0, 127}));
}

TEST_F(CaptionPicture, AStickerIsItsOwnFileAtItsOwnSizeOrHalfTheFrame) {
    // A decoy: "a.png" must be taken as the file itself and not as the name of a numbered sequence
    // that would start with this green picture.
    Picture(10, 10, kGreen).save(scratchPath("a0.png"));
    const std::string source = Picture(60, 30, kRed).save(scratchPath("source.png"));
    for (const char* name : {"a.png", "a.jpeg", "a.webp", "a.bmp", "a.gif"}) {
        addFile(makeWithFfmpeg(name, "-i " + source));
        // 60 x 30 is kept as it is, centred at (130, 75). The tolerance is for the lossy formats.
        EXPECT_EQ(project.snapshot().boundsOf(kRed, 8), (Box{130, 75, 190, 105})) << name;
        ASSERT_OK(QZClearCaptions(project));
    }
    addFile(stillFile(Picture(1000, 500, {255, 0, 0, 128})));
    // 1000 x 500 is too large for its own size and is brought down to half the frame's width, 160
    // x 80. The file's own transparency must survive as well.
    EXPECT_EQ(ink(), (Box{80, 50, 240, 130}));
    EXPECT_THAT(center(), IsColor({128, 0, 127}));
}

TEST_F(CaptionPicture, AStickersKeyFramesAreFractionsAndCountFromItsStart) {
    QZCaption* sticker = addSticker();
    ASSERT_OK(QZUpdateCaptionTimeline(sticker, seconds(1), seconds(4)));
    // The rectangles are fractions of the frame and replace the sticker's own place and size while
    // the key frames last.
    const CaptionKeyFrame from{.rect = {0, 0, 0.5f, 0.5f}, .fScale = 1};
    const CaptionKeyFrame to{.nTime = seconds(2), .rect = {0.5f, 0.5f, 1, 1}, .fTransparency = 100, .fScale = 1};
    ASSERT_TRUE(QZCreateCaptionKeyFrameAniamtion(sticker, &from));
    ASSERT_TRUE(QZCreateCaptionKeyFrameAniamtion(sticker, &to));
    EXPECT_EQ(ink(1), (Box{0, 0, 160, 90}));
    // One second after the start is halfway between the keys: the rectangle runs from 0.25 to 0.75
    // on both axes, which is (80, 45) to (240, 135), and `fTransparency`, counted to 100, stands
    // at 50.
    EXPECT_EQ(ink(2), (Box{80, 45, 240, 135}));
    EXPECT_THAT(project.snapshot(2).at(90, 50), IsColor({128, 0, 127}));
    // 2.5 seconds after the start the last key has passed, and the sticker is back at its own
    // place and opacity.
    EXPECT_EQ(ink(3.5), kStickerBox);
}

TEST_F(CaptionPicture, KeyFramesAddedOutOfOrderPlayInTimeOrder) {
    QZCaption* sticker = addSticker();
    const CaptionKeyFrame late{.nTime = seconds(2), .rect = {0.5f, 0.5f, 1, 1}, .fScale = 1};
    const CaptionKeyFrame early{.rect = {0, 0, 0.5f, 0.5f}, .fScale = 1};
    ASSERT_TRUE(QZCreateCaptionKeyFrameAniamtion(sticker, &late));
    // This key shares its time with the first one until the update moves it to the front, so the
    // order must follow the new time and not the order of creation.
    QZCaptionKeyFrame* moved = QZCreateCaptionKeyFrameAniamtion(sticker, &late);
    ASSERT_OK(QZUpdateCaptionKeyFrameAniamtionParam(sticker, moved, &early));
    EXPECT_EQ(ink(0), (Box{0, 0, 160, 90}));
    EXPECT_EQ(ink(1), (Box{80, 45, 240, 135}));
}

TEST_F(CaptionPicture, ASequenceLoopsOrPlaysItsRanges) {
    addFile(sequence("numbered", R"("type": 1)"));
    // Without times each picture lasts 0.1 seconds, so four make a round of 0.4: 1.4 is 0.2 into
    // its fourth round and shows picture 2.
    expectFrames({{0, 0}, {0.1, 1}, {0.3, 3}, {0.4, 0}, {1.4, 2}});
    ASSERT_OK(QZClearCaptions(project));

    addFile(sequence("late", R"("frameArray": [{"time": 0.5, "pic": 0}, {"time": 1, "pic": 1}])"));
    // Before the first listed time the last picture shows. The last one gets the same half second
    // as the one before, so a round lasts 1.5 seconds and 2.2 falls on 0.7, picture 0.
    expectFrames({{0.2, 1}, {0.7, 0}, {1.2, 1}, {1.7, 1}, {2.2, 0}});
    ASSERT_OK(QZClearCaptions(project));

    const std::string frames = R"("frameArray": [{"time": 0, "pic": 0}, {"time": 0.5, "pic": 1},
        {"time": 1, "pic": 2}, {"time": 1.5, "pic": 3}], "timeArray": [{"beginTime": 0, "endTime": 0.5}, )";
    addFile(sequence("intro", frames + R"({"beginTime": 0.5, "endTime": 1.5}])"));
    // The first range plays once, the second goes round: 3.3 is 2.8 after 0.5, so 0.8 into a round
    // of one second, which is 1.3 in the list and picture 2.
    expectFrames({{0, 0}, {0.2, 0}, {0.7, 1}, {1.2, 2}, {1.7, 1}, {3.3, 2}, {3.8, 1}});
    ASSERT_OK(QZClearCaptions(project));

    addFile(sequence("outro", frames + R"({"beginTime": 0.5, "endTime": 1.5}, {"beginTime": 1.5, "endTime": 2}])"));
    // A third range is kept for the end. It lasts half a second, so in a sticker of four seconds
    // it begins at 3.5, and 3.8 shows picture 3; until then the second range goes round.
    expectFrames({{0.2, 0}, {1.7, 1}, {3.3, 2}, {3.8, 3}});
    ASSERT_OK(QZClearCaptions(project));

    addFile(sequence("empty loop", frames + R"({"beginTime": 1, "endTime": 1}])"));
    // A loop of no length has no round to divide by; it stands still at its time, where picture 2
    // begins.
    expectFrames({{2, 2}});
}

TEST_F(CaptionPicture, ACaptionsFramesShareItsCycleEvenly) {
    addFile(sequence("even", R"("textPadding": [20, 20], "textWidth": 10, "textHeight": 10, "textContent": "H",
        "duration": 2, "frameArray": [{"pic": 3}, {"pic": 1}, {"pic": 0}, {"pic": 2}])"),
            QZ_TEMPLATE_CAPTION);
    // Four pictures without times share the two seconds, half a second each and in the listed
    // order: 2.6 is 0.6 into the second round, the second entry, picture 1.
    expectFrames({{0, 3}, {0.5, 1}, {1.2, 0}, {1.9, 2}, {2.6, 1}});
}

// An animated file named ".png" needs its format named, since ffmpeg would write a still picture
// for that ending. `-plays 0` repeats without end.
constexpr std::array<std::pair<const char*, const char*>, 4> kAnimatedFormats{{
    {"a.gif", ""},
    {"a.png", "-f apng -plays 0"},
    {"a.apng", "-plays 0"},
    {"a.webp", "-c:v libwebp_anim -lossless 1 -pix_fmt bgra"},
}};

TEST_F(CaptionPicture, AnAnimatedFileShowsEachFrameFromItsStartByTheStickersClock) {
    for (const auto& [name, options] : kAnimatedFormats) {
        SCOPED_TRACE(name);
        QZCaption* sticker = addFile(animatedFile(name, options, 4));
        expectFrames({{0.1, 0}, {0.35, 1}, {0.6, 2}, {0.85, 3}, {1.1, 0}}, 8);
        ASSERT_OK(QZUpdateCaptionTimeline(sticker, seconds(0.6), seconds(4)));
        // The sticker now starts at 0.6, so 1.95 is 1.35 on its own clock and 0.35 into the second
        // round of one second: picture 1.
        expectFrames({{0.7, 0}, {1.2, 2}, {1.95, 1}}, 8);
        ASSERT_OK(QZClearCaptions(project));
    }
}

TEST_F(CaptionPicture, WhatCanNeverShowIsNoSticker) {
    const std::string gif = *readFile(animatedFile("whole.gif", ""));
    // Each picture of the file comes after a block of its own that gives its delay.
    const size_t secondPicture = gif.find("\x21\xF9\x04", gif.find("\x21\xF9\x04") + 1);
    // Without a second picture the cuts below would fall at arbitrary places.
    ASSERT_NE(secondPicture, std::string::npos);
    fs::create_directories(scratchPath("plain"));
    // Folders, a text, a script, a film, and pictures that are none or break off: "cut.gif" ends
    // in the middle of its second picture's data.
    const std::string refused[] = {
        fs::path(sequence("template", R"("type": 1)")).parent_path(),
        scratchPath("plain"),
        scratchFile("README.md", "# Stickers"),
        scratchFile("move.js", "export const exports = {};"),
        scratchFile("text.gif", "not a picture"),
        scratchFile("cut.gif", gif.substr(0, secondPicture + (gif.size() - secondPicture) / 2)),
        makeWithFfmpeg("clip.mp4", "-f lavfi -i testsrc=s=32x32:d=0.2"),
    };
    for (const std::string& path : refused) {
        // The engine's last error stays until the next one, so each refusal starts from another kind.
        ASSERT_EQ(QZMediaSnapshotOpen(""), nullptr);
        ASSERT_EQ(lastErrorKind(), QZ_ERROR_INVALID);
        EXPECT_EQ(QZCreateCaptionFromConfigure(path.c_str(), QZ_TEMPLATE_STICKER), nullptr) << path;
        EXPECT_EQ(lastErrorKind(), QZ_ERROR_CANNOT_OPEN) << path;
    }
    // As many files lack their last byte, one that ends between two blocks is only shorter.
    addFile(scratchFile("short.gif", gif.substr(0, secondPicture)));
    // Only the first picture is left, and it stays on.
    expectFrames({{0.1, 0}, {1.5, 0}}, 8);
}

TEST_F(CaptionPicture, AnimatedFilesPlayAndLeaveNothingBehind) {
    // Temporary files are sent below the scratch folder, so that the count there also catches what
    // playing leaves behind.
    setenv("TMPDIR", fs::path(scratchPath("temp/x")).parent_path().c_str(), 1);
    const auto filesIn = [](const std::string& folder) {
        return std::ranges::count_if(fs::recursive_directory_iterator(folder),
                                     [](auto& entry) { return entry.is_regular_file(); });
    };
    for (const auto& [name, options] : kAnimatedFormats) {
        SCOPED_TRACE(name);
        const std::string path = animatedFile(name, options);
        // Counted after the animated file was made and before a sticker uses it, so any surplus at
        // the end comes from playing.
        const auto ownFiles = filesIn(scratchPath());
        QZCaption* first = addFile(path);
        addFile(path);
        // The later time is asked for first, so frames must also be found when going backwards.
        expectFrames({{1.5, 3}, {0, 0}}, 8);
        // Two stickers share one file. Removing the first must not take away what the second still
        // needs to play.
        ASSERT_OK(QZDeleteCaption(first));
        expectFrames({{0.5, 1}, {1, 2}, {2.5, 1}}, 8);
        ASSERT_OK(QZClearCaptions(project));
        EXPECT_EQ(filesIn(scratchPath()), ownFiles);
    }
    unsetenv("TMPDIR");
}

TEST_F(CaptionPicture, AGifIsASequenceOfATemplateOrTheBackgroundOfAText) {
    // The result is dropped: the call is here for its effect alone, before ffmpeg writes into that
    // folder, which it would not create.
    scratchPath("gif/x");
    animatedFile("gif/g.gif", "");
    const std::string keys = R"({"name": "g", "width": 40, "height": 40, "textPadding": [20, 20], "textWidth": 10,
                                 "textHeight": 10, "textContent": "H"})";
    for (const int32_t kind : {QZ_TEMPLATE_STICKER, QZ_TEMPLATE_CAPTION}) {
        addFile(scratchFile("gif/config.json", keys), kind);
        // The config names "g" and lists no pictures, so they come from "g.gif" beside it, half a
        // second each; 2.5 is the start of picture 1 in the second round.
        expectFrames({{0, 0}, {0.7, 1}, {1.5, 3}, {2.5, 1}}, 8);
        ASSERT_OK(QZClearCaptions(project));
    }
}

TEST_F(CaptionPicture, TextFillsItsBoxInAPictureThatShrinksToHalfTheFrame) {
    Picture(640, 320, kGreen).save(scratchPath("plate/image.png"));
    QZCaption* caption =
        addFile(scratchFile("plate/config.json", R"({"textRect": [320, 0, 320, 160]})"), QZ_TEMPLATE_CAPTION);
    QZCaptionItem* item = QZCaptionGetItemCaption(caption, 0);
    // Both blocks are read before the first frame is drawn, because they are to hold the values as
    // the template gives them.
    CaptionItemParam inPixels = paramOf(item);
    CaptionParam unsized = paramOf(caption);
    std::strcpy(inPixels.szText, "H");
    std::strcpy(inPixels.szFontName, kMonoFont);

    // The host's block may come again, after the first frame has turned the caption's into fractions.
    for (int round = 0; round < 2; ++round) {
        ASSERT_OK(QZUpdateCaptionItemParam(item, &inPixels));
        const Picture picture = project.snapshot();
        EXPECT_THAT(picture.boundsOf(kGreen), IsBox({87, 53, 233, 127}));
        // The text's rectangle is the upper right quarter of the 640 x 320 picture, and the letter
        // must stay in that quarter after the picture has shrunk.
        EXPECT_THAT(picture.boundsOf(kWhite, 60), IsBox({188, 57, 205, 84}, 2));
    }
    unsized.fScale = 2;
    ASSERT_OK(QZUpdateCaptionParam(caption, &unsized));
    // Twice the scale doubles the 146 x 73 of before about the same centre.
    EXPECT_THAT(project.snapshot().boundsOf(kGreen), IsBox({14, 17, 306, 163}));
    ASSERT_OK(QZSetCaptionSize(caption, {1, 1}));
    // A size of 1 by 1 covers the whole frame, so no background is left.
    EXPECT_EQ(project.snapshot().count(kBlue), 0);

    // Key frames fade the picture on top of the caption's own opacity.
    ASSERT_OK(QZSetCaptionTransparency(caption, 0.5f));
    // Two equal keys, at the start and the end, hold their values for the whole time.
    for (const int64_t time : {0, 4}) {
        const CaptionKeyFrame key{.nTime = seconds(time), .fTransparency = 50, .fScale = 2};
        ASSERT_TRUE(QZCreateCaptionKeyFrameAniamtion(caption, &key));
    }
    // Half of the caption's half opacity leaves a quarter of the green: 0.25 * 255 = 64, and 191
    // of the blue.
    EXPECT_THAT(project.snapshot().at(20, 160), IsColor({0, 64, 191}));
}

TEST_F(CaptionPicture, StretchesAroundItsTextAndKeepsItsCorners) {
    // The coloured corners are as large as the padding, 20 x 10 at the upper left and 10 x 5 at
    // the lower right, so any stretching of a corner would change its box.
    Picture(40, 40, kGreen).fill({0, 0, 20, 10}, kRed).fill({30, 35, 40, 40}, kYellow).save(scratchPath("s/b0.png"));
    QZCaption* caption = addFile(scratchFile("s/config.json", R"({"name": "b", "width": 40, "height": 40,
        "stretchability": 1, "textPadding": [20, 10, 10, 5]})"),
                                 QZ_TEMPLATE_CAPTION);
    QZCaptionItem* item = QZCaptionGetItemCaption(caption, 0);
    EXPECT_EQ(paramOf(item).nFontSize, 15);
    // 27 per cent of 0.58 of the frame's width are 50 pixels.
    CaptionItemParam param = paramOf(item);
    std::strcpy(param.szText, "HHHH");
    std::strcpy(param.szFontName, kMonoFont);
    param.nFontSize = 27;
    ASSERT_OK(QZUpdateCaptionItemParam(item, &param));

    const Picture picture = project.snapshot();
    // Four letters of 0.602 * 50 are about 120 wide; with 20 + 10 of padding that makes some 151,
    // and 50 + 10 + 5 makes 65 in height.
    EXPECT_THAT(QZGetCaptionSize(caption), IsSize(151, 65));
    EXPECT_THAT(inkOf(picture), IsBox({84, 57, 236, 123}));
    EXPECT_THAT(picture.boundsOf(kRed), IsBox({85, 58, 104, 67}));
    EXPECT_THAT(picture.boundsOf(kYellow), IsBox({226, 118, 235, 122}));
    EXPECT_THAT(picture.boundsOf(kWhite, 60), IsBox({108, 73, 222, 109}, 2));
    ASSERT_OK(QZSetCaptionTransparency(caption, 0.5f));
    EXPECT_THAT(project.snapshot().at(90, 62), IsColor({128, 0, 127}));

    // Without a font size, the text is fitted to the caption's size.
    param.nFontSize = 0;
    ASSERT_OK(QZUpdateCaptionItemParam(item, &param));
    // The height decides: 55 less 15 of padding leaves letters of 40, four of which are 96 wide,
    // and 30 of padding make about 127. The given width of 0.9 is not filled.
    for (const auto& [height, width] : {std::pair{55.0f, 127.0f}, {35.0f, 79.0f}}) {
        ASSERT_OK(QZSetCaptionSize(caption, {0.9f, (height + 0.5f) / 180}));
        // The picture itself is not needed; drawing it fits the text before the size is read.
        project.snapshot();
        EXPECT_THAT(QZGetCaptionSize(caption), IsSize(width, height, 3));
    }
}

TEST_F(CaptionPicture, TakesAndCopiesTheHostsBackgroundBlock) {
    sequence("own", R"("type": 1)");
    CaptionParam param = captionParam();
    param.bStretch = 0;
    QZCaption* caption = QZCreateCaption(&param);
    ASSERT_OK(QZAddCaption(project, caption));
    {
        // `frames` and `image` end with this block, before the first frame is drawn, so the engine
        // has to work from copies of its own.
        const std::string frames = R"([{"pic": 2}, {"pic": 1}])";
        CaptionBackgroundImage image{.szImageName = "f", .pFrameArray = frames.c_str()};
        std::strcpy(image.szResourcePath, scratchPath("own/").c_str());
        ASSERT_OK(QZSetCaptionBackGroundImage(caption, &image));
    }
    param = paramOf(caption);
    // Writing the caption's block back unchanged must not lose the background set before.
    ASSERT_OK(QZUpdateCaptionParam(caption, &param));
    // Two pictures without times share the caption's four seconds, two seconds each.
    expectFrames({{1, 2}, {3, 1}});
}

TEST_F(CaptionPicture, ANameCannotLeadOutOfItsTemplate) {
    Picture(40, 40, kRed).save(scratchPath("secret0.png"));
    // A relative path, one with a backslash, written twice for JSON, and an absolute one. Each
    // would lead to "secret0.png" if the name were simply joined to the folder.
    for (const std::string& name : {std::string("../secret"), std::string(R"(..\\secret)"), scratchPath("secret")}) {
        addFile(scratchFile("inner/config.json", R"({"width": 40, "height": 40, "name": ")" + name + "\"}"));
    }
    // All three stickers are in the project by now, so one check covers them.
    EXPECT_TRUE(ink().empty());
}

TEST_F(CaptionPicture, TheExampleTemplatesDraw) {
    for (const auto& [name, kind] : {std::pair{"captions/speech_bubble", QZ_TEMPLATE_CAPTION},
                                     {"captions/name_plate", QZ_TEMPLATE_CAPTION},
                                     {"texts/opening_title", QZ_TEMPLATE_TEXT},
                                     {"stickers/sparkle", QZ_TEMPLATE_STICKER}}) {
        addFile(examplePackage(name), kind);
        EXPECT_GT(ink(2).width(), 50) << name;
        ASSERT_OK(QZClearCaptions(project));
    }
    const Text text = addText();
    const Box plain = ink();
    for (const char* name : {"text_effects/gold", "text_effects/neon"}) {
        ASSERT_OK(QZSetCaptionItemEffectConfigure(text.item, examplePackage(name).c_str()));
        // An effect must reach beyond the plain letters, so the ink has to grow by more than three
        // pixels in height.
        EXPECT_GT(ink().height(), plain.height() + 3) << name;
    }
}

}  // namespace
}  // namespace tervyn::test
