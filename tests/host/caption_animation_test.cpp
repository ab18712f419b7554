// Scripted animations of texts and stickers.

#include <fstream>

#include "tests/host/caption_fixture.h"
#include "tests/support/render_log.h"

namespace tervyn::test {
namespace {

// The config object stays open until `moreKeys` has been joined on, so `moreKeys` must be empty or
// begin with a comma, as in `, "fragShader": "a.frag"`. `files` is taken by value because the
// script is added to it under the name that the config refers to.
std::string animation(const std::string& body, const std::string& moreKeys = "",
                      std::map<std::string, std::string> files = {}) {
    files["Transform.js"] = seekScript(body);
    return writePackage(R"({"script": "Transform.js")" + moreKeys + "}", files);
}

// The body runs for each `letter`, with the progress `p`.
std::string letterAnimation(const std::string& body) {
    // The brace after the body closes the loop opened here, so a body may hold several statements
    // and can also use `text` and `i`. One second into a two-second animation, `p` is 0.5.
    return animation(R"(const text = context.getFilter("text"), p = t / duration;
        for (let i = 0; i < text.getCharsSize(); ++i) { const letter = text.getChar(i);)" +
                     body + "}");
}

std::string pngBytes(Rgba color) {
    return runCommand("cat " + stillFile(Picture(4, 4, color)));
}

// Each test starts with a white "HH" of 80 pixels in the middle of the blue frame. Expected places
// are shifts of `resting`, and scripts move by fractions of the 320 x 180 frame: 0.25 in x is 80
// pixels.
class TextAnimation : public CaptionTest {
protected:
    // By default this fills the entrance slot from 0 to 2 seconds. Mind the order: the duration
    // comes before the start here, but after it in the engine's call. An empty path empties the
    // slot.
    void set(const std::string& path, int32_t slot = QZ_ANIMATION_SLOT_IN, double duration = 2, double start = 0) {
        ASSERT_OK(QZSetCaptionItemAnimation(text.item, path.c_str(), slot, seconds(start), seconds(duration)));
    }
    // How opaque the white text is over the blue.
    int level(double time) { return project.snapshot(time).at(resting.left + 2, resting.top + 8).r; }

