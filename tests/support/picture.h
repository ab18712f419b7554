// Pictures to feed to the library, and assertions on those it gives back.
#pragma once

#include <gmock/gmock.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace tervyn::test {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};
std::ostream& operator<<(std::ostream& out, Rgba color);

inline constexpr Rgba kBlack{0, 0, 0};
inline constexpr Rgba kWhite{255, 255, 255};
inline constexpr Rgba kGrey{128, 128, 128};
inline constexpr Rgba kRed{255, 0, 0};
inline constexpr Rgba kGreen{0, 255, 0};
inline constexpr Rgba kBlue{0, 0, 255};
inline constexpr Rgba kYellow{255, 255, 0};
inline constexpr Rgba kClear{0, 0, 0, 0};

// The largest difference in any of the four channels.
int distance(Rgba a, Rgba b);

// EXPECT_THAT(picture.at(3, 4), IsColor(kRed));
testing::Matcher<Rgba> IsColor(Rgba expected, int tolerance = 2);

// A rectangle of pixels; right and bottom lie outside it.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return width() <= 0 || height() <= 0; }
    bool operator==(const Box&) const = default;
};
std::ostream& operator<<(std::ostream& out, Box box);

// Red-green-blue-alpha pixels, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;

    Picture() = default;
    Picture(int width, int height, Rgba color = kClear);

    // Red and green above, blue and yellow below: any flip, turn or swap of channels shows.
    static Picture quadrants(int width, int height);
    static Picture fromRgba(const void* bytes, int width, int height);
    static Picture fromBgra(const void* bytes, int width, int height);
    static Picture load(const std::string& path);

    Rgba& at(int x, int y) { return pixels.at(static_cast<size_t>(y) * width + x); }
    Rgba at(int x, int y) const { return pixels.at(static_cast<size_t>(y) * width + x); }
    // The pixel at fractions of the width and the height.
    Rgba atFraction(double x, double y) const;
    Picture& fill(Box box, Rgba color);

    int count(Rgba color, int tolerance = 2) const;
    // The smallest box around the pixels that pass the test; empty without any.
    Box boundsWhere(const std::function<bool(Rgba)>& test) const;
    Box boundsOf(Rgba color, int tolerance = 2) const;

    std::vector<uint8_t> bgra() const;
    // Saves in the format of the extension and gives the path back.
    std::string save(const std::string& path) const;
};
std::ostream& operator<<(std::ostream& out, const Picture& picture);

// The largest distance between the pixels of two pictures; 255 when their sizes differ.
int distance(const Picture& a, const Picture& b);

// Looks at the middle of each quarter of a picture.
testing::Matcher<const Picture&> HasQuadrants(Rgba topLeft = kRed, Rgba topRight = kGreen, Rgba bottomLeft = kBlue,
                                              Rgba bottomRight = kYellow, int tolerance = 2);

}  // namespace tervyn::test
