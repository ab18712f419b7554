#include "effects/retouch/dehaze.h"

#include <algorithm>

#include "effects/retouch/plane.h"

namespace tervyn {
namespace {

constexpr double kFull = 255;
constexpr double kSkyFraction = 0.001;
constexpr double kDarkestAtmosphere = 0.01;
constexpr double kHazeRemoved = 0.95;
constexpr double kLeastTransmission = 0.25;
constexpr int kGuideRadius = 20;
constexpr double kRegularisation = 0.0001;

using Field = Plane<double>;

const uint8_t* pixelAt(const Image& image, size_t index) {
    return &image.pixels[index * Image::kBytesPerPixel];
}

template <typename Value, typename Make>
Plane<Value> planeOf(int width, int height, Make&& valueAt) {
    Plane<Value> plane(width, height);
    for (size_t i = 0; i < plane.values.size(); ++i) plane.values[i] = valueAt(i);
    return plane;
}

double atmosphericLight(const Image& image) {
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
    Plane<uint8_t> dark = own;
    forEachPoint(image.width - 2, image.height - 2, [&](GridPoint corner) {
        uint8_t& darkest = dark[corner + GridPoint{1, 1}];
        forEachPoint(3, 3, [&](GridPoint offset) { darkest = std::min(darkest, own[corner + offset]); });
    });
    return dark;
}

// The mean of `valueAt` over the window around each pixel, cut at the border. Running sums make the cost independent
// of the radius, and need no table of the picture's size.
template <typename Value>
Field boxMean(int width, int height, Value&& valueAt) {
    const auto reach = [](int centre, int length) {
        return std::pair(std::max(centre - kGuideRadius, 0), std::min(centre + kGuideRadius + 1, length));
    };
    Field mean(width, height);
    std::vector<double> columns(width);
    std::vector<double> columnsBefore(width + 1);
    const auto addRow = [&](size_t row, double sign) {
        for (int x = 0; x < width; ++x) columns[x] += sign * valueAt(row * width + x);
    };
    for (int y = 0, summedFrom = 0, summedTo = 0; y < height; ++y) {
        const auto [top, bottom] = reach(y, height);
        for (; summedTo < bottom; ++summedTo) addRow(summedTo, 1);
        for (; summedFrom < top; ++summedFrom) addRow(summedFrom, -1);
        for (int x = 0; x < width; ++x) columnsBefore[x + 1] = columnsBefore[x] + columns[x];
        for (int x = 0; x < width; ++x) {
            const auto [left, right] = reach(x, width);
            mean[{x, y}] = (columnsBefore[right] - columnsBefore[left]) / ((right - left) * (bottom - top));
        }
    }
    return mean;
}

// In each window the transmission is fitted as slope x guide + offset.
struct LinearFit {
    Field slope;
    Field offset;
};

template <typename Guide, typename Raw>
LinearFit fitToGuide(int width, int height, Guide&& guide, Raw&& raw) {
    const Field meanGuide = boxMean(width, height, guide);
    const Field meanSquare = boxMean(width, height, [&](size_t i) { return guide(i) * guide(i); });
    LinearFit fit{boxMean(width, height, [&](size_t i) { return guide(i) * raw(i); }), boxMean(width, height, raw)};
    for (size_t i = 0; i < meanGuide.values.size(); ++i) {
        const double mean = meanGuide.values[i];
        const double covariance = fit.slope.values[i] - mean * fit.offset.values[i];
        fit.slope.values[i] = covariance / (meanSquare.values[i] - mean * mean + kRegularisation);
        fit.offset.values[i] -= fit.slope.values[i] * mean;
    }
    return fit;
}

Field refinedTransmission(const Image& image, double atmosphere) {
    const Plane<uint8_t> gray = guideOf(image);
    const Plane<uint8_t> dark = darkChannel(image);
    const auto guide = [&](size_t i) { return gray.values[i] / kFull; };
    const auto raw = [&](size_t i) { return 1 - kHazeRemoved * (dark.values[i] / kFull / atmosphere); };
    const LinearFit fit = fitToGuide(image.width, image.height, guide, raw);
    const Field slope = boxMean(image.width, image.height, [&](size_t i) { return fit.slope.values[i]; });
    Field transmission = boxMean(image.width, image.height, [&](size_t i) { return fit.offset.values[i]; });
    for (size_t i = 0; i < slope.values.size(); ++i) transmission.values[i] += slope.values[i] * guide(i);
    return transmission;
}

}  // namespace

Image DehazeImage(Image image) {
    const double atmosphere = atmosphericLight(image);
    if (atmosphere <= kDarkestAtmosphere) return image;
    const Field transmission = refinedTransmission(image, atmosphere);
    uint8_t* pixel = image.pixels.data();
    for (const double value : transmission.values) {
        const double through = std::max(value, kLeastTransmission);
        for (uint8_t& channel : std::span(pixel, 3)) {
            const double clear = ((channel / kFull - atmosphere) / through + atmosphere) * kFull;
            channel = static_cast<uint8_t>(std::clamp(clear, 0.0, kFull));
        }
        pixel += Image::kBytesPerPixel;
    }
    return image;
}

}  // namespace tervyn