    Text text = addText(itemParam("HH", 80));
    // Measured from a drawn frame, so `text` must be declared first: members are initialised in
    // the order of their declaration.
    const Box resting = ink();
};

// The exit is given a start of 99 seconds, yet it is expected to run from 3 to 4: the caption's
// end and the duration alone place it.
TEST_F(TextAnimation, EntersRestsAndLeavesWithoutABlink) {
    set(letterAnimation("letter.alpha = 1 - p;"), QZ_ANIMATION_SLOT_OUT, 1, 99);
    EXPECT_EQ(level(1), 255);
    set(letterAnimation("letter.alpha = p;"));
    // In the entrance p is time / 2, so 0.5 gives 0.25 * 255 = 64. In the exit it is time - 3, so
    // 3.5 gives half of 255.
    for (const auto& [time, expected] :
         {std::pair{0.0, 0}, {0.5, 64}, {1.5, 191}, {2.0, 255}, {3.0, 255}, {3.5, 128}, {4.0, 0}}) {
        EXPECT_NEAR(level(time), expected, 2) << time;
    }
    set("", QZ_ANIMATION_SLOT_IN);
    EXPECT_EQ(level(0.5), 255);
}

// An entrance that ends away from the text's place holds its last state instead of springing back:
// 40 pixels at p = 0.5, then 80 for good.
TEST_F(TextAnimation, RestsWhereItsEntranceLeavesIt) {
    set(letterAnimation("letter.position.x = p / 4;"), QZ_ANIMATION_SLOT_IN, 1, 1);
    EXPECT_THAT(ink(1.5), IsBox(moved(resting, 40, 0)));
    EXPECT_THAT(ink(3), IsBox(moved(resting, 80, 0)));
    set(letterAnimation("letter.position.x = p / 4;"), QZ_ANIMATION_SLOT_IN, 0);
    // A duration of 0 stands for the caption's whole time: at 3 of 4 seconds p is 0.75, and 0.75 /
    // 4 * 320 = 60.
    EXPECT_THAT(ink(3), IsBox(moved(resting, 60, 0)));
}

TEST_F(TextAnimation, ACycleGoesRoundAndAddsToTheEntrance) {
    set(letterAnimation("letter.position.y = p / 4.5;"), QZ_ANIMATION_SLOT_CYCLE, 0);
    // The cycle is half done here, 0.5 / 4.5 * 180 = 20, which fits a round of one second when the
    // duration is given as 0.
    EXPECT_THAT(ink(2.5), IsBox(moved(resting, 0, 20)));
    ASSERT_OK(QZSetCaptionItemAnimationCycleDuration(text.item, seconds(2)));
    // In rounds of two seconds, 2.5 lies 0.5 into the second round, so p = 0.25 gives half the
    // shift.
    EXPECT_THAT(ink(2.5), IsBox(moved(resting, 0, 10)));
    set(letterAnimation("letter.position.x = p / 4;"));
    // Entrance and cycle are both halfway at one second. They move different axes, so the box
    // shows the share of each.
    EXPECT_THAT(ink(1), IsBox(moved(resting, 40, 20)));
}

// One package serves two animations, set apart by the parameters of each. Their shifts add up, and
// unlike an entrance they leave nothing behind outside their time.
TEST_F(TextAnimation, AddedAnimationsActTogetherInTheirTimeWithTheirOwnParameters) {
    const std::string path = letterAnimation(R"(
        letter.position[text.getConfiguration("axis")] = (p * text.getConfiguration("percent")) / 100;)");
    const auto add = [&](const char* axis, int32_t percent, double start, double end) {
        // An added animation takes its start and its end, not a start and a duration as a slot
        // does.
        QZCaptionItemAnimation* added =
            QZAddCaptionItemAnimation(text.item, path.c_str(), seconds(start), seconds(end));
        EXPECT_OK(QZSetCaptionItemAnimationScriptParam(added, QZ_SCRIPT_PARAM_STRING, "axis", axis));
        // `percent` ends with this lambda, before a frame is drawn, so the expectations below hold
        // only if the value is taken over during the call.
        EXPECT_OK(QZSetCaptionItemAnimationScriptParam(added, QZ_SCRIPT_PARAM_INT, "percent", &percent));
        return added;
    };
    QZCaptionItemAnimation* first = add("x", 25, 1, 3);
    EXPECT_THAT(ink(0.5), IsBox(resting));
    EXPECT_THAT(ink(2), IsBox(moved(resting, 40, 0)));
    EXPECT_THAT(ink(3.5), IsBox(resting));

    add("x", -10, 0, 2);
    // The end still belongs to an animation's time: at 2 seconds the second one has p = 1 and
    // gives -0.1 * 320 = -32, on top of the first one's 40.
    EXPECT_THAT(ink(2), IsBox(moved(resting, 40 - 32, 0)));
    // Moved to 0 to 2, the first animation is at its end as well, so its share grows from 40 to
    // 80.
    ASSERT_OK(QZUpdateCaptionItemAnimationTime(first, 0, seconds(2)));
    EXPECT_THAT(ink(2), IsBox(moved(resting, 80 - 32, 0)));
    ASSERT_OK(QZDeleteCaptionItemAnimation(first));
    EXPECT_THAT(ink(2), IsBox(moved(resting, -32, 0)));
    ASSERT_OK(QZClearCaptionItemAnimation(text.item));
    EXPECT_THAT(ink(2), IsBox(resting));

    const int32_t value = 1;
    EXPECT_EQ(QZSetCaptionItemAnimationScriptParam(first, 3, "a", &value), invalidAtSite(4160));
    EXPECT_FALSE(QZAddCaptionItemAnimation(text.item, writePackage("{").c_str(), 0, 1));
}

// The cycle's empty body must not reset the opacity that the added animation sets: p = 0.25 gives
// 64.
TEST_F(TextAnimation, AnAddedAnimationFadesATextThatACycleMoves) {
    set(letterAnimation(""), QZ_ANIMATION_SLOT_CYCLE, 0);
    QZAddCaptionItemAnimation(text.item, letterAnimation("letter.alpha = p;").c_str(), 0, seconds(2));
    EXPECT_NEAR(level(0.5), 64, 2);
}

TEST_F(TextAnimation, KaraokeColoursWhatHasBeenSung) {
    CaptionItemParam param = paramOf(text.item);
    param.clrKaraoke = kRedColor;
    ASSERT_OK(QZUpdateCaptionItemParam(text.item, &param));
    set(examplePackage("animations/karaoke"));
    const Picture half = project.snapshot(1);
    // Half of the time has sung the first of two letters. The colour changes at the middle of the
    // frame, 160, and 155 and 165 are the edges of the letters on either side of it.
    EXPECT_THAT(half.boundsOf(kRed), IsBox({resting.left, resting.top, 155, resting.bottom}, 2));
    EXPECT_THAT(half.boundsOf(kWhite), IsBox({165, resting.top, resting.right, resting.bottom}, 2));
}

// The colour runs on over the glyph of "ffi" at the pace of the other letters, without resting for those that it
// covers.
TEST_F(TextAnimation, KaraokeSpendsNoTimeOnTheLettersThatALigatureDraws) {
    // The fixture's own caption would stay in the picture, so it goes first. `text` is then
    // replaced as a whole, because `set` works on `text.item`.
    ASSERT_OK(QZDeleteCaption(text.caption));
    CaptionItemParam param = itemParam("office", 60);
    std::strcpy(param.szFontName, "Noto Sans");
    param.clrKaraoke = kRedColor;
    text = addText(param);
    set(examplePackage("animations/karaoke"));
    // Six letters share two seconds, a third of a second each. Steps of 0.15 put at least two
    // samples into each share, so a rest of one letter's length would show as an edge that stands
    // still.
    constexpr double kStep = 0.15;
    int sung = project.snapshot(kStep / 2).boundsOf(kRed).right;
    // The last sample comes before 2 seconds, after which the edge could not grow any more.
    for (double time = kStep * 1.5; time < 2; time += kStep) {
        const int now = project.snapshot(time).boundsOf(kRed).right;
        EXPECT_GT(now, sung) << time;
        sung = now;
    }
}

// The shader's `uv.x` must span the whole text and not one letter, and follow the text's own
// direction even when the caption is turned.
TEST_F(TextAnimation, AMergedTextIsOnePictureForThePackagesShader) {
    ASSERT_OK(QZSetCaptionScale(text.caption, 0.8f));
    ASSERT_OK(QZSetCaptionAngle(text.caption, 90));
    ASSERT_OK(QZUpdateCaptionItemText(text.item, "LT"));
    // Taken after the scale, the turn and the new text, which `resting` does not know of.
    const Box placed = ink();
    set(animation(R"(const text = context.getFilter("text"); text.mergeRender = true; text.green = 1;
                     text.getComponent("Transform").targetPosition.x = t / duration / 4;)",
                  R"(, "fragShader": "a.frag")",
                  {{"a.frag", fragmentShader("uniform float green;",
                                             "picture.a * (uv.x < 0.5 ? vec4(1, 0, 0, 1) : vec4(0, green, 0, 1))")}}));
    const Picture picture = project.snapshot(1);
    EXPECT_THAT(inkOf(picture), IsBox(moved(placed, 40, 0), 2));
    // The right half is green only because the script's `text.green = 1` reaches the uniform of
    // that name.
    EXPECT_GT(picture.count(kGreen), 100);
    // The text's left half lies lower, because a turn of 90 degrees goes counter-clockwise.
    EXPECT_GT(picture.boundsOf(kRed).top, picture.boundsOf(kGreen).bottom);
    // The shader leaves no white, so white letters show that it ends with the entrance.
    EXPECT_GT(project.snapshot(3).count(kWhite), 200);
}

TEST_F(TextAnimation, AShaderKeepsItsMergedTextBesideOtherAnimationsAndToTheVeryEnd) {
    const std::string reddens =
        animation(R"(context.getFilter("text").mergeRender = true;)", R"(, "fragShader": "a.frag")",
                  {{"a.frag", fragmentShader("", "picture.a * vec4(1, 0, 0, 1)")}});
    set(reddens, QZ_ANIMATION_SLOT_OUT, 1);
    // The exit's last moment is also the caption's end, and the shader must still draw there.
    EXPECT_THAT(project.snapshot(4).boundsOf(kRed), IsBox(resting, 2));

    set(reddens, QZ_ANIMATION_SLOT_CYCLE, 0);
    set(letterAnimation("letter.alpha = 1;"));
    // The entrance goes letter by letter and does not ask for merging; it must not undo what the
    // cycle asks for. The exit set above has not begun at one second.
    EXPECT_THAT(project.snapshot(1).boundsOf(kRed), IsBox(resting, 2));
}

// Merging alone must change nothing. The item's centre lies away from the caption's, so a merged
// picture turned or scaled about the wrong point would show as a shifted box.
TEST_F(TextAnimation, MergingDoesNotMoveAnItemThatTurnsAboutItsOwnCentre) {
    ASSERT_OK(QZSetCaptionStretch(text.caption, 0));
    CaptionItemParam param = paramOf(text.item);
    param.fCenterX = param.fCenterY = 0.1f;
    ASSERT_OK(QZUpdateCaptionItemParam(text.item, &param));
    ASSERT_OK(QZSetCaptionAngle(text.caption, 90));
    ASSERT_OK(QZSetCaptionScale(text.caption, 0.5f));
    const Box placed = ink();
    set(animation(R"(context.getFilter("text").mergeRender = true;)"));
    EXPECT_THAT(ink(), IsBox(placed, 2));
}

TEST_F(TextAnimation, AMaskShowsThePictureThroughTheText) {
    CaptionItemParam param = paramOf(text.item);
    param.bMask = 1;
    ASSERT_OK(QZUpdateCaptionItemParam(text.item, &param));
    // Under a mask the text is found by the background that shows through it, not by its own
    // colour, so this looks for what is still blue.
    const auto seen = [&](double time) {
        return project.snapshot(time).boundsWhere([](Rgba color) { return color.b > 24; });
    };
    EXPECT_THAT(seen(1), IsBox(resting));
    set(letterAnimation("letter.position.x = p / 4;"));
    EXPECT_THAT(seen(1), IsBox(moved(resting, 40, 0)));
    EXPECT_EQ(project.snapshot(1).count(kWhite), 0);

    // The package's shader draws the mask, also while it rests.
    set(animation("", R"(, "fragShader": "a.frag")", {{"a.frag", fragmentShader("", "picture * step(uv.x, 0.5)")}}));
    // `step(uv.x, 0.5)` is 1 up to the middle and 0 beyond it, so only the first letter remains,
    // ending at 155. At 3 seconds the entrance is over and the mask keeps that shape.
    for (const double time : {1, 3}) {
        EXPECT_THAT(seen(time), IsBox({resting.left, resting.top, 155, resting.bottom}, 2)) << time;
    }

    // A sticker added later lies over the mask and is not cut by it.
    addSticker();
    EXPECT_THAT(project.snapshot(1).at(125, 75), IsColor(kRed));
}

TEST_F(TextAnimation, SpritesLieBelowAndAboveTheTextInItsOwnSpace) {
    const std::string other = R"(, "other": [
        {"name": "glow", "textureParams": [{"paramName": "inputImageTexture", "source": "red.png"}]},
        {"name": "dot", "textureParams": [{"paramName": "inputImageTexture", "source": "green.png"}]}])";
    set(animation(R"(const size = context.getTextureRect().getSize(), glow = context.getFilter("glow");
                     glow.background = 1; glow.original = new Rect(0, 0, size.x, size.y);
                     context.getFilter("dot#1").original = new Rect(0, 20, 20, 10);
                     context.getFilter("dot#2").original = new Rect(70, 40, 20, 10);)",
                  other, {{"red.png", pngBytes(kRed)}, {"green.png", pngBytes(kGreen)}}));
    const Picture picture = project.snapshot(1);
    // The text's space is about 96 x 80, two letters of 0.602 * 80 in a line of 80. Centred in the
    // frame it starts at (112, 50), and the glow fills it.
    EXPECT_THAT(picture.boundsOf(kRed), IsBox({112, 50, 208, 130}));
    // "dot#1" and "dot#2" draw one entry twice. The first dot starts at (112, 50 + 20) and the
    // second ends at (112 + 90, 50 + 50).
    EXPECT_THAT(picture.boundsOf(kGreen), IsBox({112, 70, 202, 100}));
    // Two dots of 20 x 10 make 400 pixels; letters lying above them would cover a part.
    EXPECT_NEAR(picture.count(kGreen), 400, 20);
    EXPECT_THAT(picture.boundsOf(kWhite), IsBox(resting));
}

