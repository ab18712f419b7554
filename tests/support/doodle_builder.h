// A doodle block with its operations and points, kept alive as a host has to.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "tervyn.h"
#include "tests/support/picture.h"

namespace tervyn::test {

// In pixels of the size that the builder was given.
struct Spot {
    float x;
    float y;
};

class DoodleBuilder {
public:
    DoodleBuilder(int width, int height) : width_(static_cast<float>(width)), height_(static_cast<float>(height)) {}
    DoodleBuilder(const DoodleBuilder&) = delete;
    DoodleBuilder& operator=(const DoodleBuilder&) = delete;

    // A freehand operation without points that is in neither list. `thickness` is in pixels.
    DoodleOperation& make(Rgba color, float thickness = 10, const std::string& preset = {});
    void addPoint(DoodleOperation& operation, Spot spot, int32_t state);
    // Down at the first spot, a move to each further one and up at the last.
    DoodleOperation& trace(DoodleOperation& operation, const std::vector<Spot>& spots);
    DoodleOperation& append(DoodleOperation& operation);

    // These append to the batch list.
    DoodleOperation& stroke(Rgba color, const std::vector<Spot>& spots, float thickness = 10,
                            const std::string& preset = {});
    DoodleOperation& floodFill(Rgba color, Spot seed);
    // An image fill, or a texture fill when the path is empty. `clip` is in fractions.
    DoodleOperation& pictureFill(const std::string& path, Box region, QZRect clip = {});

    DoodleParam block{nullptr, nullptr, 0, 0, 1, 1, 0, 1, 1};

private:
    float width_;
    float height_;
    std::deque<DoodleOperation> operations_;
    std::deque<DoodlePoint> points_;
};

// The preset file of one of the example brushes.
std::string examplePreset(const std::string& name);

}  // namespace tervyn::test
