/*
 * Loads a brush picture and, when a cell grid was set, divides it into stamps. The grid is read
 * during loading, so setCellGrid has to come before loadFile.
 */
#include "doodle/brush/png_brush.h"

namespace tervyn {

void KisPngBrush::setCellGrid(const PipeParameters& parameters) {
    const bool isGrid = parameters.cellCount > 0 && parameters.cellWidth > 0 && parameters.cellHeight > 0;
    // A grid lacking any measure is stored with a count of 0, which keeps loadFile from dividing
    // by a zero width or height.
    pipe_.setParameters(isGrid ? parameters : PipeParameters{});
}

bool KisPngBrush::loadFile(CoreResourceInterface& resources) {
    AutoPtr<CoreImage> image = resources.loadOrPutResource(fileName());
    if (!image) return false;

    const PipeParameters& grid = pipe_.parameters();
    const int32_t columns = grid.cellCount > 0 ? image->width() / grid.cellWidth : 0;
    const int32_t rows = grid.cellCount > 0 ? image->height() / grid.cellHeight : 0;
    // A picture of 100 by 64 with cells of 32 by 32 holds 3 columns and 2 rows, hence at most 6
    // cells.
    const int32_t count = std::min({grid.cellCount, columns * rows, KisImageBrushesPipe::kMaxCells});
    std::optional<Size> cell;
    if (count > 0) {
        cell = Size{static_cast<float>(grid.cellWidth), static_cast<float>(grid.cellHeight)};
        pipe_.layOutCells(count, columns, *cell);
        setSpacing(pipe_.cells().back().spacing());
    }
    adoptImage(std::move(image), cell);
    return true;
}

}  // namespace tervyn
