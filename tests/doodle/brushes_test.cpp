// Brush definitions, tip files and the choice of cells.
#include <tervyn.h>

#include "doodle/brush/auto_brush.h"
#include "doodle/brush/brush_math.h"
#include "doodle/brush/brush_registry.h"
#include "doodle/brush/image_pipe_brush.h"
#include "doodle/brush_preset.h"
#include "platform/files.h"
#include "tests/doodle/settings_support.h"
#include "tests/support/files.h"
#include "tests/support/picture.h"

namespace tervyn::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Bytes = std::vector<uint8_t>;

// Eight 32-bit fields in the order in which they stand in the file, 32 bytes in all. The defaults
// give a valid grey tip of 2 x 1 pixels, so a test names just the field that it bends.
struct GbrHeader {
    uint32_t size = 32, version = 2, width = 2, height = 1, depth = 1, magic = 0, spacing = 40, name = 0;
};

// Writes each field with its highest byte first, whatever the byte order of the machine. The bit
// cast needs both sides to have the same size, so a field added to the header without changing the
// 8 stops the build. The pixels are not checked against the header, which lets tests build files
// that contradict themselves.
Bytes gbr(const GbrHeader& header, const Bytes& pixels) {
    Bytes bytes;
    for (const uint32_t field : std::bit_cast<std::array<uint32_t, 8>>(header)) {
        for (const int shift : {24, 16, 8, 0}) bytes.push_back(static_cast<uint8_t>(field >> shift));
    }
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    return bytes;
}

// Cell i is 2 x 1 pixels of the levels 255 - i and 0.
Bytes gih(const std::string& line, uint8_t cells) {
    // A text line for the name and one for the parameters come before the cells, each of which is
    // a whole gbr file with its own header.
    const std::string text = "name\n" + line + "\n";
    Bytes bytes(text.begin(), text.end());
    for (uint8_t i = 0; i < cells; ++i) std::ranges::copy(gbr({}, {i, 255}), std::back_inserter(bytes));
    return bytes;
}

// Builds brushes through their definition, as a preset does. Pictures are remembered by path in
// the shared resources, so the counter gives each file of a test a new name; under a reused name
// the brush could get the earlier picture.
class Brushes : public testing::Test {
protected:
    BrushPtr make(const char* type, std::initializer_list<Setting> settings = {}) {
        KisValueMap definition = settingsOf(settings);
        definition.setValue("type", Value(type));
        return createBrushFromDefinition(definition, &resources_);
    }
    std::string tipFile(const Picture& picture) { return picture.save(scratchPath(std::to_string(++tips_) + ".png")); }
    std::string brushFile(const Bytes& bytes) {
        return scratchFile(std::to_string(++tips_) + ".brush", std::string(bytes.begin(), bytes.end()));
    }

    CoreResourceInterfaceImpl resources_;
    int tips_ = 0;
};

TEST_F(Brushes, GeneratedOnesFollowTheirDefinition) {
    // A type that nobody knows still gives a brush, not null, so the call on it is valid.
    EXPECT_EQ(make("unknown")->scale(), 1);
    EXPECT_EQ(make("auto_brush")->scale(), 2);
    const BrushPtr flat =
        make("auto_brush", {{"BrushVersion", "2"}, {"spacing", 0}, {"MaskGenerator", mapOf({{"ratio", 0.5}})}});
    // The dab keeps the fraction of a pixel that the tip's whole-pixel size drops.
    EXPECT_EQ(flat->dabSize({}), (Size{15, 7.5f}));
    // The definition asks for a spacing of 0, which is raised to the minimum.
    EXPECT_EQ(flat->spacing(), KisBrush::kMinSpacing);
    EXPECT_EQ(dynamic_cast<KisAutoBrush&>(*flat).mask().fade, 0);

    flat->setAngle(brush_math::kPi / 2);
    // The angle leaves the dab's own size alone: 15 x 7.5 at twice the scale is 30 x 15. It shows
    // in the bounding size instead, where a quarter turn makes the height of 7 the width, unless
    // rotation is suppressed.
    EXPECT_EQ(flat->dabSize({.scale = 2}), (Size{30, 15}));
    EXPECT_NEAR(flat->dabBoundingSize({}).width, 7, 0.01);
    EXPECT_NEAR(flat->dabBoundingSize({.rotationSuppressed = true}).width, 15, 0.01);
    // The clone is taken before the size changes and must keep 15, so the two share no size. The
    // new size keeps the ratio: 0.4 wide, 0.2 high.
    const BrushPtr copy = flat->clone();
    flat->setBrushSize(0.4f);
    EXPECT_EQ(flat->dabSize({}), (Size{0.4f, 0.2f}));
    EXPECT_EQ(copy->brushSize(), 15);
}

