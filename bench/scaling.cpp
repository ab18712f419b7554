// scaling: times the read-back scaler beside libyuv's box filter on one core. Run it pinned, for instance with
// `taskset -c 2 scaling --benchmark_repetitions=21 --benchmark_report_aggregates_only=true`, and compare medians.
#include <benchmark/benchmark.h>
#include <libyuv/planar_functions.h>
#include <libyuv/scale_argb.h>

#include <cstdint>
#include <random>
#include <vector>

#include "tervyn.h"

namespace {

constexpr int kBytesPerPixel = 4;
constexpr int32_t kBoxFilter = 3;

struct Sizes {
    int fromWidth, fromHeight, width, height;
};

// Noise, so that no pass can profit from runs of equal pixels.
std::vector<uint8_t> noise(int width, int height) {
    // The fixed seed gives each scaler the same bytes in every run, so their times can be
    // compared.
    std::mt19937 random(5);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * kBytesPerPixel);
    for (uint8_t& byte : pixels) byte = static_cast<uint8_t>(random());
    return pixels;
}

// Times one scaler on one pair of sizes. Both buffers are made before the loop, so neither the
// noise nor the allocation is timed. Rows are packed without padding: 1920 pixels make a stride of
// 7680 bytes.
template <typename Scale>
void run(benchmark::State& state, Sizes sizes, Scale scale) {
    const std::vector<uint8_t> from = noise(sizes.fromWidth, sizes.fromHeight);
    std::vector<uint8_t> to(static_cast<size_t>(sizes.width) * sizes.height * kBytesPerPixel);
    for (auto _ : state) {
        if (scale(from.data(), sizes.fromWidth * kBytesPerPixel, sizes.fromWidth, sizes.fromHeight, to.data(),
                  sizes.width * kBytesPerPixel, sizes.width, sizes.height) != 0) {
            // An error marks the result as invalid instead of reporting the time of a call that
            // did no work. The loop has to be left by hand after it.
            state.SkipWithError("the scaler refused");
            break;
        }
        // Nothing reads the output, so these two keep the compiler from treating the writes to it
        // as needless.
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

int ours(const uint8_t* from, int fromStride, int fromWidth, int fromHeight, uint8_t* to, int stride, int width,
         int height) {
    return QZARGBScale(from, fromStride, fromWidth, fromHeight, to, stride, width, height, kBoxFilter);
}

int theirs(const uint8_t* from, int fromStride, int fromWidth, int fromHeight, uint8_t* to, int stride, int width,
           int height) {
    return libyuv::ARGBScale(from, fromStride, fromWidth, fromHeight, to, stride, width, height, libyuv::kFilterBox);
}

// The floor for the case of equal sizes, where a scaler has nothing to do but move the pixels. For
// other sizes it returns -1, which run reports as an error.
int copy(const uint8_t* from, int fromStride, int fromWidth, int fromHeight, uint8_t* to, int stride, int width,
         int height) {
    return fromWidth == width && fromHeight == height ? libyuv::ARGBCopy(from, fromStride, to, stride, width, height)
                                                      : -1;
}

// Reductions by 1.5, 3 and 2 on each side, and one case that keeps the size.
constexpr Sizes kCases[] = {
    {1920, 1080, 1280, 720},
    {1920, 1080, 640, 360},
    {3840, 2160, 1920, 1080},
    {1920, 1080, 1920, 1080},
};

void registerAll() {
    for (const Sizes& sizes : kCases) {
        const std::string name = std::to_string(sizes.fromWidth) + "x" + std::to_string(sizes.fromHeight) + "/" +
                                 std::to_string(sizes.width) + "x" + std::to_string(sizes.height);
        // The lambda copies `sizes` and runs only later, inside RunSpecifiedBenchmarks. Names come
        // out as "ours/1920x1080/1280x720", so a filter can pick a scaler or a size.
        benchmark::RegisterBenchmark(("ours/" + name).c_str(), [=](benchmark::State& s) {
            run(s, sizes, ours);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("libyuv/" + name).c_str(), [=](benchmark::State& s) {
            run(s, sizes, theirs);
        })->Unit(benchmark::kMillisecond);
        if (sizes.fromWidth == sizes.width && sizes.fromHeight == sizes.height) {
            benchmark::RegisterBenchmark(("copy/" + name).c_str(), [=](benchmark::State& s) {
                run(s, sizes, copy);
            })->Unit(benchmark::kMillisecond);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Registration has to come before the run, which only sees what is registered by then.
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