TEST_F(TextAnimation, APenWritesTheLettersFromTheFirstFrameOn) {
    // The fixture's caption was already drawn to measure `resting`. A new one makes the snapshot
    // below its first frame, which must equal a second drawing of the same moment.
    ASSERT_OK(QZDeleteCaption(text.caption));
    text = addText(itemParam("HH", 80));
    set(examplePackage("animations/hand_writing"));
    const Picture first = project.snapshot(1.5);
    EXPECT_EQ(distance(project.snapshot(1.5), first), 0);
    // The pen is known by much red with little blue, which neither the white text nor the
    // background has. At three quarters of the time it is at the second letter.
    const Box pen = first.boundsWhere([](Rgba color) { return color.r > 200 && color.b < 80; });
    EXPECT_GT(pen.left, 160);
    EXPECT_GT(pen.width(), 20);
    EXPECT_THAT(first.at(resting.left + 2, resting.top + 8), IsColor(kWhite));
    EXPECT_THAT(ink(3), IsBox(resting));
}

// In "office" one glyph draws "ffi": the two letters that it covers have nothing to trace, so the pen moves on.
TEST_F(TextAnimation, APenSpendsNoTimeOnTheLettersThatALigatureDraws) {
    ASSERT_OK(QZDeleteCaption(text.caption));
    CaptionItemParam param = itemParam("office", 60);
    std::strcpy(param.szFontName, "Noto Sans");
    text = addText(param);
    set(examplePackage("animations/hand_writing"));
    constexpr double kStep = 0.15;
    Picture before = project.snapshot(kStep / 2);
    for (double time = kStep * 1.5; time < 2; time += kStep) {
        const Picture now = project.snapshot(time);
        // Any change between two samples counts as movement, and a pen waiting for a covered
        // letter would leave two pictures equal.
        EXPECT_GT(distance(now, before), 0) << time;
        before = now;
    }
}

