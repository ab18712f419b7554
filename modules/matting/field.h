#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace tervyn::matting {

// A value for each of the evenly spread pixels that the models are learnt from.
struct Field {
    int width;
    int height;
    std::vector<float> values = std::vector<float>(static_cast<size_t>(width) * height);

    // A place outside stands for the nearest one inside.
    int indexOf(int x, int y) const { return std::clamp(y, 0, height - 1) * width + std::clamp(x, 0, width - 1); }
    float at(int x, int y) const { return values[indexOf(x, y)]; }

    float sample(float x, float y) const {
        const int left = static_cast<int>(std::floor(x));
        const int top = static_cast<int>(std::floor(y));
        const auto across = [&](int row) { return std::lerp(at(left, row), at(left + 1, row), x - left); };
        return std::lerp(across(top), across(top + 1), y - top);
    }

    template <typename Value>
    Field mapped(Value&& valueAt) const {
        Field field{width, height};
        for (int i = 0; i < width * height; ++i) field.values[i] = valueAt(i % width, i / width);
        return field;
    }

    // Each value becomes the largest, or the smallest, within a square around it.
    Field grown(int radius) const { return spread(radius, std::ranges::max); }
    Field shrunk(int radius) const { return spread(radius, std::ranges::min); }

    Field blurred() const {
        const Field rows = mapped([&](int x, int y) { return (at(x - 1, y) + at(x, y) + at(x + 1, y)) / 3; });
        return mapped([&](int x, int y) { return (rows.at(x, y - 1) + rows.at(x, y) + rows.at(x, y + 1)) / 3; });
    }

private:
    template <typename Choose>
    Field spread(int radius, const Choose& choose) const {
        const auto along = [&](const Field& field, int stepX, int stepY) {
            return mapped([&](int x, int y) {
                float value = field.at(x, y);
                for (int i = -radius; i <= radius; ++i) value = choose(value, field.at(x + i * stepX, y + i * stepY));
                return value;
            });
        };
        return along(along(*this, 1, 0), 0, 1);
    }
};

}  // namespace tervyn::matting
