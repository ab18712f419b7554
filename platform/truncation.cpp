/*
 * Judges from a media file's own structure whether its end was cut off. The signature picks one
 * check, which compares the size on disk with the size that a header declares, or with the place
 * where a walk through the blocks ends. Reads beyond the end come back short or empty, and the
 * walks rely on that to stop. A file of an unknown format, or one without a stamp, counts as not
 * truncated.
 */
#include "platform/truncation.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <numeric>
#include <string_view>

#include "platform/files.h"

namespace tervyn {
namespace {

using namespace std::string_view_literals;

// An Ogg page has at most 27 + 255 + 255 * 255 = 65307 bytes, so the last 65536 bytes of a whole
// file hold the start of its last page.
constexpr uint64_t kSearchedBytes = 1 << 16;

class Bytes {
public:
    Bytes(const std::string& path, uint64_t size) : file_(path, std::ios::binary), size_(size) {}

    uint64_t size() const { return size_; }

    // Fewer where the file ends.
    std::string at(uint64_t offset, uint64_t count) {
        // The test comes before the subtraction, which would wrap for an offset beyond the end.
        std::string bytes(offset < size_ ? std::min(count, size_ - offset) : 0, '\0');
        if (!bytes.empty()) file_.seekg(static_cast<std::streamoff>(offset)).read(bytes.data(), std::ssize(bytes));
        return bytes;
    }

    uint64_t littleEndian(uint64_t offset, int count) {
        // Bytes past the end are left out of the number, and with none at all it is 0.
        const std::string bytes = at(offset, count);
        return std::accumulate(bytes.rbegin(), bytes.rend(), uint64_t{0}, appendByte);
    }

    uint64_t bigEndian(uint64_t offset, int count) {
        const std::string bytes = at(offset, count);
        return std::accumulate(bytes.begin(), bytes.end(), uint64_t{0}, appendByte);
    }

    // Some writers miscount their own header.
    bool isShorterThan(uint64_t declared) const {
        constexpr uint64_t kSlack = 64;
        // With 1000 bytes on disk, a declared 1064 still passes and 1065 counts as truncated.
        return declared > size_ + kSlack;
    }

private:
    // The unsigned parameter keeps a byte of 0x80 or more from being sign-extended over the
    // number.
    static uint64_t appendByte(uint64_t number, uint8_t byte) { return number << 8 | byte; }