TEST_F(TextAnimation, TheLetterExamplesMoveTheText) {
    // Each time falls while its animation runs: the exit of two seconds lasts from 2 to 4, so 3.0
    // is its middle.
    for (const auto& [name, slot, time] : {std::tuple{"letter_drop", QZ_ANIMATION_SLOT_IN, 1.1},
                                           {"letter_wave", QZ_ANIMATION_SLOT_CYCLE, 0.3},
                                           {"letter_scatter", QZ_ANIMATION_SLOT_OUT, 3.0}}) {
        set(examplePackage(std::string("animations/") + name), slot);
        EXPECT_FALSE(ink(time).empty()) << name;
        EXPECT_THAT(ink(time), testing::Not(IsBox(resting, 3))) << name;
        // The text must stand still before an exit begins, hence 1, and after an entrance is over,
        // hence 3.
        EXPECT_THAT(ink(slot == QZ_ANIMATION_SLOT_OUT ? 1 : 3), IsBox(resting)) << name;
        set("", slot);
    }
}

TEST_F(TextAnimation, ABrokenPackageLeavesThePlainText) {
    const RenderLogCapture errors;
    // This script lies beside configs that name it in a malformed way. Were it run all the same,
    // the text would vanish instead of keeping its box.
    const std::string hiding = seekScript("filter.alpha = 0;");
    for (const std::string& path : {animation("}"), animation("throw 1;"), scratchPath("missing/config.json"),
                                    writePackage(R"({"script": 5})", {{"Transform.js", hiding}}),
                                    writePackage(R"({"script": ["Transform.js"]})", {{"Transform.js", hiding}}),
                                    writePackage(R"({"shaders": [{"script": {}}]})", {{"Transform.js", hiding}})}) {
        set(path);
        EXPECT_EQ(ink(1), resting) << path;
    }
    set(writePackage("{}"));
    // An empty object is not treated like the broken configs above: here the text is expected to
    // be gone.
    EXPECT_TRUE(ink(1).empty());
}

