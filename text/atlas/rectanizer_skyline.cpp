/*
 * Keeps the skyline as segments from left to right that together span the whole width, each with
 * the `y` up to which its columns are taken. addRect asks restingLevel about each segment, picks
 * the best and has raise put the new roof in. Gaps that end up under a roof are not offered again
 * before a reset.
 */
#include "text/atlas/rectanizer_skyline.h"

#include <algorithm>
#include <utility>

namespace tervyn::skgpu {

RectanizerSkyline::RectanizerSkyline(int width, int height) : width_(width), height_(height) {
    reset();
}

void RectanizerSkyline::reset() {
    skyline_.assign(1, {0, 0, width_});
    areaUsed_ = 0;
}

std::optional<RectanizerSkyline::Position> RectanizerSkyline::addRect(int width, int height) {
    if (width < 1 || height < 1 || width > width_ || height > height_) {
        return std::nullopt;
    }
    std::optional<size_t> best;
    int bestLevel = 0;
    for (size_t i = 0; i < skyline_.size(); ++i) {
        const std::optional<int> level = restingLevel(i, width, height);
        // The lowest level wins, then the narrowest segment, which saves wide stretches for wide
        // rectangles.
        if (level && (!best || std::pair(*level, skyline_[i].width) < std::pair(bestLevel, skyline_[*best].width))) {
            best = i;
            bestLevel = *level;
        }
    }
    if (!best) {
        return std::nullopt;
    }
    const Position position{skyline_[*best].x, bestLevel};
    raise(*best, {position.x, position.y + height, width});
    areaUsed_ += width * height;
    return position;
}

float RectanizerSkyline::percentFull() const {
    return static_cast<float>(areaUsed_) / static_cast<float>(width_ * height_);
}

// A rectangle that starts at segment `first` rests on the highest segment beneath it. Over {0, 10,
// 20} and {20, 4, 30}, one 25 wide rests at 10 from the first segment and at 4 from the second.
std::optional<int> RectanizerSkyline::restingLevel(size_t first, int width, int height) const {
    const int right = skyline_[first].x + width;
    int level = 0;
    for (size_t i = first; i < skyline_.size() && skyline_[i].x < right; ++i) {
        level = std::max(level, skyline_[i].y);
    }
    return right <= width_ && level + height <= height_ ? std::optional(level) : std::nullopt;
}

// Rebuilds the skyline with `roof` in it, joining neighbours of equal height. On {0, 10, 20} and
// {20, 4, 30}, the roof {20, 10, 10} gives {0, 10, 30} and {30, 4, 20}.
void RectanizerSkyline::raise(size_t first, const Segment& roof) {
    std::vector<Segment> raised(skyline_.begin(), skyline_.begin() + static_cast<ptrdiff_t>(first));
    const auto append = [&](const Segment& segment) {
        if (!raised.empty() && raised.back().y == segment.y) {
            raised.back().width += segment.width;
        } else if (segment.width > 0) {
            raised.push_back(segment);
        }
    };
    append(roof);
    for (size_t i = first; i < skyline_.size(); ++i) {
        // A segment wholly under the roof gets width 0 here and so adds nothing.
        const int start = std::max(skyline_[i].x, roof.x + roof.width);
        append({start, skyline_[i].y, std::max(0, skyline_[i].x + skyline_[i].width - start)});
    }
    skyline_ = std::move(raised);
}

}  // namespace tervyn::skgpu
