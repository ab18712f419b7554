/*
 * Drives one engine slide for the tests and turns what it renders into data they can compare. The
 * encode callback copies the frame's elements into seen_ and fills the output with the last one's
 * picture; at() clears seen_, asks for a snapshot and returns what the callback left there.
 * Numbered clips carry their frame number as painted bars, which numberOf() reads back from a
 * snapshot or a decoded export.
 */
#include "tests/engine/test_slide.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace tervyn::test {
namespace {

constexpr int kBits = 12;

// Chroma is stored at half size in both directions, as interleaved pairs with blue first: pixel
// (5, 3) takes the two bytes at offset 4 of chroma row 1.
Rgba toRgb(const PlanarFrame& frame, int x, int y) {
    const bool full = frame.range == ColorRange::Full;
    const uint8_t* chroma = frame.chroma + y / 2 * frame.chromaLineSize + x / 2 * 2;
    const double stored = frame.luma[y * frame.lumaLineSize + x];
    // Limited range keeps luma in 16 to 235, so 235 becomes 219 * 255 / 219 = 255.
    const double luma = full ? stored : (stored - 16) * 255 / 219;
    const double chromaScale = full ? 1 : 255.0 / 224;
    const double kr = frame.matrix == ColorMatrix::Bt709 ? 0.2126 : 0.299;
    const double kb = frame.matrix == ColorMatrix::Bt709 ? 0.0722 : 0.114;
    const double red = luma + 2 * (1 - kr) * chromaScale * (chroma[1] - 128);
    const double blue = luma + 2 * (1 - kb) * chromaScale * (chroma[0] - 128);
    // Luma is the weighted sum of the three colours, so green is what red and blue leave. Both
    // must still be unclamped here, or the sum no longer holds.
    const double green = (luma - kr * red - kb * blue) / (1 - kr - kb);
    const auto byte = [](double value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 255.0))); };
    return {byte(red), byte(green), byte(blue)};
}

}  // namespace

// Column X belongs to bar X / 8, white when that bit of the frame number N is set: frame 5 has
// bars 0 and 2 white. Twelve bars count to 4095; frame 4096 would read as 0 again.
std::string makeNumberedClip(const std::string& name, int frames, const std::string& arguments) {
    return makeWithFfmpeg(name, "-f lavfi -i \"color=s=96x48:r=25,trim=end_frame=" + std::to_string(frames) +
                                    ",geq=lum='if(bitand(N,pow(2,floor(X/8))),235,16)':cb=128:cr=128\" " + arguments);
}

int numberOf(const Picture& picture) {
    int number = 0;
    // Samples the middle of a bar, away from edges blurred by coding or scaling: bit 2 is read at
    // 2.5 / 12 of the width, column 20 of 96.
    for (int bit = 0; bit < kBits; ++bit) number |= (picture.atFraction((bit + 0.5) / kBits, 0.5).g > 128) << bit;
    return number;
}

std::vector<int> numbersOf(const std::string& movie) {
    std::vector<int> numbers;
    for (const Picture& frame : decodeFrames(movie)) numbers.push_back(numberOf(frame));
    return numbers;
}

Picture pictureOf(const FrameElement& element) {
    if (element.pixels) return Picture::fromBgra(element.pixels, element.width, element.height);
    if (!element.planar) return {};
    Picture picture(element.width, element.height);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) picture.at(x, y) = toRgb(*element.planar, x, y);
    }
    return picture;
}

std::vector<Seen> copyElements(const FrameInfo& frame) {
    std::vector<Seen> elements;
    for (const FrameElement* element = frame.elements; element; element = element->next) {
        Seen& seen = elements.emplace_back(Seen{*element, pictureOf(*element)});
        for (const FilterNode* node = element->filters; node; node = node->next) seen.filterKinds.push_back(node->kind);
        if (const GrayImage* gray = element->grayImage) {
            seen.gray = Picture::fromBgra(gray->pixels, gray->width, gray->height);
            seen.grayIsMask = gray->isMask();
        }
    }
    return elements;
}

bool eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

