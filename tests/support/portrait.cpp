#include "tests/support/portrait.h"

#include <algorithm>
#include <cmath>

namespace tervyn::test {
namespace {

// Blends in an ellipse whose edge is `softness` pixels wide.
void paintEllipse(Picture& picture, double x, double y, double radiusX, double radiusY, Rgba color,
                  double softness = 2) {
    for (int row = 0; row < picture.height; ++row) {
        for (int column = 0; column < picture.width; ++column) {
            const double inside =
                (1 - std::hypot((column - x) / radiusX, (row - y) / radiusY)) * std::min(radiusX, radiusY);
            const double cover = std::clamp(inside / softness + 0.5, 0.0, 1.0);
            Rgba& pixel = picture.at(column, row);
            const auto mix = [&](uint8_t from, uint8_t to) { return static_cast<uint8_t>(std::lerp(from, to, cover)); };
            pixel = {mix(pixel.r, color.r), mix(pixel.g, color.g), mix(pixel.b, color.b)};
        }
    }
}

// A face 120 pixels wide, centred on (x, 170).
void paintFace(Picture& picture, double x) {
    constexpr Rgba kShade{180, 130, 105};
    paintEllipse(picture, x, 150, 68, 85, kDark);
    paintEllipse(picture, x, 170, 60, 80, kSkin);
    paintEllipse(picture, x, 100, 58, 26, kDark);  // without a fringe it passes for a face upside down, too
    for (const double side : {-1, 1}) {
        paintEllipse(picture, x + side * 25, 149, 19, 11, kShade, 9);
        paintEllipse(picture, x + side * 26, 135, 17, 3.5, kDark);
        paintEllipse(picture, x + side * 25, 151, 12, 5.5, kWhite);
        paintEllipse(picture, x + side * 25, 151, 5.5, 5.5, kDark);
        paintEllipse(picture, x + side * 11, 174, 3, 14, kShade, 7);
        paintEllipse(picture, x + side * 7, 187, 5, 3, kDark, 3);
    }
    paintEllipse(picture, x, 211, 22, 8, {170, 80, 80});
    paintEllipse(picture, x, 210, 21, 1.5, kDark);
}

}  // namespace

// The stripes make a move of the background visible.
Picture portrait(std::initializer_list<double> faces) {
    Picture picture(kPortraitWidth, kPortraitHeight, {120, 150, 170});
    for (int x = 0; x < kPortraitWidth; x += 16) picture.fill({x, 0, x + 8, kPortraitHeight}, {110, 140, 160});
    for (const double x : faces) paintFace(picture, x);
    return picture;
}

}  // namespace tervyn::test
