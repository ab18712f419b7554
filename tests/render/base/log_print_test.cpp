/*
 * Checks which log lines reach standard output and how they look, that an error fails the running
 * test, and how formatted and UTF-16 text is built.
 */
#include "render/base/log_print.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

#include "render/base/string_format.h"
#include "tests/support/render_log.h"

namespace tervyn::test {
namespace {

TEST(LogPrint, ReachesStandardOutputOnlyWhileVerbose) {
    const RenderLogCapture log;
    testing::internal::CaptureStdout();
    // Not verbose yet, so even a fatal line must be missing from the captured output.
    LogPrint(Severity::Fatal, kLogTag, "unseen");
    setRenderLogVerbose(true);
    // The percent sign arrives inside an argument and must not be formatted a second time.
    LogPrint(Severity::Error, kLogTag, "%s", "100%d");
    // Severity 6 prints an empty name, hence two blanks before Tag, and the newline already there
    // is not doubled.
    LogPrint(static_cast<Severity>(6), "Tag", "ends a line\n");
    setRenderLogVerbose(false);
    EXPECT_THAT(testing::internal::GetCapturedStdout(),
                testing::MatchesRegex("\\[[0-9]+\\] error Tervyn: 100%d\n\\[[0-9]+\\]  Tag: ends a line\n"));
}

TEST(LogPrint, AnErrorFailsTheRunningTest) {
    LogPrint(Severity::Warning, kLogTag, "harmless");
    EXPECT_NONFATAL_FAILURE(LogPrint(Severity::Error, kLogTag, "broken"), "broken");
}

TEST(StringFormat, KeepsTextsOfAnyLength) {
    for (const size_t length : {0, 511, 512, 513, 5000}) {
        const std::string text(length, 'x');
        EXPECT_EQ(StringFormat("%s", text.c_str()), text);
    }
}

TEST(Utf32ToUtf16, PairsSupplementaryCharactersAndRefusesInvalidOnes) {
    // U+1F600 less 0x10000 is 0xF600, which splits into 0xD83D and 0xDE00.
    EXPECT_TRUE(Utf32ToUtf16(U"a\uFFFD\U0001F600") == u"a\uFFFD\xD83D\xDE00");
    EXPECT_FALSE(Utf32ToUtf16(std::u32string(1, 0xD800)));
    EXPECT_FALSE(Utf32ToUtf16(std::u32string(1, 0x110000)));
}

}  // namespace
}  // namespace tervyn::test
