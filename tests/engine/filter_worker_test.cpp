// The filter worker as the engine uses it: what a chain costs in workers, what the worker holds, and how a chain that
// fails late fails the export.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <numeric>
#include <optional>
#include <sstream>

#include "tests/engine/test_slide.h"

// Defined where a sanitizer has replaced the allocator.
extern "C" [[gnu::weak]] size_t __sanitizer_get_current_allocated_bytes();

namespace tervyn::test {
namespace {

// Collects the engine's log while it lives.
class EngineLog {
public:
    EngineLog() {
        const std::lock_guard lock(mutex);
        text.clear();
        apiSetLogCallback(&collect);
    }
    EngineLog(const EngineLog&) = delete;
    ~EngineLog() { apiSetLogCallback(nullptr); }

    std::string lines() const {
        const std::lock_guard lock(mutex);
        return text;
    }
    int count(const std::string& part) const {
        const std::string all = lines();
        int found = 0;
        for (size_t at = all.find(part); at != std::string::npos; at = all.find(part, at + 1)) ++found;
        return found;
    }

private:
    static void collect(void*, int32_t, const char* format, va_list arguments) {
        char line[2048];
        std::vsnprintf(line, sizeof(line), format, arguments);
        const std::lock_guard lock(mutex);
        text += line;
    }

    static inline std::mutex mutex;
    static inline std::string text;
};

// The one filter worker that this process has, or 0.
int workerProcess() {
    for (const auto& process : std::filesystem::directory_iterator("/proc")) {
        std::ifstream status(process.path() / "status");
        std::string line, name;
        int parent = -1;
        while (std::getline(status, line)) {
            if (line.starts_with("Name:")) name = line.substr(line.find_first_not_of(" \t", 5));
            if (line.starts_with("PPid:")) parent = std::stoi(line.substr(5));
        }
        // The name that the system keeps is cut short.
        if (parent == ::getpid() && std::string("tervyn-filter-worker").starts_with(name)) {
            return std::stoi(process.path().filename());
        }
    }
    return 0;
}

// Its descriptors and what each names.
std::map<int, std::string> descriptorsOf(int process) {
    std::map<int, std::string> named;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(process) + "/fd")) {
        std::error_code error;
        named[std::stoi(entry.path().filename())] = std::filesystem::read_symlink(entry, error).string();
    }
    return named;
}

// How many more bytes it may map than it has; nothing when its address space has no cap.
std::optional<int64_t> addressesLeft(int process) {
    const std::string folder = "/proc/" + std::to_string(process);
    std::ifstream limits(folder + "/limits");
    std::string line;
    std::optional<int64_t> cap;
    while (std::getline(limits, line)) {
        if (!line.starts_with("Max address space")) continue;
        std::istringstream words(line.substr(std::strlen("Max address space")));
        int64_t bytes = 0;
        if (words >> bytes) cap = bytes;
    }
    std::ifstream status(folder + "/status");
    int64_t mappedKb = 0;
    while (std::getline(status, line)) {
        if (line.starts_with("VmSize:")) mappedKb = std::stoll(line.substr(7));
    }
    if (!cap) return std::nullopt;
    return *cap - mappedKb * 1024;
}

// Under a sanitizer the worker's address space has no cap and it runs many times slower, so a chain that asks for too
// much memory may be ended for its time before it fails.
bool underASanitizer() {
    return __sanitizer_get_current_allocated_bytes != nullptr;
}

constexpr char kWorkerStarts[] = "starts a filter worker";
constexpr int kClipFrames = 50;  // two seconds

std::vector<int> allNumbers(int count) {
    std::vector<int> numbers(static_cast<size_t>(count));
    std::iota(numbers.begin(), numbers.end(), 0);
    return numbers;
}

class FilterWorkerTest : public testing::Test {
protected:
    void SetUp() override { clip = slide.addClip(makeNumberedClip("numbered.mp4", kClipFrames), 0, 2 * kSec).source; }

    TestSlide slide;
    SlideSource* clip = nullptr;
};

