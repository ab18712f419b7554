/*
 * Works out which cell of the sheet the next dab shows. Each dimension yields an index, read from
 * the painting sample or from indices_, and the indices times their strides add up to the cell
 * number. After a dab chooseCell() runs before advanceIndices(), so a newly moved or rolled index
 * counts only in the following choice. After resetSelection() the next choice starts from fresh
 * indices.
 */
#include "doodle/brush/brushes_pipe.h"

#include "doodle/brush/brush_math.h"

namespace tervyn {
namespace {

constexpr float kFirstCellDirection = 3 * brush_math::kPi / 4;
constexpr double kFullLogSpeed = 3;

// The index that a sample selects, or `stored` for the selections that do not look at the sample.
int32_t selectedIndex(const PipeDimension& dimension, const PaintingInfo& info, int32_t stored) {
    using brush_math::truncate;
    const double rank = dimension.rank;
    const auto fromTilt = [&](float tilt) { return truncate(std::round(tilt * rank / 2) + dimension.rank / 2); };
    switch (dimension.selection) {
        case CellSelection::Angular: {
            // With rank 4, a drawing angle of 0 becomes 3/8 of a turn, which scales to 1.5 and
            // selects index 1.
            const float angle = brush_math::normalizeAngle(info.drawingAngle() + kFirstCellDirection);
            return truncate(angle / brush_math::kTwoPi * rank);
        }
        case CellSelection::Velocity: {
            // The logarithm spreads out the slow speeds; from about 19.1 upwards the result stays
            // at 1.
            const double speed = std::min<double>(std::log1p(info.speed), kFullLogSpeed) / kFullLogSpeed;
            return truncate(std::round(speed * (rank - 0.5)));
        }
        case CellSelection::Pressure: return truncate((rank - 1) * info.pressure + 0.5);
        case CellSelection::XTilt: return fromTilt(info.xTilt);
        case CellSelection::YTilt: return fromTilt(info.yTilt);
        default: return stored;
    }
}

}  // namespace

void KisImageBrushesPipe::layOutCells(int32_t count, int32_t columns, Size cell) {
    cells_.clear();
    // currentCell() does not check its index, so an old one must not outlive the old cells.
    currentIndex_ = 0;
    for (int32_t i = 0; i < count; ++i) {
        const auto [row, column] = std::div(i, columns);
        cells_.emplace_back(Rect{static_cast<float>(column) * cell.width, static_cast<float>(row) * cell.height,
                                 cell.width, cell.height});
    }
}

int32_t KisImageBrushesPipe::chooseCell(const PaintingInfo& info) {
    if (!std::exchange(initialized_, true)) {
        indices_.fill(0);
        advanceIndices(info, 0);
    }
    // Unsigned, so a large sum wraps instead of overflowing, and the modulo below brings it into
    // the cells. Indices 1 and 2 with strides 4 and 1 give cell 6.
    uint32_t sum = 0;
    for (int32_t i = 0; i < parameters_.dimensionCount; ++i) {
        const PipeDimension& dimension = parameters_.dimensions[i];
        sum += static_cast<uint32_t>(selectedIndex(dimension, info, indices_[i])) *
               static_cast<uint32_t>(dimension.stride);
    }
    currentIndex_ = static_cast<int32_t>(cells_.empty() ? sum : sum % cells_.size());
    return currentIndex_;
}

void KisImageBrushesPipe::advanceIndices(const PaintingInfo& info, int32_t sequenceNumber) {
    for (int32_t i = 0; i < parameters_.dimensionCount; ++i) {
        const PipeDimension& dimension = parameters_.dimensions[i];
        // Rank 0 would divide by zero below and leave the random roll an empty range.
        if (dimension.rank <= 0) continue;
        if (dimension.selection == CellSelection::Incremental) {
            // With rank 3, sequence number 7 gives 1, and a negative one moves index 2 back to 0.
            indices_[i] = (sequenceNumber < 0 ? indices_[i] + 1 : sequenceNumber) % dimension.rank;
        } else if (dimension.selection == CellSelection::Random) {
            indices_[i] = info.randomSource()->generateInRange(0, dimension.rank - 1);
        }
    }
}

}  // namespace tervyn