// preserveLightness ranks first, then brushApplication, then ColorAsMask, in whatever order they
// are given. A preserveLightness of 0 does not hand over to brushApplication but to ColorAsMask,
// and that counts as set when it is absent: hence Mask with brushApplication 2, yet Stamp with
// ColorAsMask 0.
TEST_F(Brushes, TheApplicationComesFromTheFirstKeyThatSpeaksOfIt) {
    using enum BrushApplication;
    const std::string file = tipFile(Picture(4, 4, kRed));
    const auto application = [&](const Setting& first, const Setting& second) {
        return make("png_brush", {{"filename", file}, first, second})->brushApplication();
    };
    EXPECT_EQ(application({"a", 0}, {"b", 0}), Stamp);
    EXPECT_EQ(application({"ColorAsMask", 1}, {"b", 0}), Mask);
    EXPECT_EQ(application({"ColorAsMask", 1}, {"brushApplication", 2}), LightnessMap);
    EXPECT_EQ(application({"preserveLightness", 0}, {"brushApplication", 2}), Mask);
    EXPECT_EQ(application({"preserveLightness", 0}, {"ColorAsMask", 0}), Stamp);
    EXPECT_EQ(application({"preserveLightness", 1}, {"brushApplication", 0}), LightnessMap);
}

TEST_F(Brushes, TheAdjustmentMapsTheMidPointToTheTarget) {
    const auto adjustment = [&](Rgba tip, const Setting& first, const Setting& second = {"b", 0}) {
        const BrushPtr brush =
            make("png_brush", {{"filename", tipFile(Picture(2, 2, tip))}, {"brushApplication", 2}, first, second});
        // The cast to a reference throws if the definition gave another class of brush, so the
        // test fails here instead of reading a wrong object.
        return dynamic_cast<KisColorfulBrush&>(*brush).adjustment();
    };
    EXPECT_FALSE(adjustment(kGrey, {"a", 0}).enabled);
    const LightnessAdjustment brighter = adjustment(kGrey, {"BrightnessAdjustment", 0.5});
    EXPECT_TRUE(brighter.enabled);
    // Two lines meet at the mid-point, where level 127 becomes 191. The lower one runs from 0 to
    // 191 over 127 levels, a slope of 191 / 127 with offset 0. The upper one climbs the remaining
    // 64 over 128 levels, a slope of 0.5, and meets 191 with offset 127.5, as 127 * 0.5 + 127.5 =
    // 191.
    EXPECT_THAT(brighter.slopes, IsAt(191 / 127.0, 0.5));
    EXPECT_THAT(brighter.offsets, IsAt(0, 127.5));
    EXPECT_THAT(adjustment(kGrey, {"ContrastAdjustment", 1}).offsets, IsAt(0, 255));
    // A mid-point of 0 leaves no levels below it to divide by; both offsets are then the target,
    // 127.
    EXPECT_THAT(adjustment(kGrey, {"AdjustmentMidPoint", 0}).offsets, IsAt(127, 127));
    EXPECT_EQ(adjustment(kGrey, {"AdjustmentMidPoint", 100}, {"AdjustmentVersion", 1}).midPoint, 73);
    EXPECT_EQ(adjustment({200, 0, 0}, {"AutoAdjustMidPoint", true}).midPoint, 68);
    // A clear tip has no visible pixel to take a level from, so the given 90 stands although the
    // automatic choice is on.
    EXPECT_EQ(adjustment(kClear, {"AutoAdjustMidPoint", true}, {"AdjustmentMidPoint", 90}).midPoint, 90);
}

