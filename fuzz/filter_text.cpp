// A host's filter text, chosen for pictures or sound by the first byte: judged by the list, then set up and tried in
// the filter worker on a picture and its end, or on blocks of a tone. Whatever the text does to FFmpeg's filters, this
// process lives and has its answer within the worker's limits.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tervyn_base/audio.h"
#include "tervyn_base/timeline.h"

namespace {

// Set-up, the picture and its end, with room to spare; the sound trial stops itself after two seconds of blocks.
constexpr auto kLongestAnswer = std::chrono::seconds(12);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto started = std::chrono::steady_clock::now();
    if (data[0] % 2 == 0) {
        tervyn::apiCheckVideoFFmpegFilter(text.c_str());
    } else {
        tervyn::apiCheckAudioFFmpegFilter(nullptr, text.c_str());
    }
    if (std::chrono::steady_clock::now() - started > kLongestAnswer) {
        std::fprintf(stderr, "the answer took longer than the worker's limits allow\n");
        std::abort();
    }
    return 0;
}
