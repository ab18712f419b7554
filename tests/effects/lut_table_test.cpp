/*
 * Checks how .cube text becomes a table of RGBA bytes, which header sizes are refused and when a
 * file is parsed afresh. The first two tests hand text straight to parseCubeLut. The last goes
 * through LoadCubeLut and changes one path step by step, so its order matters.
 */
#include "effects/color/lut_table.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "tests/support/files.h"

namespace tervyn::test {
namespace {

// The corners of a size 2 cube after the first, with red changing fastest. A case puts its own
// first entry in front.
const std::string kLastSeven = "1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n";

TEST(CubeFile, TheFirstEntriesAreFoundInAnyLayout) {
    using Bytes = std::vector<uint8_t>;
    // Channels are cut, not rounded: 0.5 * 255 = 127.5 gives 127. Below 0 and nan give 0, above 1
    // gives 255. The row 0 512 1023 fills no entry, and where the text breaks off at 0.3 the
    // second entry keeps the identity's red.
    const std::pair<std::string, Bytes> cases[] = {
        {"LUT_3D_SIZE 2\n0.5 0.25 1\n" + kLastSeven, {127, 63, 255, 255, 255, 0, 0, 255}},
        {"TITLE \"1 2 3\"\r\n# LUT_3D_SIZE 9\r\nLUT_3D_SIZE\t2\r\nDOMAIN_MIN 0 0 0\r\n\r\n1 1 1 # white\r\n# x\r\n0 0 "
         "+1e0",
         {255, 255, 255, 255, 0, 0, 255, 255}},
        {"LUT_3D_SIZE 2\n-0.1 7 nan\n" + kLastSeven, {0, 255, 0, 255, 255, 0, 0, 255}},
        {"LUT_3D_SIZE 2\n0 512 1023\n0 0 1\n" + kLastSeven, {0, 0, 255, 255, 255, 0, 0, 255}},
        {"LUT_3D_SIZE 2\n0 1 0\n0.3", {0, 255, 0, 255, 255, 0, 0, 255}},
    };
    for (const auto& [text, firstTwo] : cases) {
        const auto table = parseCubeLut(text);
        ASSERT_TRUE(table) << text;
        ASSERT_EQ(table->texels.size(), 32u);
        EXPECT_EQ(Bytes(table->texels.begin(), table->texels.begin() + 8), firstTwo) << text;
    }
}

TEST(CubeFile, SizesOutsideTwoTo256AreRefused) {
    for (const char* text : {"", "0 0 0", "LUT_3D_SIZE", "LUT_3D_SIZE 1", "LUT_3D_SIZE -2", "LUT_3D_SIZE 257",
                             "LUT_3D_SIZE 99999999999999999999999", "LUT_1D_SIZE 2"}) {
        EXPECT_FALSE(parseCubeLut(text)) << text;
    }
}

TEST(CubeFile, IsParsedAgainOnlyAfterItChanges) {
    const std::string path = scratchFile("look.cube", "LUT_3D_SIZE 2");
    const auto first = LoadCubeLut(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(LoadCubeLut(path), first);
    // One byte longer than before, so the size differs even if both writes get the same time.
    scratchFile("look.cube", "LUT_3D_SIZE 17");
    EXPECT_EQ(LoadCubeLut(path)->size, 17);

    // Put in its place with the same size and time, as a copy that keeps times is: only its inode tells.
    const std::string copy = scratchFile("copy.cube", "LUT_3D_SIZE 16");
    std::filesystem::last_write_time(copy, std::filesystem::last_write_time(path));
    std::filesystem::rename(copy, path);
    EXPECT_EQ(LoadCubeLut(path)->size, 16);
}

}  // namespace
}  // namespace tervyn::test
