/*
 * Fills a connected area by scanning spans from a stack, `forward_`, in one vertical direction
 * until it is empty, then turning round. Where a run grows past the span that led to it, the
 * overhang goes to `backward_` and is visited after the next turn. The selection being written
 * doubles as the record of visited pixels. Reaching a probe point sets `aborted_`, which ends the
 * loops in drain and fill.
 */
#include "doodle/brush/scanline_flood_fill.h"

#include <cstring>

#include "doodle/brush/brush_math.h"

namespace tervyn {
namespace {

constexpr int32_t kExactThreshold = 1;

Value::Int2 seedPixel(const KisPaintDevice& device, Vec2 seed) {
    const auto width = static_cast<float>(device.width());
    const auto height = static_cast<float>(device.height());
    // A bottom-up device counts rows from the other edge: at height 100 a seed at y 30 becomes row
    // 70.
    const float y = device.isBottomUp() ? height - seed.y : seed.y;
    return {static_cast<int32_t>(brush_math::limit(seed.x, 0, width - 1)),
            static_cast<int32_t>(brush_math::limit(y, 0, height - 1))};
}

}  // namespace

uint8_t FillMatcher::distance(const uint8_t* pixel) const {
    // At threshold 1 only distance 0 leaves a margin, so comparing bytes is enough and spares the
    // colour space's calculation.
    if (threshold_ != kExactThreshold) return space_.colorDistanceWithAlpha(reference_.data(), pixel);
    return std::equal(reference_.begin(), reference_.end(), pixel) ? 0 : UINT8_MAX;
}

uint8_t FillMatcher::opacity(const uint8_t* pixel) {
    uint32_t key = 0;
    // Reads four bytes, which holds because the constructor gives any other pixel size a width of
    // 0 and fill then stops at once.
    std::memcpy(&key, pixel, sizeof key);
    // Zero goes in first, so pixels that do not match are remembered too.
    const auto [entry, isNew] = opacities_.try_emplace(key, 0);
    if (isNew) {
        const int32_t margin = threshold_ - distance(pixel);
        // Threshold 20 and distance 5 leave a margin of 15, an opacity of 0.75 before conversion
        // to a byte. A threshold of 0 never leaves a margin, so nothing is filled.
        if (margin > 0) entry->second = brush_math::toByte(static_cast<float>(margin) / static_cast<float>(threshold_));
    }
    return entry->second;
}

// Members are initialised in the order of their declaration, and `seed_` must stay before
// `matcher_`, which takes its reference colour from the seed pixel.
ScanlineFloodFill::ScanlineFloodFill(KisPaintDevice& device, Vec2 seed, int32_t threshold)
    : width_(device.isEmpty() || device.colorSpace().bytesPerPixel() != sizeof(uint32_t) ? 0 : device.width()),
      height_(device.height()),
      seed_(seedPixel(device, seed)),
      matcher_(device.colorSpace(), device.pixelAt({static_cast<float>(seed_[0]), static_cast<float>(seed_[1])}),
               threshold),
      source_(device.openAccessor()) {}

bool ScanlineFloodFill::fill(KisPixelSelection& selection, std::span<const Value::Int2> probePoints) {
    if (width_ == 0) return true;
    target_ = selection.openAccessor();
    probePoints_ = probePoints;

    const auto [column, row] = seed_;
    forward_.push_back({column, column, row});
    drain();
    reverseDirection();
    // The first walk went towards higher rows and noted only the overhangs beside the seed, so the
    // seed's own column is still to be followed the other way.
    forward_.push_back({column, column, row - 1});
    while (!forward_.empty() && !aborted_) {
        drain();
        reverseDirection();
    }
    return !aborted_;
}

void ScanlineFloodFill::drain() {
    while (!forward_.empty() && !aborted_) {
        const FillSpan span = forward_.back();
        forward_.pop_back();
        // Rows beyond the edges are dropped here, so spans can be queued without a check.
        if (span.row >= 0 && span.row < height_) scanRow(span);
    }
}

void ScanlineFloodFill::reverseDirection() {
    rowIncrement_ = -rowIncrement_;
    forward_ = backward_.takeSpans();
    // Overhangs are stored with the row they were filled in; the next row to scan is one step
    // further in the new direction.
    for (FillSpan& span : forward_) span.row += rowIncrement_;
}

void ScanlineFloodFill::scanRow(FillSpan span) {
    backward_.cutSpan(span);
    for (int32_t column = span.start; column <= span.end; ++column) {
        if (!fillPixel(column, span.row)) continue;
        FillSpan run{column, column, span.row + rowIncrement_};
        while (run.end < span.end && fillPixel(run.end + 1, span.row)) ++run.end;
        // The pixel after the run was refused or lies past the span, so the loop's increment may
        // step over it.
        column = run.end + 1;
        // Only a run that touches an end of the span can go on beyond it; elsewhere a refused
        // pixel bounds it.
        if (run.start == span.start) run.start = extendRun(run.start, span.row, -1);
        if (run.end == span.end) run.end = extendRun(run.end, span.row, 1);
        forward_.push_back(run);
    }
}

// Fills on from `column` for as far as the area goes and gives the last column filled. What lies beside these pixels
// in the row that the walk came from is still unseen.
int32_t ScanlineFloodFill::extendRun(int32_t column, int32_t row, int32_t step) {
    int32_t last = column;
    while (last + step >= 0 && last + step < width_ && fillPixel(last + step, row)) last += step;
    backward_.addSpan(step > 0 ? FillSpan{column + 1, last, row} : FillSpan{last, column - 1, row});
    return last;
}

// No pixel is filled twice, which is what ends the walk around islands.
bool ScanlineFloodFill::fillPixel(int32_t column, int32_t row) {
    target_->moveTo(column, row);
    // Any opacity other than 0 marks a visited pixel, hence the need for a cleared selection.
    if (*target_->pixel() != 0) return false;
    source_.moveTo(column, row);
    const uint8_t opacity = matcher_.opacity(source_.pixel());
    if (opacity == 0) return false;
    *target_->pixel() = opacity;
    aborted_ |= std::ranges::find(probePoints_, Value::Int2{column, row}) != probePoints_.end();
    return true;
}

}  // namespace tervyn
