#pragma once

#include <cstddef>
#include <vector>

namespace tervyn {

struct GridPoint {
    int x = 0;
    int y = 0;

    bool operator==(const GridPoint&) const = default;
    GridPoint operator+(GridPoint other) const { return {x + other.x, y + other.y}; }
    GridPoint operator-(GridPoint other) const { return {x - other.x, y - other.y}; }
};

// One value for each pixel or cell of a picture, row by row.
template <typename Value>
struct Plane {
    int width = 0;
    int height = 0;
    std::vector<Value> values;

    Plane() = default;
    Plane(int columns, int rows, Value value = {})
        : width(columns), height(rows), values(static_cast<size_t>(columns) * rows, value) {}

    bool contains(GridPoint p) const { return p.x >= 0 && p.y >= 0 && p.x < width && p.y < height; }
    Value& operator[](GridPoint p) { return values[static_cast<size_t>(p.y) * width + p.x]; }
    const Value& operator[](GridPoint p) const { return values[static_cast<size_t>(p.y) * width + p.x]; }
};

// Visits the points of a grid in row order.
template <typename Visit>
void forEachPoint(int width, int height, Visit&& visit) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) visit(GridPoint{x, y});
    }
}

}  // namespace tervyn