// A chain whose stream ends, or that gives more than the loader takes for one picture, is set up again for the next
// picture; once in its worker, not in a worker of its own each time. One that cannot be set up again within the
// confinement, as drawtext cannot load its font there, still gets a worker that can.
TEST_F(FilterWorkerTest, AChainSetUpAgainKeepsItsWorker) {
    struct Chain {
        const char* text;
        bool keepsItsWorker;
    };
    for (const Chain chain : {Chain{"trim=end=1", true},
                              {"loop=loop=-1:size=1", true},
                              {"fps=1e9", true},
                              {"zoompan=d=100000:s=96x48", true},
                              {"drawtext=text=a:x=-100,trim=end=1", false}}) {
        SCOPED_TRACE(chain.text);
        ASSERT_EQ(apiSetMediaVideoFFmpegFilter(slide, clip, chain.text), kOk);
        const EngineLog log;
        const std::string movie = scratchPath("again.mp4");
        ASSERT_EQ(slide.exportTo(movie), kProgressComplete);
        EXPECT_EQ(numbersOf(movie), allNumbers(kClipFrames));
        if (chain.keepsItsWorker) {
            EXPECT_EQ(log.count(kWorkerStarts), 1) << log.lines();
        }
    }
}

// The worker reads pictures in place in a ring of slots; a chain that holds pictures back keeps theirs from being
// written over, also when it holds more than there are slots.
TEST_F(FilterWorkerTest, PicturesThatAChainHoldsAreNotWrittenOver) {
    for (const int window : {2, 6}) {
        std::string weights = "1";
        for (int held = 1; held < window; ++held) weights += " 0";
        const std::string chain = "tmix=frames=" + std::to_string(window) + ":weights='" + weights + "'";
        SCOPED_TRACE(chain);
        ASSERT_EQ(apiSetMediaVideoFFmpegFilter(slide, clip, chain.c_str()), kOk);
        const std::string movie = scratchPath("held.mp4");
        ASSERT_EQ(slide.exportTo(movie), kProgressComplete);
        // Each picture shows the first of the window that ends with it.
        std::vector<int> expected;
        for (int number = 0; number < kClipFrames; ++number) expected.push_back(std::max(number - window + 1, 0));
        EXPECT_EQ(numbersOf(movie), expected);
    }
}

// Fine on the picture that the setter tries and on the first frames, and refused on the fifth.
TEST_F(FilterWorkerTest, AChainThatFailsOnALaterFrameFailsTheExportAndSaysWhy) {
    for (const std::string chain :
         {"format=rgba64le,scale=w='if(gt(n,3),12000,iw)':h='if(gt(n,3),12000,ih)':eval=frame",
          "scale=w='if(gt(n,3),40000,iw)':h='if(gt(n,3),40000,ih)':eval=frame"}) {
        SCOPED_TRACE(chain);
        ASSERT_EQ(apiSetMediaVideoFFmpegFilter(slide, clip, chain.c_str()), kOk);
        const EngineLog log;
        EXPECT_THAT(slide.exportTo(scratchPath("late.mp4")), IsError(ErrorKind::StepFailed));
        const std::string named = "filter chain \"" + chain + "\" ";
        if (underASanitizer()) {
            EXPECT_THAT(log.lines(), testing::AnyOf(testing::HasSubstr(named + "failed on a frame: "),
                                                    testing::HasSubstr(named + "was ended: ")));
        } else {
            EXPECT_THAT(log.lines(), testing::HasSubstr(named + "failed on a frame: ")) << log.lines();
        }
    }
}

// A socket and the two memory files; its standard streams are the null device, nothing of this process's. What it had
// mapped at its start, and the addresses of its memory files, do not count against the gibibyte of its chain.
TEST_F(FilterWorkerTest, TheWorkerHoldsNothingOfTheHostsAndMayMapAGibibyteMore) {
    ASSERT_EQ(apiSetMediaVideoFFmpegFilter(slide, clip, "hflip"), kOk);
    std::map<int, std::string> held;
    std::optional<int64_t> left;
    slide.onEncode = [&](const FrameInfo&) {
        if (const int worker = workerProcess(); held.empty() && worker) {
            held = descriptorsOf(worker);
            left = addressesLeft(worker);
        }
        return kOk;
    };
    ASSERT_EQ(slide.exportTo(scratchPath("held.mp4")), kProgressComplete);
    // Some of the gibibyte may be in use by the chain and by what FFmpeg allocates as it goes.
    constexpr int64_t kGibibyte = int64_t{1} << 30, kInUse = 16 << 20;
    if (left) {
        EXPECT_GT(*left, kGibibyte - kInUse);
    }
    ASSERT_EQ(held.size(), 6U) << testing::PrintToString(held);
    for (const int stream : {0, 1, 2}) EXPECT_EQ(held[stream], "/dev/null") << stream;
    EXPECT_THAT(held[3], testing::StartsWith("socket:"));
    EXPECT_THAT(held[4], testing::StartsWith("/memfd:"));
    EXPECT_THAT(held[5], testing::StartsWith("/memfd:"));
}

}  // namespace
}  // namespace tervyn::test