int countEntries(const std::string& folder) {
    return static_cast<int>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

int64_t bytesRead() {
    std::string label;
    int64_t bytes = 0;
    // The first line holds rchar, the bytes that read calls of the whole process returned, cached
    // ones included. Compare two readings, as one alone means little.
    std::ifstream("/proc/self/io") >> label >> bytes;
    return bytes;
}

TestSlide::TestSlide() {
    apiSetFrameSize(slide_, kWidth, kHeight);
    // Lambdas without captures convert to C function pointers; the object travels as the user
    // pointer, so it must stay at its address until close().
    apiSetEncodeCallback(
        slide_,
        [](FrameInfo* frame, const ElementKind* format, int32_t, int32_t, uint8_t* pixels, void* self) {
            return static_cast<TestSlide*>(self)->encode(*frame, *format, pixels);
        },
        this);
    apiSetMsgCallbak(
        slide_,
        [](int32_t type, int32_t, void* user) {
            auto& self = *static_cast<TestSlide*>(user);
            const std::lock_guard lock(self.mutex_);
            self.messages_.push_back(type);
            return kOk;
        },
        this);
}

void TestSlide::close() {
    // Tests may close early; the null left behind keeps the destructor from closing twice.
    if (slide_) {
        EXPECT_EQ(apiCloseMediaEditor(slide_), kOk);
    }
    slide_ = nullptr;
}

int32_t TestSlide::encode(const FrameInfo& frame, ElementKind format, uint8_t* pixels) {
    // A negative result ends the frame before seen_ is touched.
    if (const int32_t result = onEncode ? onEncode(frame) : kOk; result < 0) return result;
    seen_ = copyElements(frame);
    Picture drawn(frame.width, frame.height, kBlack);
    if (!seen_.empty() && seen_.back().picture.width > 0) {
        for (int y = 0; y < drawn.height; ++y) {
            for (int x = 0; x < drawn.width; ++x) {
                drawn.at(x, y) = seen_.back().picture.atFraction((x + 0.5) / drawn.width, (y + 0.5) / drawn.height);
            }
        }
    }
    const std::vector<uint8_t> bgra = drawn.bgra();
    // The copy takes its size from the BGRA bytes for either layout, and assumes output rows
    // without padding.
    const void* bytes = format == ElementKind::Bgra ? static_cast<const void*>(bgra.data()) : drawn.pixels.data();
    std::memcpy(pixels, bytes, bgra.size());
    return kOk;
}

SlideElement* TestSlide::addElement(SlideGroup* group, SlideSource* source, const ElementMoveParam& placement,
                                    int64_t start, int64_t end) {
    const ElementTimeline timeline{.start = start, .end = end};
    EXPECT_EQ(apiAddSlideGroupElement(slide_, group, source, &timeline, &placement), kOk);
    return apiGetGroupPreAddElementHandle(slide_, group);
}

TestSlide::Clip TestSlide::addClip(const std::string& path, int64_t start, int64_t end,
                                   const ElementMoveParam& placement) {
    SlideGroup* group = apiCreateSlideGroup(slide_, start, end, nullptr);
    SlideSource* source = apiAddMediaSource(slide_, path.c_str(), 0, 0);
    return {group, source, addElement(group, source, placement)};
}

std::vector<Seen> TestSlide::at(int64_t time, int width, int height) {
    Picture buffer(width, height);
    // Without this, a snapshot that fails before the callback would return the elements of the one
    // before.
    seen_.clear();
    EXPECT_EQ(apiGetSnapShot(slide_, time, width, height, &buffer.pixels[0].r), kOk) << "at " << time;
    return seen_;
}

int TestSlide::numberAt(int64_t time) {
    const std::vector<Seen> elements = at(time);
    return elements.empty() ? -1 : numberOf(elements.front().picture);
}

int32_t TestSlide::startExport(const std::string& path) {
    EXPECT_EQ(apiSetOutPath(slide_, path.c_str()), kOk);
    return apiEditMedia(slide_);
}

int32_t TestSlide::exportTo(const std::string& path) {
    const int32_t started = startExport(path);
    return started < 0 ? started : waitForExport();
}

int32_t TestSlide::waitForExport() {
    int32_t progress = 0;
    // The result is dropped: after a time-out the last progress is returned, which callers find
    // unequal to kProgressComplete.
    eventually([&] {
        progress = apiEditProgress(slide_);
        return progress < 0 || progress == kProgressComplete;
    });
    apiStopEdit(slide_);  // returns once the last message is out
    return progress;
}

Sound TestSlide::mix() {
    const std::string path = scratchPath("mix.wav");
    EXPECT_EQ(exportTo(path), kProgressComplete);
    return Sound::load(path);
}

std::vector<int32_t> TestSlide::messages() {
    const std::lock_guard lock(mutex_);
    return messages_;
}

}  // namespace tervyn::test
