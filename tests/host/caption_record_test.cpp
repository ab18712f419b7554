// The blocks, handles, templates and measures of captions.

#include <future>

#include "tests/host/caption_fixture.h"
#include "tests/support/abrupt_exit.h"

namespace tervyn::test {
namespace {

using CaptionRecord = CaptionTest;
using testing::FieldsAre;
using testing::FloatEq;

TEST_F(CaptionRecord, KeepsItsBlocksAndRefusesUnusableOnes) {
    CaptionParam param = captionParam(1, 3);
    param.nType = QZ_CAPTION_STICKER;
    QZCaption* caption = QZCreateCaption(&param);
    // The caption was made with the sticker type but reports the plain one, so the expected block
    // takes that type before the comparison. memcmp then looks at the bytes of the whole block,
    // the unused ends of its arrays included.
    param.nType = QZ_CAPTION_PLAIN;
    const CaptionParam stored = paramOf(caption);
    EXPECT_EQ(std::memcmp(&stored, &param, sizeof(param)), 0);
    // A start before zero and a span that ends where it starts both give a null handle, so there
    // is nothing to delete.
    for (const CaptionParam& bad : {captionParam(-1, 1), captionParam(0, 0)}) EXPECT_FALSE(QZCreateCaption(&bad));
    EXPECT_FALSE(QZCreateCaption(nullptr));

    // No item comes of a zeroed block, which names no font. The caption is therefore still without
    // items when the font size lock is asked for, and that is refused as well.
    CaptionItemParam fontless{};
    EXPECT_FALSE(QZCreateCaptionItem(caption, &fontless));
    EXPECT_EQ(QZSetCaptionLockFontSize(caption, 1), invalidAtSite(2889));
    // The three bytes are a zero-width non-joiner in UTF-8. The literal is split because b is a
    // hexadecimal digit, which the last escape would otherwise swallow.
    CaptionItemParam block = itemParam(
        "a\xE2\x80\x8C"
        "b");
    block.nStartTime = -1;
    // Creation writes into the caller's own block. A start of -1 becomes 0 and the duration
    // becomes 2 s, the length of a caption that runs from 1 s to 3 s.
    QZCaptionItem* first = QZCreateCaptionItem(caption, &block);
    EXPECT_EQ(std::pair(block.nStartTime, block.nDuration), std::pair(int64_t{0}, seconds(2)));
    EXPECT_STREQ(paramOf(first).szText, block.szText);

    // Both arrays are filled to their last byte, so neither holds a terminator. The stored copies
    // must end by themselves: the text after 2047 characters and the font name after 1023.
    std::memset(block.szText, 'x', sizeof(block.szText));
    std::memset(block.szFontName, 'y', sizeof(block.szFontName));
    QZCaptionItem* second = QZCreateCaptionItem(caption, &block);
    // Items are looked up by their text. A text that no item has, such as "other", yields the
    // first item and not null.
    EXPECT_EQ(QZGetCaptionItem(caption, std::string(2047, 'x').c_str()), second);
    EXPECT_EQ(QZGetCaptionItem(caption, "other"), first);
    EXPECT_EQ(std::strlen(paramOf(second).szFontName), 1023U);
    // The last character takes three bytes, which makes 2046 + 3 = 2049, while 2047 fit. Cutting
    // at 2047 would leave a third of a character, so the whole of it is dropped and 2046 bytes
    // stay.
    ASSERT_OK(QZUpdateCaptionItemText(second, (std::string(2046, 'x') + "中").c_str()));
    EXPECT_EQ(std::strlen(paramOf(second).szText), 2046U);
    EXPECT_EQ(QZCaptionGetItemCount(caption), 2);
    EXPECT_EQ(QZCaptionGetItemCaptionParam(caption, 2, &block), 0);

    // A tag that is too long is refused, whereas a text that is too long is cut.
    EXPECT_EQ(QZSetCaptionTag(caption, std::string(1024, 't').c_str()), invalidAtSite(2825));
    // The calls run in this order while the list is built, before the first result is checked, so
    // one wrong result does not keep the later calls from running.
    for (const int32_t result :
         {QZUpdateCaptionParam(caption, nullptr), QZSetCaptionBackGroundImage(caption, nullptr),
          QZUpdateCaptionItemParam(first, nullptr), QZSetCaptionItemShadow(first, nullptr),
          QZSetCaptionItemStroke(first, nullptr), QZSetCaptionItemBackground(first, 1, nullptr),
          QZSetCaptionItemEffectConfigure(first, std::string(1024, 'p').c_str()),
          QZSetCaptionItemAnimation(first, std::string(2048, 'p').c_str(), 0, 0, 0),
          QZSetCaptionItemAnimation(first, nullptr, 3, 0, 0), QZSetCaptionItemAnimation(first, nullptr, -1, 0, 0),
          QZSetCaptionStickerAnimation(caption, nullptr, 3, 0, 0),
          QZSetCaptionStickerAnimation(caption, nullptr, -1, 0, 0)}) {
        EXPECT_ERROR(result, QZ_ERROR_INVALID);
    }
    ASSERT_OK(QZSetCaptionItemAnimationCycleDuration(first, 2'500'000));
    EXPECT_EQ(QZGetCaptionItemAnimationCycleDuration(first), 2'500'000);
    EXPECT_OK(QZDeleteCaption(caption));
}

TEST_F(CaptionRecord, HandlesEndWithTheirCaptionOrProject) {
    for (const bool withProject : {false, true}) {
        // The caption is deleted by itself in the first pass and goes with its project in the
        // second. This order is needed, because the second pass gives up the fixture's project for
        // good.
        const Text text = addText();
        QZCaptionItemAnimation* animation = QZAddCaptionItemAnimation(text.item, "none.json", 0, 1);
        // The text is already in this project, and adding it there again is accepted. Another
        // project may not take it while it belongs to this one.
        ASSERT_OK(QZAddCaption(project, text.caption));
        EXPECT_ERROR(QZAddCaption(TestProject(), text.caption), QZ_ERROR_INVALID);
        // Calling release keeps the fixture from destroying the same project a second time.
        ASSERT_OK(withProject ? QZVirtualVideoDestory(project.release()) : QZDeleteCaption(text.caption));
        // The handles of the caption, its item and its animation are all stale now. Calls on them
        // must report an error of their own, and the size, which has no error to return, comes
        // back as 0 by 0.
        EXPECT_EQ(QZDeleteCaption(text.caption), invalidAtSite(4306));
        EXPECT_EQ(QZUpdateCaptionItemText(text.item, "a"), invalidAtSite(3400));
        EXPECT_EQ(QZDeleteCaptionItemAnimation(animation), invalidAtSite(4172));
        EXPECT_THAT(QZGetCaptionSize(text.caption), IsSize(0, 0));
    }
}

TEST_F(CaptionRecord, AFailedAddLeavesItFreeStanding) {
    CaptionParam param = captionParam();
    std::strcpy(param.szResourcePath, "/some/folder/");
    const Text text = makeText(itemParam(), param);
    EXPECT_EQ(QZAddCaption(project, text.caption), invalidAtSite(2579));
    // The unreadable configuration lies in the folder of the picture. Creating the sticker from
    // the picture still succeeds, and the fault shows only when the sticker is added.
    scratchFile("broken/config.json", "{");
    QZCaption* sticker = QZCreateCaptionFromConfigure(Picture(9, 9, kRed).save(scratchPath("broken/a.png")).c_str(), 0);
    EXPECT_EQ(QZAddCaption(project, sticker), invalidAtSite(2603));
    EXPECT_TRUE(ink(0).empty());
    // Clearing the project must not touch the two captions whose adding failed. Had the project
    // kept them, the deletions below would meet stale handles and return an error.
    EXPECT_OK(QZClearCaptions(project));
    EXPECT_OK(QZDeleteCaption(text.caption));
    EXPECT_OK(QZDeleteCaption(sticker));
}

// Holds one caption at a time, the one from the latest read. There is no project here, since
// templates are read into free-standing captions.
class CaptionTemplate : public testing::Test {
protected:
    ~CaptionTemplate() override { QZDeleteCaption(caption); }

