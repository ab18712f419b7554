// A slide whose callbacks record what the engine hands over, and clips whose frames show their number.
#pragma once

#include <gmock/gmock.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

#include "tervyn_base/audio.h"
#include "tervyn_base/error_code.h"
#include "tervyn_base/export.h"
#include "tervyn_base/media.h"
#include "tervyn_base/preview.h"
#include "tervyn_base/slide.h"
#include "tests/support/clips.h"
#include "tests/support/files.h"

namespace tervyn::test {

inline constexpr int64_t kMs = 1000;
inline constexpr int64_t kSec = 1000 * kMs;
// Numbered clips have 25 frames a second.
inline constexpr int64_t kFrame = 40 * kMs;
inline constexpr char kWithBFrames[] = "-c:v libx264 -bf 3 -x264-params b-adapt=0:scenecut=0 -g 30 -pix_fmt yuv420p";

// Every frame shows its number in binary, as twelve black or white bars.
std::string makeNumberedClip(const std::string& name, int frames, const std::string& arguments = kWithBFrames);
int numberOf(const Picture& picture);
std::vector<int> numbersOf(const std::string& movie);

// An element's pixels as stored, converted by the matrix and range that it names.
Picture pictureOf(const FrameElement& element);

// A frame element with copies of what it points to. Its pointers only tell null from set.
struct Seen : FrameElement {
    Picture picture;
    Picture gray;
    bool grayIsMask = false;
    std::vector<VideoFilterType> filterKinds;
};
std::vector<Seen> copyElements(const FrameInfo& frame);

MATCHER_P(IsError, kind, "") {
    return errorKind(arg) == kind;
}
MATCHER_P4(IsRect, left, top, right, bottom, "") {
    *result_listener << arg.left << ' ' << arg.top << ' ' << arg.right << ' ' << arg.bottom;
    return std::max({std::abs(arg.left - left), std::abs(arg.top - top), std::abs(arg.right - right),
                     std::abs(arg.bottom - bottom)}) < 0.01;
}

// Waits for what another thread brings about; false after a generous time.
bool eventually(const std::function<bool()>& condition);
int countEntries(const std::string& folder);
// What the process has read from files so far.
int64_t bytesRead();

class TestSlide {
public:
    static constexpr int kWidth = 96;
    static constexpr int kHeight = 48;

    struct Clip {
        SlideGroup* group;
        SlideSource* source;
        SlideElement* element;
    };

    TestSlide();
    TestSlide(const TestSlide&) = delete;
    ~TestSlide() { close(); }

    operator Slide*() const { return slide_; }
    void close();

    SlideElement* addElement(SlideGroup* group, SlideSource* source, const ElementMoveParam& placement = {},
                             int64_t start = 0, int64_t end = 0);
    // A group with one element that shows the file.
    Clip addClip(const std::string& path, int64_t start, int64_t end, const ElementMoveParam& placement = {});

    std::vector<Seen> at(int64_t time, int width = kWidth, int height = kHeight);
    // The number that the bottom element shows; -1 in a gap.
    int numberAt(int64_t time);

    int32_t startExport(const std::string& path);
    // The last progress, or the failure of the start.
    int32_t exportTo(const std::string& path);
    int32_t waitForExport();
    // Exports the sound alone and gives its first channel.
    Sound mix();
    std::vector<int32_t> messages();

    // Runs in the encode callback, which then draws the top picture over the whole frame.
    std::function<int32_t(const FrameInfo&)> onEncode;

private:
    int32_t encode(const FrameInfo& frame, ElementKind format, uint8_t* pixels);

    Slide* slide_ = apiCreateSlide();
    std::mutex mutex_;
    std::vector<int32_t> messages_;
    std::vector<Seen> seen_;
};

}  // namespace tervyn::test
