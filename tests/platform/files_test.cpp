/*
 * Checks how paths from packages are joined and taken apart and how a value is looked up in an INI
 * file, the latter on a small scratch file.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include "platform/ini_file.h"
#include "tests/support/files.h"

namespace tervyn::test {
namespace {

TEST(Paths, NamesFromPackagesStayInsideTheirFolder) {
    EXPECT_EQ(pathInside("/pack", "images\\a.png"), "/pack/images/a.png");
    // The parent step cancels against x and stays inside the folder, while the two dots within
    // a..png are plain characters of a name.
    EXPECT_EQ(pathInside("/pack/", "x/../a..png"), "/pack/a..png");
    for (const char* name : {"../a", "x/../../a", "..\\a", "/etc/passwd", "\\a", ".."}) {
        EXPECT_FALSE(pathInside("/pack", name)) << name;
    }
}

TEST(Paths, FolderParts) {
    EXPECT_EQ(GetPathDirUtf8("/a/b//c.json", true), "/a/b//");
    EXPECT_EQ(GetPathDirUtf8("/a/b//c.json", false), "/a/b");
    EXPECT_EQ(GetPathDirUtf8("c.json", false), "c.json");
    EXPECT_EQ(GetParentDirNameUtf8("/a/b/c.json"), "b");
    EXPECT_EQ(GetParentDirNameUtf8("b/c.json"), "b");
    EXPECT_EQ(fileExtension("/a.b/c"), "");
    EXPECT_EQ(fileExtension("/a.b/c.FLAC"), ".flac");
}

TEST(IniFile, FindsAKeyInItsOwnSectionOnly) {
    // The byte order mark must not hide the first section header. Names match without regard to
    // case or surrounding blanks, and a line behind a semicolon counts as absent.
    const std::string path =
        scratchFile("a.ini", "\xEF\xBB\xBF[other]\r\nmode=9\r\n[ Log ]\r\n;level=0\r\n MODE = 2 \r\n");
    EXPECT_EQ(readIniValue(path, "LOG", "mode"), "2");
    EXPECT_FALSE(readIniValue(path, "LOG", "level"));
    EXPECT_FALSE(readIniValue(scratchPath("missing.ini"), "LOG", "mode"));
}

}  // namespace
}  // namespace tervyn::test
