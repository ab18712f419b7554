#include <algorithm>
#include <limits>
#include <map>
#include <optional>

#include "effects/retouch/erasure_level.h"

namespace tervyn::erasure {
namespace {

constexpr int kPatchHalfSize = 2;
constexpr size_t kFewestRimCells = 4;
constexpr int kKnownPixelWeight = 32;
constexpr int kEnoughConfidence = 2;

struct Window {
    GridPoint origin;
    int width;
    int height;

    // How far inside it an offset lies, counted from 1.
    int depthOf(GridPoint offset) const {
        return std::min({offset.x + 1, width - offset.x, offset.y + 1, height - offset.y});
    }
    Window inPixels(int factor) const {
        return {{origin.x * factor, origin.y * factor}, width * factor, height * factor};
    }
};

void blendInto(std::span<uint8_t, kChannels> color, int weight, std::span<const uint8_t, kChannels> source,
               int sourceWeight) {
    for (int c = 0; c < kChannels; ++c) {
        color[c] = static_cast<uint8_t>((color[c] * weight + source[c] * sourceWeight) / (weight + sourceWeight));
    }
}

class PatchCopier {
public:
    PatchCopier(Level& level, Canvas& canvas) : cells_(level.cells), factor_(level.factor), canvas_(canvas) {}

    // Covers the window around a cell with its best match, and gives the number of cells that this filled first.
    size_t copyAt(GridPoint cell) {
        const GridPoint first{std::max(cell.x - kPatchHalfSize, 0), std::max(cell.y - kPatchHalfSize, 0)};
        const Window target{first, std::min(cell.x + kPatchHalfSize + 1, cells_.width) - first.x,
                            std::min(cell.y + kPatchHalfSize + 1, cells_.height) - first.y};
        const auto source = bestMatch(target);
        if (!source) return 0;
        copyPixels(target.inPixels(factor_), {source->x * factor_, source->y * factor_});
        return copyCells(target, *source);
    }

private:
    // The origins of all windows of this size that hold no hole. Holes stay marked when filled, so these never change.
    const std::vector<GridPoint>& candidates(const Window& window) {
        const auto [entry, isNew] = candidates_.try_emplace({window.width, window.height});
        if (!isNew) return entry->second;
        forEachPoint(cells_.width - window.width, cells_.height - window.height,
                     [&, &origins = entry->second](GridPoint origin) {
                         bool known = true;
                         forEachPoint(window.width, window.height,
                                      [&](GridPoint p) { known &= !cells_[origin + p].marks.hole; });
                         if (known) origins.push_back(origin);
                     });
        return entry->second;
    }

    // The mean squared difference; it stops counting at `limit`.
    int score(const Window& target, GridPoint source, int limit) const {
        const int area = target.width * target.height;
        int sum = 0;
        for (int y = 0; y < target.height && sum / area < limit; ++y) {
            const Cell* a = &cells_[target.origin + GridPoint{0, y}];
            const Cell* b = &cells_[source + GridPoint{0, y}];
            for (int x = 0; x < target.width; ++x) {
                for (int c = 0; c < kChannels; ++c)
                    sum += (a[x].color[c] - b[x].color[c]) * (a[x].color[c] - b[x].color[c]);
            }
        }
        return sum / area;
    }

    std::optional<GridPoint> bestMatch(const Window& target) {
        std::optional<GridPoint> best;
        int lowest = std::numeric_limits<int>::max();
        for (const GridPoint origin : candidates(target)) {
            if (const int value = score(target, origin, lowest); value < lowest) {
                lowest = value;
                best = origin;
            }
        }
        return best;
    }

    size_t copyCells(const Window& target, GridPoint source) {
        size_t newlyFilled = 0;
        forEachPoint(target.width, target.height, [&](GridPoint offset) {
            Cell& cell = cells_[target.origin + offset];
            if (!cell.marks.hole) return;
            const int depth = target.depthOf(offset);
            blendInto(cell.color, cell.marks.count, cells_[source + offset].color, depth);
            newlyFilled += !cell.marks.filled;
            cell.marks.filled = true;
            cell.marks.count = std::max<int>(cell.marks.count, depth);
        });
        return newlyFilled;
    }

    void copyPixels(const Window& target, GridPoint source) {
        forEachPoint(target.width, target.height, [&](GridPoint offset) {
            const GridPoint pixel = target.origin + offset;
            if (!canvas_.marks.contains(pixel)) return;
            Marks& marks = canvas_.marks[pixel];
            const int depth = std::min(target.depthOf(offset), kLargestCount);
            if (marks.hole) {
                blendInto(canvas_.color(pixel), marks.count, canvas_.color(source + offset), depth);
                marks.count = std::max<int>(marks.count, depth);
            } else {
                blendInto(canvas_.color(pixel), kKnownPixelWeight, canvas_.color(source + offset), depth / factor_);
            }
        });
    }

    Plane<Cell>& cells_;
    int factor_;
    Canvas& canvas_;
    std::map<std::pair<int, int>, std::vector<GridPoint>> candidates_;
};

// Each round fills half of what is left, at random places. A round that gets nowhere ends the fill.
void fillRemainingCells(Level& level, PatchCopier& copier, Random& random) {
    constexpr size_t kTriesPerCell = 16;
    const auto isFilled = [&](GridPoint cell) { return level.cells[cell].marks.filled != 0; };
    std::vector<GridPoint> open = level.holes;
    do {
        size_t filled = 0;
        for (size_t tries = kTriesPerCell * open.size(); tries > 0 && 2 * filled < open.size(); --tries) {
            if (const GridPoint cell = random.pick(open); !isFilled(cell)) filled += copier.copyAt(cell);
        }
    } while (std::erase_if(open, isFilled) > 0);
}

}  // namespace

void fillWithPatches(Level& level, Canvas& canvas, Random& random) {
    if (level.rim.size() < kFewestRimCells) return;
    PatchCopier copier(level, canvas);
    size_t filled = 0;
    for (size_t left = level.rim.size() / kFewestRimCells; left > 0; --left)
        filled += copier.copyAt(random.pick(level.rim));
    if (filled == 0) return;
    for (const GridPoint cell : level.rim) copier.copyAt(cell);
    fillRemainingCells(level, copier, random);
    forEachPoint(canvas.marks.width, canvas.marks.height, [&](GridPoint pixel) {
        const Marks marks = canvas.marks[pixel];
        if (marks.hole && marks.count < kEnoughConfidence)
            copier.copyAt({pixel.x / level.factor, pixel.y / level.factor});
    });
}

}  // namespace tervyn::erasure