    // The former caption is deleted first, because the assignment would lose its handle. A refused
    // template leaves the member null. The capitals in the file's extension are deliberate input:
    // the extension has to be recognised in either case.
    bool read(const std::string& json, int32_t kind) {
        QZDeleteCaption(caption);
        caption = QZCreateCaptionFromConfigure(scratchFile("t/config.JSON", json).c_str(), kind);
        return caption != nullptr;
    }
    QZCaptionItem* item(int32_t index = 0) { return QZCaptionGetItemCaption(caption, index); }

    QZCaption* caption = nullptr;
};

TEST_F(CaptionTemplate, OfACaption) {
    ASSERT_TRUE(read(R"({"name": "b", "width": 200, "height": 100, "stretchability": 1, "centerX": 0.2, "duration": 1,
        "textPadding": [20, 10, 40, 30], "textColor": [255, 0, 51], "strokeWidth": 1, "timeArray": [ 1 ]})",
                     QZ_TEMPLATE_CAPTION));
    // The space inside timeArray is gone from the stored text. The centre stays at 0.5 although
    // the template says 0.2, and the duration of 1 s becomes the cycle of 1e6 while the end
    // remains at 3 s.
    const CaptionParam param = paramOf(caption);
    EXPECT_EQ(param.szResourcePath, scratchPath("t/"));
    EXPECT_STREQ(param.pTimeArray, "[1]");
    EXPECT_THAT(std::tuple(param.fCenterX, param.nEndTime, param.fCycleDuration), FieldsAre(0.5f, seconds(3), 1e6f));
    const CaptionItemParam text = paramOf(item());
    EXPECT_STREQ(text.szText, "请输入文字");
    // Channels are divided by 255, so 51 becomes 0.2, and the alpha that the template leaves out
    // becomes 1.
    EXPECT_THAT(text.clrText, FieldsAre(1, 0, FloatEq(0.2f), 1));
    // Padding turns into edges as parts of the 200 by 100 template: left 20 / 200 = 0.1, top 10 /
    // 100 = 0.1, right (200 - 40) / 200 = 0.8 and bottom (100 - 30) / 100 = 0.7.
    EXPECT_THAT(std::tuple(text.fTextLeft, text.fTextTop, text.fTextRight, text.fTextBottom),
                FieldsAre(FloatEq(0.1f), FloatEq(0.1f), FloatEq(0.8f), FloatEq(0.7f)));
    CaptionItemStroke stroke{};
    ASSERT_OK(QZGetCaptionItemStroke(item(), &stroke));
    EXPECT_EQ(stroke.fWidth, 0.5f);
}

