/*
 * Turns an image into outlines and keeps them as strokes that can be drawn. Pixels become grey
 * levels stretched to the full range, then a bitmap of the bright ones, around which potrace lays
 * curves. `WritingPathTracer` holds on to its result until the image or the threshold changes.
 * `QZTraceWritingPoints` runs it for a key that the renderer's cache does not know, and stores the
 * sampled outlines there.
 */
#include "text/writing/writing_path_tracer.h"

#include <potracelib.h>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <ranges>

#include "platform/image_file.h"
#include "render/base/log_print.h"
#include "text/renderer/sdf_renderer.h"
#include "text/writing/writing_points.h"

namespace tervyn {
namespace {

constexpr int kLevels = 256;
constexpr int kMiddleLevel = 127;
constexpr int kLargestSpeckle = 15;
constexpr double kCornerThreshold = 0.8;
constexpr int kBitsPerWord = std::numeric_limits<potrace_word>::digits;

using Histogram = std::array<size_t, kLevels>;

// Luma weights of 0.21, 0.71 and 0.07 in 20-bit fixed point.
uint8_t greyOf(const uint8_t* rgba) {
    // The weights add up to about 0.99, so white comes out as 252 and the result fits a byte.
    // Alpha plays no part.
    return static_cast<uint8_t>((rgba[0] * 220200 + rgba[1] * 744488 + rgba[2] * 73400) >> 20);
}

// The lowest and the highest level once `cutOff` pixels are left out at each end.
std::pair<int, int> levelRange(const Histogram& histogram, size_t cutOff) {
    // Counts levels from one end while their running total stays within `cutOff`. A `cutOff` of 0
    // passes just the empty levels, so the range is then the true lowest and highest level.
    const auto levelsSkipped = [&](auto&& counts) {
        int skipped = 0;
        size_t sum = 0;
        for (const size_t count : counts) {
            if ((sum += count) > cutOff) {
                break;
            }
            ++skipped;
        }
        return skipped;
    };
    return {levelsSkipped(histogram), kLevels - 1 - levelsSkipped(histogram | std::views::reverse)};
}

void stretchLevels(std::vector<uint8_t>& levels) {
    Histogram histogram{};
    for (const uint8_t level : levels) {
        ++histogram[level];
    }
    auto [low, high] = levelRange(histogram, levels.size() / 100);
    // When nearly all pixels share one level, the trimmed range shrinks to that level, so the
    // untrimmed one is tried.
    if (low >= high) {
        std::tie(low, high) = levelRange(histogram, 0);
    }
    // An image of a single level, or without pixels, stays as it is. The division below needs
    // `high` to be above `low`.
    if (low >= high) {
        return;
    }
    for (uint8_t& level : levels) {
        // With a range of 50 to 150, level 50 gives 0, 100 gives 127 and 150 gives 254. Levels
        // above the range give 255.
        level = static_cast<uint8_t>(level > high ? 255 : std::max(0, level - low) * 254 / (high - low));
    }
}

// One bit for each pixel, set where it is bright: bottom row first, leftmost pixel in the top bit.
std::vector<potrace_word> packBrightPixels(const Raster& grey, int threshold, int wordsPerRow) {
    std::vector<potrace_word> words(static_cast<size_t>(wordsPerRow) * static_cast<size_t>(grey.height));
    for (int y = 0; y < grey.height; ++y) {
        potrace_word* row = words.data() + static_cast<ptrdiff_t>(grey.height - 1 - y) * wordsPerRow;
        for (int x = 0; x < grey.width; ++x) {
            // The flag becomes a whole word before the shift, which can be wider than an int. With
            // 64-bit words, the pixel at x = 65 is bit 62 of the row's second word.
            row[x / kBitsPerWord] |= potrace_word{grey.row(y)[x] > threshold} << (kBitsPerWord - 1 - x % kBitsPerWord);
        }
    }
    return words;
}

// A potrace curve is closed: its last segment ends where the first begins, so the path starts from
// that end point. Potrace's y axis points up, so at a height of 100 a y of 30 becomes 70.
void appendCurve(Path& path, const potrace_curve_t& curve, int height) {
    const auto point = [&](int segment, int index) {
        const potrace_dpoint_t& traced = curve.c[segment][index];
        return Vec2{static_cast<float>(traced.x), static_cast<float>(height - traced.y)};
    };
    if (curve.n < 1) {
        return;
    }
    path.moveTo(point(curve.n - 1, 2));
    for (int i = 0; i < curve.n; ++i) {
        // A corner uses two points, its tip at index 1 and its end at index 2. Index 0 holds
        // nothing for it.
        if (curve.tag[i] == POTRACE_CORNER) {
            path.lineTo(point(i, 1)).lineTo(point(i, 2));
        } else {
            path.cubicTo(point(i, 0), point(i, 1), point(i, 2));
        }
    }
    path.close();
}

std::optional<Path> trace(const Raster& grey, int threshold) {
    const std::unique_ptr<potrace_param_t, decltype(&potrace_param_free)> parameters(potrace_param_default(),
                                                                                     potrace_param_free);
    std::unique_ptr<potrace_state_t, decltype(&potrace_state_free)> state(nullptr, potrace_state_free);
    if (parameters && !grey.pixels.empty()) {
        parameters->turdsize = kLargestSpeckle;
        parameters->alphamax = kCornerThreshold;
        // Rounded up to whole words: 65 pixels take two words of 64 bits.
        const int wordsPerRow = (grey.width + kBitsPerWord - 1) / kBitsPerWord;
        std::vector<potrace_word> words = packBrightPixels(grey, threshold, wordsPerRow);
        const potrace_bitmap_t bitmap{grey.width, grey.height, wordsPerRow, words.data()};
        state.reset(potrace_trace(parameters.get(), &bitmap));
    }
    // A raster without pixels gets here with no state and fails with -1. An image without bright
    // pixels succeeds with an empty path.
    if (!state || state->status != POTRACE_STATUS_OK) {
        LogPrint(Severity::Error, kLogTag, "Trace path failed,result:%d", state ? state->status : -1);
        return std::nullopt;
    }
    Path path;
    for (const potrace_path_t* outline = state->plist; outline; outline = outline->next) {
        appendCurve(path, outline->curve, grey.height);
    }
    return path;
}

}  // namespace

void WritingPathTracer::setImage(const WritingImageBuffer& image) {
    grey_ = Raster(image.width, image.height, Raster::kAlphaChannels);
    for (size_t i = 0; i < grey_.pixels.size(); ++i) {
        grey_.pixels[i] = greyOf(image.pixels + i * Raster::kColorChannels);
    }
    stretchLevels(grey_.pixels);
    traced_.reset();
}

void WritingPathTracer::threshold(int level) {
    if (threshold_ != level) {
        threshold_ = level;
        traced_.reset();
    }
}

bool WritingPathTracer::tracePath(Path& path) {
    // A failed trace leaves `traced_` empty, so the next call tries again.
    if (!traced_) {
        traced_ = trace(grey_, threshold_.value_or(kMiddleLevel));
    }
    if (traced_) {
        path = *traced_;
    }
    return traced_.has_value();
}

int32_t QZTraceWritingPoints(SDFRenderer* renderer, const uint8_t* pixels, int width, int height, int32_t key) {
    if (!renderer || !pixels || !isSaneImageSize(width, height)) {
        return 0;
    }
    WritingPointsCache& cache = renderer->writingPointsCache();
    // A known key returns before the pixels are looked at, so another image needs another key to
    // be traced.
    if (cache.find(static_cast<uint32_t>(key))) {
        return key;
    }
    WritingPathTracer tracer;
    tracer.setImage({width, height, pixels});
    tracer.threshold(kMiddleLevel);
    Path outlines;
    if (!tracer.tracePath(outlines)) {
        return 0;
    }
    WritingPointChain chain = sampleStrokes(outlines, false, true);
    // Adds one stroke of two default points for an image without outlines. `writeUpTo` then still
    // has a place for the pen.
    if (chain.empty()) {
        chain.emplace_back(2);
    }
    cache.put(static_cast<uint32_t>(key), {static_cast<float>(width), static_cast<float>(height)}, std::move(chain));
    return key;
}

}  // namespace tervyn