TEST_F(TextAnimation, BringsATextFromBesideTheFrameIntoIt) {
    ASSERT_OK(QZSetCaptionPosition(text.caption, {1.5f, 0.5f}));
    EXPECT_TRUE(ink(1).empty());
    set(letterAnimation("letter.position.x = -1;"), QZ_ANIMATION_SLOT_CYCLE, 0);
    // A shift of -1 is one frame width and brings the centre from 1.5 to 0.5. The text must be
    // drawn although its own place lies outside the frame.
    for (const double time : {1.0, 1.5}) EXPECT_THAT(ink(time), IsBox(resting)) << time;
}

TEST_F(TextAnimation, AConfigurationThatCannotBeReadIsRefusedOrLeavesThePlainText) {
    // The last three are valid JSON but no objects, and are refused just like the first.
    const std::vector<std::string> unreadable{"{ not json", "[]", "5", "null"};
    for (const std::string& config : unreadable) {
        SCOPED_TRACE(config);
        const std::string path = writePackage(config);
        for (const int32_t slot : {QZ_ANIMATION_SLOT_IN, QZ_ANIMATION_SLOT_OUT, QZ_ANIMATION_SLOT_CYCLE}) {
            EXPECT_ERROR(QZSetCaptionItemAnimation(text.item, path.c_str(), slot, 0, seconds(2)), QZ_ERROR_INVALID);
            // A refused call must leave the slot empty.
            EXPECT_EQ(QZGetCaptionItemAnimation(text.item, slot, nullptr, nullptr, nullptr), 0) << slot;
            EXPECT_ERROR(QZSetCaptionStickerAnimation(text.caption, path.c_str(), slot, 0, seconds(2)),
                         QZ_ERROR_INVALID);
        }
        EXPECT_EQ(QZAddCaptionItemAnimation(text.item, path.c_str(), 0, seconds(2)), nullptr);
    }
    EXPECT_EQ(ink(1), resting);

    // This package is sound when it is set and spoiled afterwards, so the failure is met while
    // drawing. An animation still at work would hide the text with its alpha of 0.
    const std::string breaking = letterAnimation("letter.alpha = 0;");
    set(breaking);
    for (const std::string& config : unreadable) {
        // The temporary stream closes at the end of the statement, so the new content is written
        // before the frame is drawn.
        std::ofstream(breaking) << config;
        EXPECT_EQ(ink(1), resting) << config;
    }
}

