// A project driven through the public interface, as a host would.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tervyn.h"
#include "tests/support/files.h"
#include "tests/support/picture.h"

#define EXPECT_OK(call) EXPECT_EQ(call, QZ_OK)
#define ASSERT_OK(call) ASSERT_EQ(call, QZ_OK)
#define EXPECT_ERROR(call, kind) EXPECT_EQ(::tervyn::test::errorKindOf(call), kind)

namespace tervyn::test {

constexpr int64_t seconds(double value) {
    return static_cast<int64_t>(value * QZ_SECOND + (value < 0 ? -0.5 : 0.5));
}

inline int32_t errorKindOf(int32_t code) {
    return QZ_ERROR_KIND(code);
}

// Of the media engine's last error, which QZGetLastErrorCode gives.
inline int32_t lastErrorKind() {
    int32_t low = 0;
    int32_t high = 0;
    QZGetLastErrorCode(&low, &high);
    return errorKindOf(static_cast<int32_t>(static_cast<uint32_t>(high) << 16 | static_cast<uint32_t>(low)));
}

// Polls until the condition holds; false after a time that only a hang reaches.
bool eventually(const std::function<bool()>& condition);

// Saves a picture under a new name in the scratch folder.
std::string stillFile(const Picture& picture);

struct Placed {
    QZScene* scene;
    QZMedia* media;
};

// It converts to its handle: QZAddScene(project, scene). Times are in seconds; a step that fails throws.
class TestProject {
public:
    explicit TestProject(int width = 128, int height = 72, double fps = 10);
    TestProject(const TestProject&) = delete;
    TestProject& operator=(const TestProject&) = delete;
    ~TestProject();

    operator QZProject*() const { return handle_; }
    // For tests that destroy the project themselves.
    QZProject* release();

    // A scene of the main track with one media.
    Placed add(const std::string& path, double start = 0, double end = 1);
    Placed add(const Picture& picture, double start = 0, double end = 1) { return add(stillFile(picture), start, end); }
    Placed add(Rgba color, double start = 0, double end = 1) { return add(Picture(width, height, color), start, end); }
    Placed addPictureInPicture(const std::string& path, QZRect place, double start = 0, double end = 1);

    // The frame at a time, premultiplied. With a preview it seeks there, so that the preview draws it.
    Picture snapshot(double time = 0.5);
    // Starts a silent off-screen preview that stands at time 0.
    void startPreview();

    // Waits for the export that is running; its last progress.
    int32_t waitForExport();
    // Exports into the scratch folder and gives the path.
    std::string exportTo(const std::string& name = "out.mp4");
    std::vector<Picture> exportFrames();

    const int width;
    const int height;

private:
    Placed place(QZScene* scene, const std::string& path);

    QZProject* handle_;
    bool previewing_ = false;
};

}  // namespace tervyn::test