TEST_F(CaptionTemplate, OfTexts) {
    // The template names wave.zip, but only the unpacked folder exists. The name without its
    // extension leads to wave/wave/config.json.
    const std::string wave = scratchFile("t/wave/wave/config.json", "{}");
    const std::string effect = scratchFile("t/fx.json", R"({"normal": {"color": [{"color": [0, 255, 0, 255]}]}})");
    ASSERT_TRUE(read(R"({"width": 400, "height": 200, "text": [
        {"textContent": "a", "fontFile": "own.TTF", "showRect": [10, 20, 110, 60], "alignment": "right",
         "color_text": "fx.json", "shadow": 1, "shadowDistance": 0.5, "shadowColor": [0, 0, 0],
         "anims": [{"anim_type": "repeat", "anim_resource": "wave.zip", "duration": 2}, {"anim_resource": "gone"}]},
        {"textContent": "b", "fontFile": "Serif", "ktvColor": [255, 0, 0]}, {"fontFile": "../../other.ttf"}]})",
                     QZ_TEMPLATE_TEXT));
    EXPECT_EQ(paramOf(caption).nType, QZ_CAPTION_TEXT);
    const CaptionItemParam first = paramOf(item());
    // A fontFile with a font extension becomes a path in the template's folder, and one without,
    // such as Serif, becomes a font name. A path that climbs out of the folder is dropped, as the
    // third item shows.
    EXPECT_EQ(first.szFontPath, scratchPath("t/own.TTF"));
    // The rectangle from (10, 20) to (110, 60) becomes a centre of (60, 40) and a size of 100 by
    // 40, still in the template's pixels.
    EXPECT_THAT(std::tuple(first.fCenterX, first.fCenterY, first.fWidth, first.fHeight, first.nAlignment),
                FieldsAre(60, 40, 100, 40, QZ_ALIGN_RIGHT));
    EXPECT_THAT(first.clrText, FieldsAre(0, 1, 0, 1));
    CaptionItemShadow shadow{};
    ASSERT_OK(QZGetCaptionItemShadow(item(), &shadow));
    EXPECT_THAT(shadow, FieldsAre(0, FieldsAre(0, 0, 0, 1), 0.5f, 0, 0));

    char path[2048] = {};
    // Starting from -1 proves that the 0 below was written by the call. The 2 s of a repeating
    // animation are stored as the item's cycle duration and not as the duration of the slot.
    int64_t duration = -1;
    EXPECT_EQ(QZGetCaptionItemEffectConfigure(item(), path), 0);
    EXPECT_EQ(path, effect);
    ASSERT_OK(QZGetCaptionItemAnimation(item(), QZ_ANIMATION_SLOT_CYCLE, path, nullptr, &duration));
    EXPECT_EQ(std::pair(std::string(path), duration), std::pair(wave, int64_t{0}));
    EXPECT_EQ(QZGetCaptionItemAnimationCycleDuration(item()), seconds(2));
    EXPECT_EQ(QZGetCaptionItemAnimation(item(), QZ_ANIMATION_SLOT_IN, path, nullptr, nullptr), 0);

    EXPECT_STREQ(paramOf(item(1)).szFontName, "Serif");
    EXPECT_THAT(paramOf(item(1)).clrKaraoke, FieldsAre(1, 0, 0, 1));
    EXPECT_STREQ(paramOf(item(2)).szFontPath, "");
}

