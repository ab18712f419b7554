// Colour lookup tables from ".cube" files and lookup images. Any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tervyn {

enum class LutForm {
    Cube,   ///< size^3 red-green-blue-alpha entries; red changes fastest, then green, then blue
    Image,  ///< size^2 blue-green-red-alpha pixels: 8 x 8 tiles of a 64-level cube
};

struct LutTable {
    LutForm form = LutForm::Cube;
    int size = 0;
    std::vector<uint8_t> texels;
};

/// A path without an extension counts as a ".cube" file.
LutForm lutFormOf(const std::string& path);

/// The table of a ".cube" text; nothing without a size from 2 to 256. Values are clamped, and entries that a short
/// text lacks change no colour.
std::optional<LutTable> parseCubeLut(std::string_view text);

/// Null when the file cannot be read or parsed. An unchanged file gives the same table again.
std::shared_ptr<const LutTable> LoadCubeLut(const std::string& path);

/// The same for a 512 x 512 lookup image; `table` is set on success. 1, kind 2 for an unreadable file, kind 17 for
/// another size.
int32_t loadLookupImage(const std::string& path, std::shared_ptr<const LutTable>& table);

}  // namespace tervyn
