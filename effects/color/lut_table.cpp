/*
 * Reads colour lookup tables from cube texts and 512 x 512 images, and shares the results through
 * one cache of parsed files. `loadLut` picks the form by the path's extension. The cube route runs
 * through `LoadCubeLut` to `parseCubeLut`, which finds the size line, gathers the numbers after it
 * and turns them into bytes. Failures come back to `loadLut` as null, and it then leaves the LUT's
 * table in place.
 */
#include "effects/color/lut_table.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <span>

#include "core/media_effects.h"
#include "effects/recent_cache.h"
#include "platform/files.h"
#include "platform/image_file.h"
#include "platform/text.h"
#include "tervyn_base/error_code.h"

namespace tervyn {
namespace {

constexpr std::string_view kSizeKeyword = "LUT_3D_SIZE";
constexpr int64_t kMinCubeSize = 2;
// At 256 a table has 16,777,216 entries, which makes 64 MiB of texels.
constexpr int64_t kMaxCubeSize = 256;
constexpr size_t kMaxCubeFileSize = size_t{1} << 30;
constexpr int kLookupImageSize = 512;
constexpr size_t kKeptTables = 16;

using Entry = std::array<float, 3>;

// Never destroyed: a host's thread may still be in a setter while the process exits.
ParsedFiles<LutTable>& parsedTables() {
    static auto* tables = new ParsedFiles<LutTable>(kKeptTables);
    return *tables;
}

// Removes the first line from `text` and returns it without its comment.
std::string_view takeLine(std::string_view& text) {
    const auto end = std::ranges::find_if(text, [](char c) { return c == '\n' || c == '\r'; });
    const std::string_view line(text.begin(), end);
    // The last line may lack a line end, so the extra character is capped. A CR LF pair yields one
    // more, empty line, which adds no numbers.
    text.remove_prefix(std::min(line.size() + 1, text.size()));
    return line.substr(0, line.find('#'));
}

// Drops the lines up to and including the first with the keyword, so numbers above the size line
// never enter the table.
std::optional<int64_t> takeCubeSize(std::string_view& text) {
    while (!text.empty()) {
        const std::string_view line = takeLine(text);
        const size_t keyword = line.find(kSizeKeyword);
        if (keyword != std::string_view::npos) return parseInteger(line.substr(keyword + kSizeKeyword.size()));
    }
    return std::nullopt;
}

// Appends the numbers that a line starts with; a keyword line has none.
void readNumbers(std::string_view line, std::vector<float>& numbers) {
    while (true) {
        // `from_chars` accepts neither blanks nor a plus sign before a number. At the end of the
        // line it gets nothing and fails, which ends the loop.
        line.remove_prefix(std::min(line.find_first_not_of(" \t+"), line.size()));
        double value = 0;
        const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
        if (error != std::errc()) return;
        numbers.push_back(static_cast<float>(value));
        line.remove_prefix(static_cast<size_t>(end - line.data()));
    }
}

// Lines of numbers outside 0 to 1 in front of a complete table are not part of it.
std::span<const float> withoutPreamble(std::span<const float> numbers, size_t tableLength) {
    const auto inRange = [](float value) { return value >= 0 && value <= 1; };
    // Size 2 needs 24 numbers. If there are 27 and the first three are -1, 0 and 2, that triple
    // goes; if there are only 24 it stays, as dropping it would leave the table short.
    while (numbers.size() >= tableLength + 3 && !std::ranges::all_of(numbers.first(3), inRange)) {
        numbers = numbers.subspan(3);
    }
    return numbers;
}

// An entry that the text lacks gets its own grid position as its colour. With size 3, entry 5
// gives red 2 / 2 = 1, green 1 / 2 = 0.5 and blue 0. A size below 2 would divide by zero.
Entry entryAt(std::span<const float> numbers, size_t index, size_t size) {
    if (3 * index + 3 <= numbers.size()) return {numbers[3 * index], numbers[3 * index + 1], numbers[3 * index + 2]};
    const auto level = [&](size_t position) {
        return static_cast<float>(position % size) / static_cast<float>(size - 1);
    };
    return {level(index), level(index / size), level(index / size / size)};
}

// The comparison also sends NaN to 0. The product is cut, not rounded: 0.5 gives 127.
uint8_t toByte(float value) {
    return value > 0 ? static_cast<uint8_t>(std::min(value, 1.0f) * 255) : 0;
}

LutForm lutFormOf(const std::string& path) {
    const std::string extension = fileExtension(path);
    return extension.empty() || extension == ".cube" ? LutForm::Cube : LutForm::Image;
}

int32_t loadLookupImage(const std::string& path, std::shared_ptr<const LutTable>& table) {
    // The loader below replaces this code when the image opens but has the wrong size.
    int32_t failure = errorCodeAt(22694, ErrorKind::CannotOpen);
    table = parsedTables().get(path, [&](const std::string& file) -> std::shared_ptr<const LutTable> {
        auto image = readImageFile(file);
        if (!image) return nullptr;
        if (image->width != kLookupImageSize || image->height != kLookupImageSize) {
            failure = errorCodeAt(22709, ErrorKind::Invalid);
            return nullptr;
        }
        return std::make_shared<LutTable>(LutTable{LutForm::Image, kLookupImageSize, std::move(image->pixels)});
    });
    return table ? kOk : failure;
}

}  // namespace

std::optional<LutTable> parseCubeLut(std::string_view text) {
    const auto declared = takeCubeSize(text);
    if (!declared || *declared < kMinCubeSize || *declared > kMaxCubeSize) return std::nullopt;
    const auto size = static_cast<size_t>(*declared);
    const size_t entries = size * size * size;

    std::vector<float> read;
    while (!text.empty()) readNumbers(takeLine(text), read);
    const auto numbers = withoutPreamble(read, 3 * entries);

    LutTable table{LutForm::Cube, static_cast<int>(size)};
    table.texels.reserve(4 * entries);
    for (size_t index = 0; index < entries; ++index) {
        for (float value : entryAt(numbers, index, size)) table.texels.push_back(toByte(value));
        table.texels.push_back(UINT8_MAX);
    }
    return table;
}

std::shared_ptr<const LutTable> LoadCubeLut(const std::string& path) {
    const auto table = parsedTables().get(path, [](const std::string& file) -> std::shared_ptr<const LutTable> {
        const auto text = readFile(file, kMaxCubeFileSize);
        // A text that is no table is remembered as an empty one, or every setter would parse it again.
        return text ? std::make_shared<LutTable>(parseCubeLut(*text).value_or(LutTable{})) : nullptr;
    });
    // Size 0 marks a remembered text that was no table.
    return table && table->size > 0 ? table : nullptr;
}

// Either form follows its file; one that can no longer be read keeps the table that was.
int32_t loadLut(Lut& lut) {
    if (lut.path.empty()) return kOk;
    if (lutFormOf(lut.path) == LutForm::Image) {
        std::shared_ptr<const LutTable> table;
        const int32_t code = loadLookupImage(lut.path, table);
        if (table) lut.table = std::move(table);
        // The code matters only while the LUT has no table at all.
        return lut.table ? kOk : code;
    }
    if (auto table = LoadCubeLut(lut.path)) lut.table = std::move(table);
    return kOk;
}

}  // namespace tervyn
