// The log is the library's only voice: a host may pipe data on its standard output.

#include <fstream>
#include <sstream>

#include "tests/support/package.h"
#include "tests/support/test_project.h"

namespace tervyn::test {
namespace {

using testing::HasSubstr;

std::string contentsOf(const std::string& path) {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

TEST(Log, TakesTheLinesThatWouldOtherwiseReachStandardOutput) {
    const std::string logFile = scratchPath("library.log");
    QZSetLogType(QZ_LOG_TO_FILE, logFile.c_str());
    QZSetLogLevel(QZ_LOG_DEBUG);
    testing::internal::CaptureStdout();
    {
        TestProject project;
        QZMedia* media = project.add(kRed, 0, 2).media;
        // A painting value of a type that means nothing, and a script that talks.
        const std::string effect =
            writePackage(R"({"fragShader": "a.frag", "script": "Transform.js", "extPaint": {"flag": true}})",
                         {{"a.frag", fragmentShader("", "picture")},
                          {"Transform.js", seekScript("console.log('said by a script');")}});
        EXPECT_OK(QZSetMediaSpecialEffect(media, effect.c_str(), 0, 0));
        // Its text has no font, and the default one is not installed.
        QZCaption* caption =
            QZCreateCaptionFromConfigure(examplePackage("captions/speech_bubble").c_str(), QZ_TEMPLATE_CAPTION);
        EXPECT_OK(QZUpdateCaptionTimeline(caption, 0, seconds(2)));
        EXPECT_OK(QZAddCaption(project, caption));
        project.snapshot(1);
    }
    const std::string output = testing::internal::GetCapturedStdout();
    QZSetLogLevel(QZ_LOG_INFO);
    QZSetLogType(QZ_LOG_OFF, nullptr);

    EXPECT_EQ(output, "");
    EXPECT_THAT(contentsOf(logFile), testing::AllOf(HasSubstr("Unknown type\n"), HasSubstr("said by a script\n"),
                                                    HasSubstr("getDefaultFontFilePath")));
}

}  // namespace
}  // namespace tervyn::test