TEST_F(Brushes, APictureIsCutIntoTheCellsThatItHolds) {
    const std::string file = tipFile(Picture(12, 8, kWhite));
    const auto cellsOf = [&](const std::string& grid) {
        const BrushPtr brush =
            make("png_brush", {{"filename", file}, {"parasite", grid + " dim:1 rank0:9 sel0:incremental"}});
        std::vector<Vec2> corners;
        // Five dabs are one more than the four cells, to see the choice start again at the first.
        for (int32_t dab = 1; dab <= 5; ++dab) {
            brush->afterDab({}, dab);
            corners.push_back({brush->sourceRect().right(), brush->sourceRect().bottom()});
        }
        return corners;
    };
    // Cells of 6 x 4 fit into 12 x 8 twice across and twice down, so the nine that are asked for
    // become four, visited row by row.
    EXPECT_THAT(cellsOf("ncells:9 cellwidth:6 cellheight:4"),
                ElementsAre(IsAt(6, 4), IsAt(12, 4), IsAt(6, 8), IsAt(12, 8), IsAt(6, 4)));
    // A cell wider than the picture cannot be cut, so the corner stays that of the whole picture.
    // The huge count must cost neither time nor memory.
    EXPECT_THAT(cellsOf("ncells:2147483647 cellwidth:99 cellheight:4"), testing::Each(IsAt(12, 8)));
    // A tip that fails to load still gives a brush, but the spacing of 3 from its definition is
    // not taken over.
    EXPECT_EQ(make("png_brush", {{"filename", "missing.png"}, {"spacing", 3}})->spacing(), KisBrush::kDefaultSpacing);
}

TEST(BrushPipe, SelectsByTheSample) {
    PaintingInfo info;
    info.pressure = 0.7f;
    info.xTilt = -1;
    info.speed = 4;
    // Besides the selection modes, the lines hold odd input that must still end in one of the
    // eight cells: nine dimensions with one rank given, dim after its rank, a negative rank, a
    // rank beyond dim, and words without a usable value.
    const std::pair<const char*, int32_t> cases[] = {
        {"ncells:8 dim:1 rank0:8 sel0:angular", 3},
        {"ncells:8 dim:1 rank0:8 sel0:velocity", 4},
        {"ncells:8 dim:9 rank0:8 sel0:pressure", 5},
        {"ncells:8 dim:1 rank0:8 sel0:ytilt", 4},
        {"ncells:8 dim:1 rank0:3 sel0:xtilt", 6},
        {"ncells:8 dim:2 rank0:2 rank1:4 sel0:pressure sel1:angular", 5},
        {"ncells:8 rank0:8 dim:1 sel0:incremental", 0},
        {"ncells:8 dim:1 rank0:-5 sel0:random rank7:1 junk a:b:c", 0},
    };
    for (const auto& [text, cell] : cases) {
        // A new pipe for each line keeps the count of an incremental choice from reaching the next
        // case. The cells are laid out before one is chosen.
        KisImageBrushesPipe pipe;
        pipe.setParameters(parsePipeParameters(text));
        pipe.layOutCells(8, 4, {1, 1});
        EXPECT_EQ(pipe.chooseCell(info), cell) << text;
    }
}