TEST_F(CaptionTemplate, OfAPictureInPictureList) {
    ASSERT_TRUE(read(R"({"pipList": [{"pipType": 1, "angle": 5},
        {"pipType": 4, "angle": 30, "centerF": {"x": 0.25}, "isVerticalMirror": 1, "timelineTo": 2}]})",
                     QZ_TEMPLATE_STICKER));
    const CaptionParam param = paramOf(caption);
    // The values come from the entry of pipType 4, so the angle is 30 and not the 5 of the first
    // entry. What that entry leaves out gets a default, as the vertical centre of 0.5 does.
    EXPECT_THAT(std::tuple(param.fAngle, param.fCenterX, param.fCenterY, param.fScale, param.fOpacity,
                           param.bVerticalMirror, param.nEndTime),
                FieldsAre(30, 0.25f, 0.5f, 1, 1, 1, seconds(2)));
    EXPECT_EQ(QZCaptionGetItemCount(caption), 0);
}

TEST_F(CaptionTemplate, OfAStickerFindsItsPackHoweverItsPathIsWritten) {
    scratchFile("pack/stickers/b/config.json", R"({"name": "p"})");
    // The angle stands only in the pack's list, two folders above the sticker. It is found by
    // comparing folders, so the dots in the paths below must be resolved before stickers/b can
    // match.
    scratchFile("pack/config.json", R"({"stickers": [{"imageFolderPath": "stickers/b", "angle": 30}]})");
    for (const char* path : {"pack/stickers/b/./config.json", "pack/stickers/b/../b/../b/../b/config.json"}) {
        QZCaption* sticker = QZCreateCaptionFromConfigure((scratchPath() + "/" + path).c_str(), QZ_TEMPLATE_STICKER);
        EXPECT_EQ(paramOf(sticker).fAngle, 30) << path;
        QZDeleteCaption(sticker);
    }
}

