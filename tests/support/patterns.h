// Pictures for testing filters.
#pragma once

#include "tests/support/picture.h"

namespace tervyn::test {

// Red rises to the right and green downward, while blue cycles quickly: a wide sample of colours.
inline Picture colorSweep(int width, int height) {
    Picture picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.at(x, y) = {static_cast<uint8_t>(x * 255 / (width - 1)),
                                static_cast<uint8_t>(y * 255 / (height - 1)),
                                static_cast<uint8_t>((x + 3 * y) % 6 * 51)};
        }
    }
    return picture;
}

// Black and white squares, white in the top left corner. Any blur or shift shows.
inline Picture checkerboard(int width, int height, int side) {
    Picture picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) picture.at(x, y) = (x / side + y / side) % 2 == 0 ? kWhite : kBlack;
    }
    return picture;
}

// The smallest box around the pixels in which two pictures of one size differ.
inline Box changedBox(const Picture& before, Picture after, int tolerance = 2) {
    for (size_t i = 0; i < after.pixels.size(); ++i) {
        after.pixels[i] = distance(before.pixels.at(i), after.pixels[i]) > tolerance ? kWhite : kBlack;
    }
    return after.boundsOf(kWhite);
}

}  // namespace tervyn::test
