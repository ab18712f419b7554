/*
 * Clears haze by estimating its light, then the share of the scene that gets through it at each
 * pixel, and dividing each colour's distance from that light by the share. The raw share comes
 * from the dark channel. It is then fitted to the gray picture window by window, so that it
 * follows the picture's edges instead of the dark channel's blocks. Both averaging steps use
 * forEachBoxMean, which delivers pixels in index order, and fitToGuide relies on that order when
 * it appends its results.
 */
#include "effects/retouch/dehaze.h"

#include <algorithm>
#include <array>

#include "effects/retouch/plane.h"

namespace tervyn {
namespace {

constexpr double kFull = 255;
constexpr double kSkyFraction = 0.001;
constexpr double kDarkestAtmosphere = 0.01;
constexpr double kHazeRemoved = 0.95;
// Limits the gain: a colour's distance from the atmosphere grows at most fourfold, however dense
// the haze.
constexpr double kLeastTransmission = 0.25;
constexpr int kGuideRadius = 20;
constexpr double kRegularisation = 0.0001;

// Several quantities of one pixel, which are averaged side by side.
template <size_t kCount>
using Values = std::array<double, kCount>;

// A function of an 8-bit level, worked out once.
template <typename Function>
Values<256> tabulate(Function&& function) {
    Values<256> table;
    for (size_t level = 0; level < table.size(); ++level) table[level] = function(static_cast<double>(level));
    return table;
}

const uint8_t* pixelAt(const Image& image, size_t index) {
    return &image.pixels[index * kBytesPerPixel];
}

template <typename Value, typename Make>
Plane<Value> planeOf(int width, int height, Make&& valueAt) {
    Plane<Value> plane(width, height);
    for (size_t i = 0; i < plane.values.size(); ++i) plane.values[i] = valueAt(i);
    return plane;
}

double atmosphericLight(const Image& image) {
    // Takes the first thousandth of the pixels in storage order: 2073 of 1920 x 1080, a little
    // over one row. Under 1000 pixels the count is 0 and so is the result, at which DehazeImage
    // leaves the picture alone.
    const auto count = static_cast<size_t>(static_cast<double>(image.width) * image.height * kSkyFraction);
    double sum = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* pixel = pixelAt(image, i);
        sum += (pixel[0] / kFull + pixel[1] / kFull + pixel[2] / kFull) / 3;
    }
    return count > 0 ? sum / static_cast<double>(count) : 0;
}

Plane<uint8_t> guideOf(const Image& image) {
    return planeOf<uint8_t>(image.width, image.height, [&](size_t i) {
        const uint8_t* pixel = pixelAt(image, i);
        return static_cast<uint8_t>(0.3 * pixel[2] + 0.59 * pixel[1] + 0.11 * pixel[0]);
    });
}

// The darkest channel of each 3 x 3 neighbourhood; the outermost pixels stand alone.
Plane<uint8_t> darkChannel(const Image& image) {
    const auto own = planeOf<uint8_t>(image.width, image.height, [&](size_t i) {
        const uint8_t* pixel = pixelAt(image, i);
        return std::min({pixel[0], pixel[1], pixel[2]});
    });
    // The minimum goes into a copy. In place, a window would read neighbours that are already
    // lowered, and dark spots would spread across the picture.
    Plane<uint8_t> dark = own;
    forEachPoint(image.width - 2, image.height - 2, [&](GridPoint corner) {
        uint8_t& darkest = dark[corner + GridPoint{1, 1}];
        forEachPoint(3, 3, [&](GridPoint offset) { darkest = std::min(darkest, own[corner + offset]); });
    });
    return dark;
}

// Gives `use` the means of `valuesAt` over the window around each pixel, cut at the border. Running sums make the cost
// independent of the radius, and need no table of the picture's size.
template <size_t kCount, typename ValuesAt, typename Use>
void forEachBoxMean(int width, int height, ValuesAt&& valuesAt, Use&& use) {
    // The range is half-open: with a length of 100, centre 50 gives 30 to 71, which is 41 pixels,
    // and centre 5 gives 0 to 26.
    const auto reach = [](int centre, int length) {
        return std::pair(std::max(centre - kGuideRadius, 0), std::min(centre + kGuideRadius + 1, length));
    };
    const auto plus = [](Values<kCount> sum, double sign, const Values<kCount>& values) {
        for (size_t k = 0; k < kCount; ++k) sum[k] += sign * values[k];
        return sum;
    };
    std::vector<Values<kCount>> columns(width);
    std::vector<Values<kCount>> columnsBefore(width + 1);
    // A row is read when it enters the window and again when it leaves, so `valuesAt` must give
    // the same values both times or the sums drift.
    const auto addRow = [&](size_t row, double sign) {
        for (int x = 0; x < width; ++x) columns[x] = plus(columns[x], sign, valuesAt(row * width + x));
    };
    size_t index = 0;
    for (int y = 0, summedFrom = 0, summedTo = 0; y < height; ++y) {
        const auto [top, bottom] = reach(y, height);
        for (; summedTo < bottom; ++summedTo) addRow(summedTo, 1);
        for (; summedFrom < top; ++summedFrom) addRow(summedFrom, -1);
        // Entry x is the sum of the columns left of x, so the sum over any span takes one
        // subtraction.
        for (int x = 0; x < width; ++x) columnsBefore[x + 1] = plus(columnsBefore[x], 1, columns[x]);
        for (int x = 0; x < width; ++x) {
            const auto [left, right] = reach(x, width);
            Values<kCount> means = plus(columnsBefore[right], -1, columnsBefore[left]);
            for (double& mean : means) mean /= (right - left) * (bottom - top);
            use(index++, means);
        }
    }
}

// In each window the transmission is fitted as slope x guide + offset; these are the two numbers.
template <typename Guide, typename Raw>
std::vector<Values<2>> fitToGuide(int width, int height, Guide&& guide, Raw&& raw) {
    std::vector<Values<2>> fits;
    fits.reserve(static_cast<size_t>(width) * height);
    const auto moments = [&](size_t i) { return Values<4>{guide(i), guide(i) * guide(i), raw(i), guide(i) * raw(i)}; };
    forEachBoxMean<4>(width, height, moments, [&](size_t, const Values<4>& means) {
        const auto [meanGuide, meanSquare, meanRaw, meanProduct] = means;
        // Covariance of guide and raw transmission over the variance of the guide.
        const double slope =
            (meanProduct - meanGuide * meanRaw) / (meanSquare - meanGuide * meanGuide + kRegularisation);
        fits.push_back({slope, meanRaw - slope * meanGuide});
    });
    return fits;
}

// Gives `use` the index and the transmission of each pixel. The picture is not read after its first call.
template <typename Use>
void forEachTransmission(const Image& image, double atmosphere, Use&& use) {
    const Plane<uint8_t> gray = guideOf(image);
    const Plane<uint8_t> dark = darkChannel(image);
    const auto guides = tabulate([](double level) { return level / kFull; });
    // With an atmosphere of 0.8, level 102 gives 1 - 0.95 x 0.5 = 0.525. Levels above the
    // atmosphere can fall below 0, which the floor in DehazeImage catches. The division needs an
    // atmosphere above 0, which DehazeImage checks first.
    const auto raws = tabulate([&](double level) { return 1 - kHazeRemoved * (level / kFull / atmosphere); });
    const auto guide = [&](size_t i) { return guides[gray.values[i]]; };
    const auto fits = fitToGuide(image.width, image.height, guide, [&](size_t i) { return raws[dark.values[i]]; });
    // A pixel lies in many windows, so their fits are averaged before they are applied to its own
    // gray level.
    forEachBoxMean<2>(
        image.width, image.height, [&](size_t i) { return fits[i]; },
        [&](size_t i, const Values<2>& fit) { use(i, fit[0] * guide(i) + fit[1]); });
}

}  // namespace

Image DehazeImage(Image image) {
    const double atmosphere = atmosphericLight(image);
    if (atmosphere <= kDarkestAtmosphere) return image;
    const auto offsets = tabulate([&](double level) { return level / kFull - atmosphere; });
    forEachTransmission(image, atmosphere, [&](size_t i, double transmission) {
        const double through = std::max(transmission, kLeastTransmission);
        for (uint8_t& channel : std::span(&image.pixels[i * kBytesPerPixel], 3)) {
            // With an atmosphere of 0.8 and a share of 0.5, level 153 becomes (0.6 - 0.8) / 0.5 +
            // 0.8 = 0.4, about level 102. The clamp precedes the cast because converting a double
            // that does not fit is undefined.
            channel = static_cast<uint8_t>(std::clamp((offsets[channel] / through + atmosphere) * kFull, 0.0, kFull));
        }
    });
    return image;
}

}  // namespace tervyn