TEST_F(CaptionTemplate, ThatIsIncompleteIsRefused) {
    // This file exists, so the case that points to ../outside is refused for leaving the
    // template's folder and not for a missing file.
    scratchFile("outside/config.json", R"({"name": "a"})");
    const std::vector<std::pair<std::string, int32_t>> cases{
        {"{", QZ_TEMPLATE_CAPTION},
        {R"({"stretchability": 1})", 3},
        {R"({"textRect": [1, 2, 3]})", QZ_TEMPLATE_CAPTION},
        {R"({"width": 100, "height": 100, "textPadding": [50, 50]})", QZ_TEMPLATE_CAPTION},
        {R"({"stretchability": 1, "name": ")" + std::string(1024, 'n') + "\"}", QZ_TEMPLATE_CAPTION},
        {R"({"text": [{"textContent": "no size"}]})", QZ_TEMPLATE_TEXT},
        {R"({"text": 5})", QZ_TEMPLATE_TEXT},
        {R"({"name": "a", "width": 0, "height": 1})", QZ_TEMPLATE_STICKER},
        {R"({"name": "a", "width": 1, "height": 1, "type": 2})", QZ_TEMPLATE_STICKER},
        {R"({"stickers": [{"imageFolderPath": "../outside"}]})", QZ_TEMPLATE_STICKER},
        {R"({"stickers": [{"customAnimations": [{"folderPath": "gone"}]}]})", QZ_TEMPLATE_STICKER}};
    for (const auto& [json, kind] : cases) EXPECT_FALSE(read(json, kind)) << json;
}

class CaptionMeasure : public CaptionTest {
protected:
    // The measure goes before QZUnInit, and the base class with its project is destroyed after
    // both.
    ~CaptionMeasure() override {
        QZDeleteCaptionMeasure(measure);
        QZUnInit();
    }
    QZSize size() { return QZCaptionGetMeasureSize(measure); }

    QZCaptionMeasure* measure = QZCreateCaptionMeasure("HHHH", 100, kMonoFont);
};

TEST_F(CaptionMeasure, FollowsEachSetting) {
    EXPECT_THAT(size(), IsSize(241, 100));
    EXPECT_EQ(QZCaptionMeasureSetText(measure, "\r\n"), invalidAtSite(150));
    EXPECT_EQ(QZCaptionMeasureSetFontSize(measure, 0), invalidAtSite(179));
    // At size 50 a letter is about 30 wide, so the longer line gives 60 and two lines give 100.
    ASSERT_OK(QZCaptionMeasureSetText(measure, "HH\nH"));
    ASSERT_OK(QZCaptionMeasureSetFontSize(measure, 50));
    EXPECT_THAT(size(), IsSize(60, 100));
    // The measure must go on working after the library is shut down in the middle of its life.
    QZUnInit();
    // Spacing is a part of the font size and counts for each letter and line: 60 + 2 * 0.2 * 50 =
    // 80 and 100 + 2 * 0.5 * 50 = 150. Orientation 1 then swaps the two.
    ASSERT_OK(QZCaptionMeasureSetWordSpacing(measure, 0.2f));
    ASSERT_OK(QZCaptionMeasureSetLineSpacing(measure, 0.5f));
    EXPECT_THAT(size(), IsSize(80, 150));
    ASSERT_OK(QZCaptionMeasureSetOrientation(measure, 1));
    EXPECT_THAT(size(), IsSize(150, 80));
    const CaptionItemBackground box{.color = kRedColor, .fAdditionalWidth = 0.5f, .fAdditionalHeight = 0.5f};
    ASSERT_OK(QZCaptionMeasureSetBackground(measure, 1, &box));
    EXPECT_GT(size().height, 120);
    EXPECT_FALSE(QZCreateCaptionMeasure("", 10, nullptr));
}

