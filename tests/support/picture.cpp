/*
 * Implements the in-memory pictures that tests draw, save, load and compare. Pixels are held as
 * red-green-blue-alpha, and conversion to or from the blue-first order of the image code happens
 * at the edges, when bytes enter or leave. The matchers, counts and bounds rest on one colour
 * distance, so a tolerance means the same in each: the largest difference allowed in a single
 * channel.
 */
#include "tests/support/picture.h"

#include <algorithm>
#include <cstring>

#include "platform/image_file.h"

namespace tervyn::test {
namespace {

MATCHER_P2(IsNearColor, expected, tolerance,
           "is within " + std::to_string(tolerance) + " of " + testing::PrintToString(expected)) {
    return distance(arg, expected) <= tolerance;
}

testing::Matcher<const Picture&> HasColorAt(const char* place, double x, double y, Rgba color, int tolerance) {
    // `place` names the sampled spot in a failure message. The lambda copies `x` and `y` because
    // the matcher outlives this call.
    return testing::ResultOf(
        place, [x, y](const Picture& picture) { return picture.atFraction(x, y); }, IsColor(color, tolerance));
}

}  // namespace

std::ostream& operator<<(std::ostream& out, Rgba color) {
    // The unary plus promotes each channel to int; a `uint8_t` would print as a character.
    return out << '(' << +color.r << ", " << +color.g << ", " << +color.b << ", " << +color.a << ')';
}

std::ostream& operator<<(std::ostream& out, Box box) {
    return out << '[' << box.left << ", " << box.top << " to " << box.right << ", " << box.bottom << ']';
}

// GoogleTest prints with this when a matcher fails, so the message gives the size and not a dump
// of the pixels.
std::ostream& operator<<(std::ostream& out, const Picture& picture) {
    return out << "a picture of " << picture.width << " x " << picture.height;
}

int distance(Rgba a, Rgba b) {
    // The channels promote to int before the subtraction, so it can go negative: (255, 0, 0) and
    // (250, 0, 3) are 5 apart.
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

int distance(const Picture& a, const Picture& b) {
    // 255 is the largest distance there is, so pictures of different sizes fail a check with a
    // smaller tolerance.
    if (a.width != b.width || a.height != b.height) return 255;
    int largest = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) largest = std::max(largest, distance(a.pixels[i], b.pixels[i]));
    return largest;
}

testing::Matcher<Rgba> IsColor(Rgba expected, int tolerance) {
    return IsNearColor(expected, tolerance);
}

testing::Matcher<const Picture&> HasQuadrants(Rgba topLeft, Rgba topRight, Rgba bottomLeft, Rgba bottomRight,
                                              int tolerance) {
    return testing::AllOf(HasColorAt("top left", 0.25, 0.25, topLeft, tolerance),
                          HasColorAt("top right", 0.75, 0.25, topRight, tolerance),
                          HasColorAt("bottom left", 0.25, 0.75, bottomLeft, tolerance),
                          HasColorAt("bottom right", 0.75, 0.75, bottomRight, tolerance));
}

Picture::Picture(int width, int height, Rgba color)
    : width(width), height(height), pixels(static_cast<size_t>(width) * height, color) {}

// The red that fills the whole picture survives only in the top left. With an odd size the right
// and bottom parts get the extra pixel: a width of 5 splits into 2 and 3.
Picture Picture::quadrants(int width, int height) {
    const int x = width / 2;
    const int y = height / 2;
    return Picture(width, height, kRed)
        .fill({x, 0, width, y}, kGreen)
        .fill({0, y, x, height}, kBlue)
        .fill({x, y, width, height}, kYellow);
}

Picture Picture::fromRgba(const void* bytes, int width, int height) {
    Picture picture(width, height);
    // Expects rows without padding, four bytes to a pixel, and reads width x height x 4 bytes.
    std::copy_n(static_cast<const Rgba*>(bytes), picture.pixels.size(), picture.pixels.begin());
    return picture;
}

Picture Picture::fromBgra(const void* bytes, int width, int height) {
    Picture picture = fromRgba(bytes, width, height);
    for (Rgba& pixel : picture.pixels) std::swap(pixel.r, pixel.b);
    return picture;
}

Picture Picture::load(const std::string& path) {
    const auto image = readImageFile(path);
    if (!image) throw std::runtime_error("cannot load " + path);
    return fromBgra(image->pixels.data(), image->width, image->height);
}

Rgba Picture::atFraction(double x, double y) const {
    // The fraction 1 would land one past the edge: at a width of 128 it gives 128, which is held
    // to 127.
    return at(std::min(static_cast<int>(x * width), width - 1), std::min(static_cast<int>(y * height), height - 1));
}

// The box must lie inside the picture. `at` checks the overall index, not the column, so an x past
// the width would reach into the next row.
Picture& Picture::fill(Box box, Rgba color) {
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) at(x, y) = color;
    }
    return *this;
}

int Picture::count(Rgba color, int tolerance) const {
    return static_cast<int>(
        std::ranges::count_if(pixels, [&](Rgba pixel) { return distance(pixel, color) <= tolerance; }));
}

Box Picture::boundsWhere(const std::function<bool(Rgba)>& test) const {
    // Starts inside out, so that the first hit sets all four sides. Rows come in rising order, so
    // the bottom needs no maximum. Hits at (3, 1) and (5, 2) give 3, 1 to 6, 3; without a hit the
    // box stays inside out and becomes the zero box.
    Box box{width, height, 0, 0};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!test(at(x, y))) continue;
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), y + 1};
        }
    }
    return box.empty() ? Box{} : box;
}

Box Picture::boundsOf(Rgba color, int tolerance) const {
    return boundsWhere([&](Rgba pixel) { return distance(pixel, color) <= tolerance; });
}

std::vector<uint8_t> Picture::bgra() const {
    std::vector<uint8_t> bytes;
    bytes.reserve(pixels.size() * sizeof(Rgba));
    for (const Rgba pixel : pixels) {
        for (const uint8_t channel : {pixel.b, pixel.g, pixel.r, pixel.a}) bytes.push_back(channel);
    }
    return bytes;
}

std::string Picture::save(const std::string& path) const {
    // A failed save marks the test as failed but does not stop it, and the path is returned all
    // the same.
    EXPECT_TRUE(GDIPlusSaveImageToFile(width, height, bgra().data(), path)) << path;
    return path;
}

}  // namespace tervyn::test