    std::ifstream file_;
    uint64_t size_;
};

bool isTruncatedRiff(Bytes& file) {
    constexpr uint64_t kSmallestPlaceholder = 0x7FFF0000;  // what is written into a pipe claims 2 or 4 GiB
    const uint64_t declared = file.littleEndian(4, 4);
    return declared < kSmallestPlaceholder && file.isShorterThan(declared);
}

bool isTruncatedBmp(Bytes& file) {
    return file.isShorterThan(file.littleEndian(2, 4));
}

bool isTruncatedAsf(Bytes& file) {
    constexpr auto kFileProperties = "\xA1\xDC\xAB\x8C\x47\xA9\xCF\x11"sv;
    constexpr uint64_t kSizeField = 40;
    constexpr uint64_t kFlagsField = 88;
    constexpr uint64_t kBroadcast = 1;
    const size_t properties = file.at(0, kSearchedBytes).find(kFileProperties);
    // The size field is not valid in a broadcast, whose length was unknown when the header was
    // written.
    if (properties == std::string::npos || (file.littleEndian(properties + kFlagsField, 4) & kBroadcast)) return false;
    return file.isShorterThan(file.littleEndian(properties + kSizeField, 8));
}

bool isTruncatedOgg(Bytes& file) {
    constexpr uint64_t kSegmentCountField = 26;
    // The minimum keeps a file smaller than the searched part from wrapping below zero; its search
    // starts at 0.
    const uint64_t tail = file.size() - std::min(file.size(), kSearchedBytes);
    const size_t lastPage = file.at(tail, kSearchedBytes).rfind("OggS\0"sv);
    if (lastPage == std::string::npos) return false;
    const uint64_t table = tail + lastPage + kSegmentCountField + 1;
    const uint64_t segments = file.littleEndian(table - 1, 1);
    // The page ends after its table and the sum of the lengths in it. A page at 1000 with segments
    // of 255 and 10 bytes has its table at 1027 and its data at 1029, and ends at 1294.
    uint64_t end = table + segments;
    for (const uint8_t length : file.at(table, segments)) end += length;
    return end > file.size();
}

bool isTruncatedPng(Bytes& file) {
    constexpr uint64_t kSignatureSize = 8;
    constexpr uint64_t kChunkFrame = 12;  // length, name and checksum
    // Each step adds the chunk's data length to its frame: a first chunk at 8 with 13 bytes of
    // data leads to 33. A file cut inside a chunk sends the offset to its end or beyond.
    uint64_t chunk = kSignatureSize;
    while (chunk < file.size() && file.at(chunk + 4, 4) != "IEND") chunk += kChunkFrame + file.bigEndian(chunk, 4);
    // Also one that stops between two chunks, before its end chunk.
    return chunk >= file.size();
}

uint64_t gifPaletteSize(uint64_t flags) {
    constexpr uint64_t kHasPalette = 0x80;
    constexpr uint64_t kDepthBits = 7;
    // The low three bits give the number of colours, at three bytes each: 0x91 means 3 << 2 = 12
    // bytes, for four colours.
    return flags & kHasPalette ? uint64_t{3} << ((flags & kDepthBits) + 1) : 0;
}

// Files without the trailer are common, so only one that ends inside a block, or before its first picture, counts.
bool isTruncatedGif(Bytes& file) {
    constexpr uint64_t kHeaderSize = 13;
    constexpr uint64_t kHeaderFlags = 10;
    constexpr uint64_t kImageFlags = 9;
    // An ending of an empty block and the trailer settles it without a walk. The matched signature
    // ensures that there are two bytes to look at.
    if (file.at(file.size() - 2, 2) == "\0;"sv) return false;
    uint64_t offset = kHeaderSize + gifPaletteSize(file.littleEndian(kHeaderFlags, 1));
    bool hasPicture = false;
    for (std::string kind; (kind = file.at(offset, 1)) == "!" || kind == ",";) {
        if (kind == ",") {
            hasPicture = true;
            // Moves to the flags byte and over the picture's own palette, if it has one.
            offset += kImageFlags + gifPaletteSize(file.littleEndian(offset + kImageFlags, 1));
        }
        // Skips the mark and label of an extension, or the flags and code size of a picture: one
        // at 781 without a palette has its data blocks from 792. The blocks end at a length of 0,
        // which a read past the end gives too, but by then the offset is greater than the file
        // size.
        offset += 2;
        while (const uint64_t length = file.littleEndian(offset++, 1)) offset += length;
    }
    return offset > file.size() || (offset == file.size() && !hasPicture);
}

struct Format {
    std::string_view signature;
    bool (*isTruncated)(Bytes&);
};

constexpr Format kFormats[] = {
    {"RIFF", isTruncatedRiff}, {"BM", isTruncatedBmp},      {"\x30\x26\xB2\x75", isTruncatedAsf},
    {"OggS", isTruncatedOgg},  {"\x89PNG", isTruncatedPng}, {"GIF8", isTruncatedGif},
};

}  // namespace

bool isTruncatedFile(const std::string& path) {
    const auto stamp = fileStamp(path);
    if (!stamp) return false;
    Bytes file(path, stamp->size);
    return std::ranges::any_of(kFormats, [&](const Format& format) {
        // The signature is compared first, since the checks read fields that only make sense in
        // their own format.
        return file.at(0, format.signature.size()) == format.signature && format.isTruncated(file);
    });
}

}  // namespace tervyn
