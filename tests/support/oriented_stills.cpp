/*
 * Builds picture files that carry an orientation by splicing an EXIF block into finished files.
 * The picture goes through an ordinary encoder first, then is read back and patched at the byte
 * offset its container prescribes. Lengths and checksums are computed here, so they must follow a
 * change to the layout.
 */
#include "tests/support/oriented_stills.h"

#include <filesystem>

#include "platform/files.h"
#include "tests/support/clips.h"
#include "tests/support/files.h"

namespace tervyn::test {

using namespace std::string_literals;

namespace {

std::string bigEndian32(uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

std::string littleEndian(uint32_t value, int bytes) {
    std::string text;
    for (int i = 0; i < bytes; ++i) text += static_cast<char>(value >> (8 * i));
    return text;
}

uint32_t pngCrc(std::string_view bytes) {
    uint32_t crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= static_cast<uint8_t>(byte);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (crc & 1 ? 0xEDB88320 : 0);
    }
    return ~crc;
}

}  // namespace

// `orientation` is the raw number, 6 and not '6'. The `s` suffix keeps the zero bytes, at the
// first of which a plain literal would end.
std::string exifOrientation(char orientation) {
    std::string tiff = "MM\0*\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0"s;
    constexpr size_t kOrientationByte = 19;
    tiff[kOrientationByte] = orientation;
    return tiff;
}

std::string withExifInJpeg(std::string file, const std::string& exif) {
    const std::string block = "Exif\0\0"s + exif;
    // Offset 2 is just past the start marker. The length counts its own two bytes but not the
    // marker: 26 bytes of EXIF and the 6-byte prefix give 34, written as 00 22.
    return file.insert(2, "\xFF\xE1"s + bigEndian32(block.size() + 2).substr(2) + block);
}

std::string withExifInPng(std::string file, const std::string& exif) {
    constexpr size_t kAfterHeader = 33;
    const std::string chunk = "eXIf" + exif;
    // The length covers the data alone, the checksum the chunk type as well.
    return file.insert(kAfterHeader, bigEndian32(exif.size()) + chunk + bigEndian32(pngCrc(chunk)));
}

std::string withExifInWebp(const std::string& file, const std::string& exif, const Picture& picture) {
    constexpr size_t kFirstChunk = 12;
    constexpr char kHasExif = 0x08;
    // The canvas is stored less one: 128 x 72 is written as 127 and 71.
    const std::string extended = "VP8X"s + littleEndian(10, 4) + kHasExif + "\0\0\0"s +
                                 littleEndian(picture.width - 1, 3) + littleEndian(picture.height - 1, 3);
    // An odd block gets a zero byte of padding, which its own length leaves out but the RIFF size
    // includes.
    const std::string body = "WEBP" + extended + file.substr(kFirstChunk) + "EXIF" + littleEndian(exif.size(), 4) +
                             exif + (exif.size() % 2 ? "\0"s : ""s);
    return "RIFF" + littleEndian(body.size(), 4) + body;
}

std::string orientedStill(const Picture& picture, const std::string& name, char orientation) {
    const std::string exif = exifOrientation(orientation);
    const std::string extension = std::filesystem::path(name).extension();
    const std::string png = picture.save(scratchPath("plain.png"));
    if (extension == ".png") return scratchFile(name, withExifInPng(*readFile(png), exif));
    if (extension == ".webp") {
        const std::string webp = makeWithFfmpeg("plain.webp", "-i '" + png + "' -c:v libwebp -lossless 1");
        return scratchFile(name, withExifInWebp(*readFile(webp), exif, picture));
    }
    return scratchFile(name, withExifInJpeg(*readFile(picture.save(scratchPath("plain.jpg"))), exif));
}

}  // namespace tervyn::test
