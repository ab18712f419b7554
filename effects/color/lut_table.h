// Colour lookup tables from ".cube" files and lookup images. Any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tervyn {

struct Lut;

enum class LutForm {
    Cube,   // size^3 red-green-blue-alpha entries; red changes fastest, then green, then blue
    Image,  // size^2 blue-green-red-alpha pixels: 8 x 8 tiles of a 64-level cube
};

struct LutTable {
    LutForm form = LutForm::Cube;
    int size = 0;
    std::vector<uint8_t> texels;
};

// The table of a ".cube" text; nothing without a size from 2 to 256. Values are clamped, and entries that a short
// text lacks change no colour.
std::optional<LutTable> parseCubeLut(std::string_view text);

// Null when the file cannot be read or parsed. An unchanged file gives the same table again.
std::shared_ptr<const LutTable> LoadCubeLut(const std::string& path);

// Gives a LUT the table that its path names, read again whenever the file has changed. A ".cube" file, or a path
// without an extension, is no failure when it cannot be read. Any other path is a 512 x 512 lookup image: kind 2 when
// it cannot be read, kind 17 for another size, unless the LUT keeps a table read before.
int32_t loadLut(Lut& lut);

}  // namespace tervyn