TEST_F(Brushes, GbrFilesGiveGreyOrColourTips) {
    const BrushPtr grey = make("gbr_brush", {{"filename", brushFile(gbr({}, {0, 200}))}});
    ASSERT_EQ(grey->brushKind(), BrushKind::Mask);
    // Grey files store ink as dark, so a level is inverted into coverage: 0 becomes 255 and 200
    // becomes 55.
    EXPECT_THAT(grey->tipImage()->pixels(), ElementsAre(255, 55));
    const std::string colour = brushFile(gbr({.width = 1, .depth = 4}, {10, 20, 30, 255}));
    EXPECT_EQ(make("gbr_brush", {{"filename", colour}})->tipImage()->getPixel(0, 0), (Color4B{10, 20, 30, 255}));
    const std::string halfClear = brushFile(gbr({.width = 1, .depth = 4}, {200, 100, 50, 128}));
    // The file holds straight colour and the tip premultiplied colour: 200 * 128 / 255 is 100, and
    // likewise 100 gives 50 and 50 gives 25.
    EXPECT_THAT(make("gbr_brush", {{"filename", halfClear}})->tipImage()->pixels(), ElementsAre(100, 50, 25, 128));
    EXPECT_FALSE(KisGbrBrush(scratchPath("missing.gbr")).loadFile(resources_));
    EXPECT_FLOAT_EQ(parseGbrBitmap(gbr({}, {0, 0}))->spacing, 0.4f);
    // In version 1 the spacing field does not count, so 1500 is passed over and 0.25 used. In
    // version 2 the same 1500 has the file refused, as the last header below shows.
    EXPECT_FLOAT_EQ(parseGbrBitmap(gbr({.version = 1, .spacing = 1500}, {0, 0}))->spacing, 0.25f);

    // Each header breaks one rule for a file of 34 bytes: a header size of 0 or past the end, no
    // width, three pixels where two are stored, a depth that is neither 1 nor 4, too wide a
    // spacing. The width of 2^31 with a height of 2 makes an area of 2^32, which wraps to 0 in 32
    // bits and would then seem to fit.
    for (const GbrHeader& header : std::initializer_list<GbrHeader>{{.size = 0},
                                                                    {.size = 99},
                                                                    {.width = 0},
                                                                    {.width = 3},
                                                                    {.width = 1u << 31, .height = 2},
                                                                    {.width = 1, .depth = 2},
                                                                    {.spacing = 1500}}) {
        EXPECT_FALSE(parseGbrBitmap(gbr(header, {0, 0})));
    }
    // One byte short of seven whole fields, so the header must not be read at all.
    EXPECT_FALSE(parseGbrBitmap(Bytes(27, 1)));
}

TEST_F(Brushes, GihFilesPutTheirCellsOnOneSheet) {
    const BrushPtr brush =
        make("gih_brush", {{"filename", brushFile(gih("5 ncells:5 dim:1 rank0:5 sel0:pressure", 5))}});
    ASSERT_EQ(brush->brushKind(), BrushKind::MaskSheet);
    // Five cells of 2 x 1 take two columns and three rows, a sheet of 4 x 3 pixels. The sixth
    // place stays empty, which gives the two zeros at the end.
    EXPECT_THAT(brush->tipImage()->pixels(), ElementsAre(255, 0, 254, 0, 253, 0, 252, 0, 251, 0, 0, 0));
    brush->afterDab({}, 1);
    // This is cell 4, the last one, first in the third row.
    EXPECT_EQ(brush->sourceRect(), (Rect{0, 2, 2, 1}));

    // The files hold five cells of 2 x 1 whatever the line claims. Refused are a count above the
    // five, a count in the billions, and cell sizes whose sheet would be far too large, such as 5
    // * 5000 * 5000 = 125 million pixels.
    for (const char* line : {"6 ncells:6", "2000000000 ncells:2", "2 cellwidth:2000000000 cellheight:2000000000",
                             "5 ncells:5 cellwidth:5000 cellheight:5000"}) {
        EXPECT_FALSE(KisImagePipeBrush(brushFile(gih(line, 5))).loadFile(resources_)) << line;
    }
}

