/*
 * Loads a brush made of several images and packs them into one sheet. The file has two lines of
 * text, the second with the image count and the pipe's parameters, followed by that many GBR
 * blocks. The blocks are parsed first, then the grid is laid out in `pipe_`, and each bitmap is
 * stretched into its cell. The finished sheet becomes the brush's image, while `pipe_` keeps where
 * the cells are.
 */
#include "doodle/brush/image_pipe_brush.h"

#include "doodle/brush/text_parsing.h"

namespace tervyn {
namespace {

constexpr int64_t kMaxSheetSide = 16384;
// A sheet's cells may be stretched, so the file's size does not bound the sheet's.
constexpr int64_t kMostSheetPixels = int64_t{4096} * 4096;

std::string takeLine(std::span<const uint8_t>& bytes) {
    std::string line(bytes.begin(), std::ranges::find(bytes, '\n'));
    // The extra 1 skips the line break; the minimum covers a last line that has none.
    bytes = bytes.subspan(std::min(line.size() + 1, bytes.size()));
    return line;
}

// Empty unless all `count` blocks are there.
std::vector<GbrBlock> parseBlocks(std::span<const uint8_t> bytes, int32_t count) {
    std::vector<GbrBlock> blocks;
    while (std::ssize(blocks) < count) {
        std::optional<GbrBlock> block = parseGbrBitmap(bytes);
        if (!block) return {};
        bytes = bytes.subspan(block->byteSize);
        blocks.push_back(std::move(*block));
    }
    return blocks;
}

// Stretches a cell's bitmap over its place on the sheet.
void drawCell(const Bitmap& cell, const Rect& place, Bitmap& sheet) {
    const auto width = static_cast<size_t>(place.width);
    const auto height = static_cast<size_t>(place.height);
    const size_t depth = bytesPerPixel(sheet.type);
    for (size_t y = 0; y < height; ++y) {
        const size_t rowStart = (static_cast<size_t>(place.y) + y) * sheet.width + static_cast<size_t>(place.x);
        for (size_t x = 0; x < width; ++x) {
            // Picks the nearest earlier source pixel. A cell 2 wide on a place 4 wide reads
            // columns 0, 0, 1, 1; dividing before multiplying would lose this.
            const size_t index = y * cell.height / height * cell.width + x * cell.width / width;
            const uint8_t* from = &cell.pixels[index * bytesPerPixel(cell.type)];
            // Lets a grey cell go on a colour sheet as opaque grey; on a grey sheet only the first
            // byte is copied.
            const uint8_t opaqueGray[] = {*from, *from, *from, UINT8_MAX};
            std::copy_n(cell.type == ColorType::Gray ? opaqueGray : from, depth, &sheet.pixels[(rowStart + x) * depth]);
        }
    }
}

}  // namespace

bool KisImagePipeBrush::loadFile(CoreResourceInterface& resources) {
    const std::optional<std::vector<uint8_t>> file = resources.loadResourceData(fileName());
    if (!file || file->empty()) return false;
    std::span<const uint8_t> bytes = *file;
    takeLine(bytes);
    const std::string line = takeLine(bytes);
    const size_t space = line.find(' ');
    // Without a space there are no parameters or blocks to read, and the load succeeds with no
    // image. A count below 1 ends the same way further down.
    if (space == std::string::npos) return true;

    PipeParameters parameters = parsePipeParameters(line.substr(space + 1));
    for (PipeDimension& dimension : parameters.dimensions) {
        if (dimension.rank == 0) dimension.selection = CellSelection::Constant;
    }
    pipe_.setParameters(parameters);

    const int32_t count = leadingInt32(line.substr(0, space));
    if (count < 1) return true;
    // The limit is tested first, so that an excessive count parses nothing.
    return count <= KisImageBrushesPipe::kMaxCells && loadCells(parseBlocks(bytes, count), resources);
}

bool KisImagePipeBrush::loadCells(const std::vector<GbrBlock>& blocks, CoreResourceInterface& resources) {
    if (blocks.empty()) return false;
    const auto count = static_cast<int32_t>(blocks.size());
    // The grid is nearly square: 7 cells give 3 columns and 3 rows, 5 cells give 2 columns and 3
    // rows. A count of at least 1 keeps the columns above zero.
    const auto columns = static_cast<int32_t>(std::lround(std::sqrt(count)));
    const int32_t rows = (count + columns - 1) / columns;
    const PipeParameters& given = pipe_.parameters();
    const bool hasCellSize = given.cellWidth > 0 && given.cellHeight > 0;
    const int64_t width = hasCellSize ? given.cellWidth : blocks.front().bitmap.width;
    const int64_t height = hasCellSize ? given.cellHeight : blocks.front().bitmap.height;
    // The sides are tested first, which keeps the product on the next line small enough for 64
    // bits.
    if (std::max(width * columns, height * rows) > kMaxSheetSide ||
        width * columns * height * rows > kMostSheetPixels) {
        return false;
    }

    Bitmap sheet{static_cast<int>(width * columns), static_cast<int>(height * rows), blocks.back().bitmap.type, {}};
    // New bytes are zero, so grid places without a cell stay blank, such as the last two of nine
    // for 7 cells.
    sheet.pixels.resize(bytesPerPixel(sheet.type) * sheet.width * sheet.height);
    const Size cell{static_cast<float>(width), static_cast<float>(height)};
    // Has to come before the drawing, which takes each cell's place from `pipe_`.
    pipe_.layOutCells(count, columns, cell);
    for (int32_t i = 0; i < count; ++i) drawCell(blocks[i].bitmap, pipe_.cells()[i].sourceRect(), sheet);

    AutoPtr<CoreImage> image = resources.bitmapToCoreImage(std::move(sheet));
    if (!image) {
        // Without a sheet the cells would refer to nothing, so the layout is undone.
        pipe_.clearCells();
        return false;
    }
    setSpacing(blocks.back().spacing);
    adoptImage(std::move(image), cell);
    return true;
}

}  // namespace tervyn