using StickerAnimation = CaptionTest;

TEST_F(StickerAnimation, DrawsThePlacedStickerThroughItsSlotsTheExitWinning) {
    QZCaption* sticker = addSticker();
    ASSERT_OK(QZSetCaptionAngle(sticker, 90));
    ASSERT_OK(QZSetCaptionTransparency(sticker, 0.5f));
    const Picture plain = project.snapshot();
    const auto set = [&](const char* axis, int32_t slot, double duration) {
        const std::string path = animation(std::string(R"(filter.getComponent("Transform").targetPosition.)") + axis +
                                           " = t / duration / 4;");
        ASSERT_OK(QZSetCaptionStickerAnimation(sticker, path.c_str(), slot, 0, seconds(duration)));
    };
    set("x", QZ_ANIMATION_SLOT_IN, 2);
    // At p = 0 the package moves nothing but still draws the sticker itself, hence the small
    // allowance for rounding.
    EXPECT_LE(distance(project.snapshot(0), plain), 2);
    EXPECT_THAT(ink(1), IsBox(moved(inkOf(plain), 40, 0)));
    EXPECT_THAT(ink(2), IsBox(moved(inkOf(plain), 80, 0)));
    // Once its entrance is over a sticker is back at its place, where a text would keep the last
    // shift.
    EXPECT_EQ(distance(project.snapshot(2.5), plain), 0);

    set("x", QZ_ANIMATION_SLOT_CYCLE, 0);
    set("y", QZ_ANIMATION_SLOT_OUT, 1);
    EXPECT_THAT(ink(2.5), IsBox(moved(inkOf(plain), 40, 0)));
    // The exit is at p = 0.8, which gives 0.8 / 4 * 180 = 36 downwards. Nothing is left of the
    // cycle's shift in x: for a sticker the slots replace each other and do not add up.
    EXPECT_THAT(ink(3.8), IsBox(moved(inkOf(plain), 0, 36)));
}