TEST(Resources, LoadPicturesOncePremultipliedAndWithinTheirLimit) {
    CoreResourceInterfaceImpl resources;
    const std::string path = scratchPath("late.png");
    const std::string logFile = scratchPath("resources.log");
    QZSetLogType(QZ_LOG_TO_FILE, logFile.c_str());
    // The failure must not be remembered: the same path loads below, once the picture has been
    // saved there.
    EXPECT_FALSE(resources.loadOrPutResource(path));
    // Logging to the file ends before the file is read.
    QZSetLogType(QZ_LOG_OFF, nullptr);
    EXPECT_THAT(readFile(logFile).value_or(""),
                HasSubstr("error : CoreResourceInterfaceImpl::loadOrPutResourceImpl failed to load the bitmap, invalid "
                          "argument 385 ------ \n"));
    Picture(300, 150, {255, 100, 0, 128}).save(path);
    const AutoPtr<CoreImage> image = resources.loadOrPutResource(path, 100);
    ASSERT_TRUE(image);
    // The path alone finds the picture again. This call names no limit and still gets the reduced
    // one.
    EXPECT_EQ(resources.loadOrPutResource(path), image);
    EXPECT_EQ(std::pair(image->width(), image->height()), std::pair(100, 50));
    EXPECT_THAT(image->pixels().first(4), ElementsAre(128, 50, 0, 128));
    // Reading a pixel undoes the premultiplication: the stored 50 at alpha 128 comes back as 100.
    EXPECT_EQ(image->getPixel(99, 49), (Color4B{255, 100, 0, 128}));
    EXPECT_TRUE(image->hasAlpha());
    // Reduced to a third, the height of 1 would round to 0; it is held at 1.
    EXPECT_EQ(QZLoadResourceImage(Picture(300, 1, kRed).save(scratchPath("thin.png")), 100)->height, 1);

    const std::optional<Bytes> data = resources.loadResourceData(path);
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(data->begin(), data->end()), *readFile(path));
    EXPECT_FALSE(resources.loadResourceData(""));
    EXPECT_FALSE(resources.loadResourceData(scratchPath()));  // a folder
    // Four pixels of four bytes need 16 bytes and 4 are given. As grey levels, below, the same 4
    // bytes suffice.
    EXPECT_FALSE(resources.bitmapToCoreImage({2, 2, ColorType::PremultipliedRgba, Bytes(4)}));
    EXPECT_EQ(resources.bitmapToCoreImage({2, 2, ColorType::Gray, Bytes(4, 10)})->getPixel(1, 1),
              (Color4B{10, 10, 10, 255}));
}

// Puts the text into the file unchecked, so that it may also be broken JSON. Every call writes the
// same path, and therefore uses a new cache that cannot know the earlier content.
KisValueMap definitionFrom(const std::string& config) {
    const std::string path = scratchFile("brush/brush.json", R"({"config": )" + config + "}");
    return KisValueMap(buildBrushSettings({}, BrushPresetCache().loadBrushPreset(path))).mapValue("brushDefinition");
}

TEST(BrushPreset, TranslatesItsSections) {
    const KisValueMap image = definitionFrom(
        R"({"autoBrush": {}, "PNGBRUSH": {"filename": "tips\\a.png", "scale": 2, "cells": 3, "cellWidth": 8, "mode": 9}})");
    // The picture section wins over autoBrush, its name matches in any case, and the backslash
    // becomes a folder separator below the preset's own folder.
    EXPECT_EQ(image.stringValue("filename", ""), scratchPath("brush/tips/a.png"));
    EXPECT_EQ(image.lookup("scale"), Value(5.0));
    // A mode that has no name leaves the selection empty, and the missing cell height is written
    // as 0.
    EXPECT_EQ(image.stringValue("parasite", ""), "ncells:3 cellwidth:8 cellheight:0 step:0 dim:1 rank0:3 sel0:");

    const KisValueMap glow =
        definitionFrom(R"({"autoBrush": {"glowCenterColor": 4294901760}})").mapValue("MaskGenerator");
    EXPECT_EQ(glow.stringValue("type", ""), "circle");
    // The colour lies above the largest signed 32-bit number, so it is compared by its bits.
    EXPECT_EQ(static_cast<uint32_t>(glow.mapValue("extraEffectParams").intValue("glowCenterColor", 0)), 0xFFFF0000);
    const KisValueMap both = definitionFrom(R"({"autoBrush": {"glowCenterColor": -1, "outlineSize": 2}})");
    EXPECT_EQ(both.mapValue("MaskGenerator").intValue("extraEffect", 0), 2);
}

TEST(BrushPreset, IgnoresWrongTypesAndNamesOutsideItsFolder) {
    // The lone brace opens an object that the closing brace of the frame then ends, which leaves
    // the file itself unfinished.
    for (const char* config : {"7", "{", R"({"pngBrush": "x", "autoBrush": []})"})
        EXPECT_TRUE(definitionFrom(config).empty());
    for (const std::string name : {"5", R"("../tip.png")", R"("/etc/tip.png")"}) {
        const KisValueMap image = definitionFrom(R"({"pngBrush": {"spacing": "wide", "filename": )" + name + "}}");
        // The fallback "none" does not appear, so the key is there with an empty name: the section
        // survives and just the bad values are dropped.
        EXPECT_EQ(image.stringValue("filename", "none"), "");
        EXPECT_EQ(image.floatValue("spacing", 0), 1);
    }
}

}  // namespace
}  // namespace tervyn::test
