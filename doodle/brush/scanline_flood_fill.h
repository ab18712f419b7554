#pragma once

#include <optional>
#include <span>
#include <unordered_map>

#include "doodle/brush/fill_span_map.h"
#include "doodle/brush/paint_device.h"
#include "render/base/value.h"

namespace tervyn {

// Tells how strongly a pixel belongs to the area of a reference colour.
class FillMatcher {
public:
    FillMatcher(const KisColorSpace& space, Color4B reference, int32_t threshold)
        : space_(space), reference_{reference.r, reference.g, reference.b, reference.a}, threshold_(threshold) {}

    // 255 for the reference colour, falling to 0 at the threshold.
    uint8_t opacity(const uint8_t* pixel);

private:
    uint8_t distance(const uint8_t* pixel) const;

    const KisColorSpace& space_;
    std::array<uint8_t, 4> reference_;
    int32_t threshold_;
    std::unordered_map<uint32_t, uint8_t> opacities_;  // by pixel value
};

// Finds the pixels that are joined to a seed through their four neighbours and close to it in colour. It walks
// spans row by row, turning round whenever one vertical direction is exhausted. An object serves one fill.
class ScanlineFloodFill {
public:
    // `threshold` is a colour distance from 0 to 255. The seed is moved onto the device.
    ScanlineFloodFill(KisPaintDevice& device, Vec2 seed, int32_t threshold);

    // Writes the area's opacities into a cleared selection of the device's size. Gives up, with false and a selection
    // of no use, when the area reaches one of the probe points.
    bool fill(KisPixelSelection& selection, std::span<const Value::Int2> probePoints);

private:
    void drain();
    void reverseDirection();
    void scanRow(FillSpan span);
    int32_t extendRun(int32_t column, int32_t row, int32_t step);
    bool fillPixel(int32_t column, int32_t row);

    int32_t width_;
    int32_t height_;
    Value::Int2 seed_;
    FillMatcher matcher_;
    KisRandomAccessor2 source_;
    std::optional<KisRandomAccessor2> target_;
    std::span<const Value::Int2> probePoints_;
    std::vector<FillSpan> forward_;
    FillSpanMap backward_;
    int32_t rowIncrement_ = 1;
    bool aborted_ = false;
};

}  // namespace tervyn
