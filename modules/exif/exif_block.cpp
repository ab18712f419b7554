#include "modules/exif/exif_block.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/files.h"

namespace tervyn {
namespace {

// More than any orientation needs; a larger block is not read.
constexpr uint32_t kMaxBlockSize = uint32_t{1} << 20;
constexpr std::string_view kExifHeader{"Exif\0\0", 6};
constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};
constexpr std::string_view kRiff = "RIFF";
constexpr std::string_view kWebp = "WEBP";
constexpr long kPngChunkCheckSize = 4;

struct ChunkHeader {
    uint32_t size = 0;
    std::string type;
};

bool readExactly(std::FILE* file, char* bytes, size_t size) {
    return std::fread(bytes, 1, size, file) == size;
}

std::string readText(std::FILE* file, size_t size) {
    std::string bytes(size, '\0');
    return readExactly(file, bytes.data(), size) ? bytes : std::string();
}

uint32_t bigEndian(const std::array<uint8_t, 4>& bytes) {
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

uint32_t littleEndian(const std::array<uint8_t, 4>& bytes) {
    return uint32_t{bytes[3]} << 24 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[1]} << 8 | bytes[0];
}

std::optional<std::array<uint8_t, 4>> readWord(std::FILE* file) {
    std::array<uint8_t, 4> bytes{};
    if (!readExactly(file, reinterpret_cast<char*>(bytes.data()), bytes.size())) return std::nullopt;
    return bytes;
}

// A PNG chunk is its size, its type, its data and a check sum.
std::optional<ChunkHeader> nextPngChunk(std::FILE* file) {
    const auto size = readWord(file);
    std::string type = readText(file, 4);
    if (!size || type.empty()) return std::nullopt;
    return ChunkHeader{bigEndian(*size), std::move(type)};
}

// A RIFF chunk is its type, its size and its data, padded to an even size.
std::optional<ChunkHeader> nextRiffChunk(std::FILE* file) {
    std::string type = readText(file, 4);
    const auto size = readWord(file);
    if (!size || type.empty()) return std::nullopt;
    return ChunkHeader{littleEndian(*size), std::move(type)};
}

// The data of the first chunk of that type, or empty. `trailer` is what follows the data of every chunk.
template <typename NextChunk>
std::string findChunk(std::FILE* file, std::string_view wanted, std::string_view end, NextChunk next,
                      long (*trailer)(uint32_t size)) {
    while (const auto chunk = next(file)) {
        if (chunk->type == wanted) return chunk->size <= kMaxBlockSize ? readText(file, chunk->size) : std::string();
        if (chunk->type == end) break;
        if (std::fseek(file, static_cast<long>(chunk->size) + trailer(chunk->size), SEEK_CUR) != 0) break;
    }
    return {};
}

std::string pngBlock(std::FILE* file) {
    return findChunk(file, "eXIf", "IEND", nextPngChunk, [](uint32_t) { return kPngChunkCheckSize; });
}

std::string webpBlock(std::FILE* file) {
    if (readText(file, 4).empty() || readText(file, kWebp.size()) != kWebp) return {};
    return findChunk(file, "EXIF", "", nextRiffChunk, [](uint32_t size) { return static_cast<long>(size % 2); });
}

}  // namespace

std::string containedExifBlock(const std::string& path) {
    const File file = FileOpenUtf8(path, "rb");
    if (!file) return {};
    std::string signature = readText(file.get(), kPngSignature.size());
    std::string block;
    if (signature == kPngSignature) {
        block = pngBlock(file.get());
    } else if (signature.starts_with(kRiff) && std::fseek(file.get(), kRiff.size(), SEEK_SET) == 0) {
        block = webpBlock(file.get());
    }
    // Both formats may store the block bare, as a TIFF structure, or behind the header.
    if (block.empty() || block.starts_with(kExifHeader)) return block;
    return std::string(kExifHeader) + block;
}

}  // namespace tervyn