TEST_F(CaptionMeasure, TakesAFontWhenItWasMadeWithoutOne) {
    // In a proportional font the letter i is much narrower. Only the fixed pitch of the font set
    // afterwards makes four of them 4 * 30 = 120 wide.
    QZCaptionMeasure* narrow = QZCreateCaptionMeasure("iiii", 50, nullptr);
    ASSERT_OK(QZCaptionMeasureSetFontPathOrName(narrow, kMonoFont));
    EXPECT_THAT(QZCaptionGetMeasureSize(narrow), IsSize(120, 50));
    EXPECT_OK(QZDeleteCaptionMeasure(narrow));
}

TEST_F(CaptionMeasure, AgreesWithTheDrawnCaptionAndLeavesItAsItWas) {
    // The size of 27 is relative to the frame: 27 per cent of 0.58 * 320 are about 50 pixels,
    // which gives the same extent as a text of size 50.
    QZCaptionMeasure* relative = QZCreateCaptionMeasure2(project.width, "HHHH", 27, kMonoFont);
    EXPECT_THAT(QZCaptionGetMeasureSize(relative), IsSize(121, 50));
    ASSERT_OK(QZAddCaption(project, relative));
    EXPECT_THAT(ink(), IsBox({103, 70, 217, 107}, 2));
    EXPECT_THAT(QZCaptionGetMeasureSize(relative), IsSize(121, 50));

    QZCaption* plate = QZCreateCaptionFromConfigure(examplePackage("captions/name_plate").c_str(), QZ_TEMPLATE_CAPTION);
    // Time span and level are set to unusual values first, so that the comparison would notice if
    // measuring put back defaults or left its own values behind.
    ASSERT_OK(QZUpdateCaptionTimeline(plate, seconds(5), seconds(6)));
    ASSERT_OK(QZUpdateCaptionLevel(plate, 7));
    const CaptionParam before = paramOf(plate);
    EXPECT_THAT(QZGetCaptionSize(plate), IsSize(167, 33));
    const CaptionParam after = paramOf(plate);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof(before)), 0);
    EXPECT_OK(QZDeleteCaption(plate));
}

TEST_F(CaptionMeasure, ServesSeveralThreads) {
    const auto measureAt = [](int32_t fontSize) {
        QZCaptionMeasure* own = QZCreateCaptionMeasure("H", fontSize, kMonoFont);
        for (int round = 0; round < 10; ++round) EXPECT_EQ(QZCaptionGetMeasureSize(own).height, fontSize);
        QZDeleteCaptionMeasure(own);
    };
    // The future has to be kept: a discarded one would wait at once, and the two runs would follow
    // each other. At the end of the test it waits for the thread, so the fixture calls QZUnInit
    // only after that. The different sizes would reveal a mix-up between threads.
    auto other = std::async(std::launch::async, measureAt, 30);
    measureAt(60);
}

TEST(CaptionMeasureDeathTest, TheProcessExitsWithoutQZUnInit) {
    // The measure is left undeleted and QZUnInit uncalled on purpose. The comparison is the exit
    // code: 0 when the height is 20, otherwise 1.
    expectCleanAbruptExit(
        [] { std::exit(QZCaptionGetMeasureSize(QZCreateCaptionMeasure("H", 20, kMonoFont)).height != 20); });
}

}  // namespace
}  // namespace tervyn::test