TEST_F(StickerAnimation, ABrokenPackageLeavesThePlainSticker) {
    const RenderLogCapture errors;
    QZCaption* sticker = addSticker();
    // Two frame widths to the side would leave no ink, so an exact `kStickerBox` shows that the
    // script did not run.
    const std::string hiding = seekScript(R"(filter.getComponent("Transform").targetPosition.x = 2;)");
    for (const std::string& path : {animation("}"), writePackage(R"({"script": 5})", {{"Transform.js", hiding}}),
                                    writePackage(R"({"script": ["Transform.js"]})", {{"Transform.js", hiding}})}) {
        ASSERT_OK(QZSetCaptionStickerAnimation(sticker, path.c_str(), QZ_ANIMATION_SLOT_IN, 0, seconds(2)));
        EXPECT_EQ(ink(1), kStickerBox) << path;
    }
}

TEST_F(StickerAnimation, APackPlacesItsEntryAndKeepsItsAnimationsDuration) {
    Picture(80, 40, kRed).save(scratchPath("pack/stickers/b/p0.png"));
    const std::string element = scratchFile("pack/stickers/b/config.json", R"({"name": "p"})");
    scratchFile("pack/in/config.json", R"({"script": "Transform.js"})");
    scratchFile("pack/in/Transform.js",
                seekScript(R"(filter.getComponent("Transform").targetPosition.x = t / duration / 4;)"));
    scratchFile("pack/config.json", R"({"stickers": [{"imageFolderPath": "stickers/x"},
        {"imageFolderPath": "stickers/b", "timelineFrom": 1, "timelineTo": 4, "sizeF": {"width": 80, "height": 40},
         "customAnimations": [{"type": 0, "duration": 1, "folderPath": "in"}]}]})");
    // Only the element's config is handed over. Its place below `pack` ties it to the entry with
    // the same folder, which supplies its times, size and entrance; the entry for "stickers/x"
    // must not be taken.
    ASSERT_OK(QZAddCaption(project, QZCreateCaptionFromConfigure(element.c_str(), QZ_TEMPLATE_STICKER)));
    EXPECT_TRUE(ink(0.5).empty());
    // The entrance counts from the sticker's start at 1 and lasts one second, so 1.5 is its
    // middle.
    EXPECT_THAT(ink(1.5), IsBox(moved(kStickerBox, 40, 0)));
    EXPECT_EQ(ink(2.5), kStickerBox);
}

TEST_F(StickerAnimation, APenPaintsTheStickerIn) {
    QZCaption* sticker = addFile(stillFile(Picture(120, 120, kGreen)));
    ASSERT_OK(QZSetCaptionStickerAnimation(sticker, examplePackage("animations/brush_reveal").c_str(),
                                           QZ_ANIMATION_SLOT_IN, 0, seconds(2)));
    const Picture half = project.snapshot(1);
    // The sticker covers (100, 30) to (220, 150) and is painted from the top, so half of the time
    // reaches about 90. The wide tolerance is for the brush's uneven edge.
    EXPECT_THAT(half.boundsOf(kGreen), IsBox({100, 30, 220, 90}, 12));
    EXPECT_FALSE(half.boundsWhere([](Rgba color) { return color.r > 200; }).empty());
    EXPECT_EQ(project.snapshot(3).count(kGreen), 120 * 120);
}

}  // namespace
}  // namespace tervyn::test
