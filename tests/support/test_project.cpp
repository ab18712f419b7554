/*
 * Drives a project through the public C interface and turns its negative result codes into
 * exceptions, so that tests need not check each step. Scenes are built from files, pictures being
 * saved as stills first, and the result is read back either as a snapshot at a given time or by
 * exporting and decoding the output. The project handle belongs to the wrapper until a test
 * releases it.
 */
#include "tests/support/test_project.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

#include "tests/support/clips.h"

namespace tervyn::test {
namespace {

// Zero and positive results pass; only negative ones count as failures.
void require(int32_t result, const char* step) {
    if (result < 0) throw std::runtime_error(std::string(step) + " failed with " + std::to_string(result));
}

}  // namespace

bool eventually(const std::function<bool()>& condition) {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 90s;
    while (!condition()) {
        // The condition is tested before the clock, so one that already holds returns at once,
        // however late it is.
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

std::string stillFile(const Picture& picture) {
    static std::atomic<int> count = 0;
    return picture.save(scratchPath("still-" + std::to_string(++count) + ".png"));
}

TestProject::TestProject(int width, int height, double fps)
    : width(width), height(height), handle_(QZVirtualVideoCreate()) {
    require(QZSetFrameSize(handle_, width, height), "QZSetFrameSize");
    require(QZSetFPS(handle_, fps), "QZSetFPS");
}

TestProject::~TestProject() {
    if (handle_) QZVirtualVideoDestory(handle_);
}

QZProject* TestProject::release() {
    // Leaves null behind, so the destructor does not destroy the project a second time.
    return std::exchange(handle_, nullptr);
}

Placed TestProject::place(QZScene* scene, const std::string& path) {
    QZMedia* media = QZSceneAddMedia(scene, path.c_str());
    if (!media) throw std::runtime_error("QZSceneAddMedia refused " + path);
    return {scene, media};
}

Placed TestProject::add(const std::string& path, double start, double end) {
    const Placed placed = place(QZCreateScene(seconds(start), seconds(end)), path);
    require(QZAddScene(handle_, placed.scene), "QZAddScene");
    return placed;
}

Placed TestProject::addPictureInPicture(const std::string& path, QZRect rect, double start, double end) {
    const Placed placed = place(QZCreatePIPScene(seconds(start), seconds(end)), path);
    // The rectangle is set before the scene joins the project, so the project does not receive it
    // without its place.
    require(QZSetMediaShowRect(placed.media, &rect), "QZSetMediaShowRect");
    require(QZAddScene(handle_, placed.scene), "QZAddScene");
    return placed;
}

Picture TestProject::snapshot(double time) {
    // The seek must come before the snapshot, so that the preview is already heading for the
    // requested time.
    if (previewing_) require(QZPreviewSeek(handle_, seconds(time)), "QZPreviewSeek");
    std::vector<uint8_t> bytes(sizeof(Rgba) * width * height);
    const auto take = [&] { return QZGetSnapShot(handle_, seconds(time), width, height, bytes.data()); };
    int32_t result = take();
    // A preview gives up on a frame after two seconds, which a crowded machine may need to open the files.
    for (int retries = 3; previewing_ && result < 0 && retries > 0; --retries) result = take();
    // Judges the last attempt: with a preview there are up to four, without one just the first.
    require(result, "QZGetSnapShot");
    return Picture::fromBgra(bytes.data(), width, height);
}

void TestProject::startPreview() {
    require(QZDisableAudioPlay(handle_), "QZDisableAudioPlay");
    require(QZPreviewInit(handle_), "QZPreviewInit");
    // Set last, so that a preview that failed to start does not make `snapshot` seek.
    previewing_ = true;
}

int32_t TestProject::waitForExport() {
    int32_t progress = 0;
    // Stops at 100 or at a negative code. The result of the wait is dropped because the progress
    // tells the outcome: after a timeout it is still somewhere below 100, say 40, and `exportTo`
    // throws.
    eventually([&] { return (progress = QZEditProgress(handle_)) < 0 || progress == 100; });
    return progress;
}

std::string TestProject::exportTo(const std::string& name) {
    const std::string path = scratchPath(name);
    require(QZSetOutPath(handle_, path.c_str()), "QZSetOutPath");
    require(QZEditMedia(handle_), "QZEditMedia");
    const int32_t progress = waitForExport();
    if (progress != 100) throw std::runtime_error("the export ended at " + std::to_string(progress));
    return path;
}

std::vector<Picture> TestProject::exportFrames() {
    return decodeFrames(exportTo());
}

}  // namespace tervyn::test
