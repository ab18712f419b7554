/*
 * Reads single pictures and media information from a file, through a table of open readers that
 * the host knows by handle. Opening notes how far a still picture must be turned and whether it is
 * mirrored; snapshots then go through readUpright, which applies both, and the reported
 * information is turned to match. Each call holds a shared pointer to its reader, so closing the
 * handle meanwhile does not free the reader under it.
 */
#include <libyuv/rotate_argb.h>

#include <vector>

#include "api/guard.h"
#include "api/media/media_info.h"
#include "core/handle_table.h"
#include "platform/image_file.h"
#include "tervyn/snapshot.h"
#include "tervyn_base/media.h"

using namespace tervyn;

namespace {

// The engine's reader of a file, and what it leaves to us of standing the file's pictures upright.
struct PictureReader {
    // Closes the engine's reader when the last shared pointer to this object goes.
    std::unique_ptr<MediaReader, decltype(&MediaClose)> engine;
    // In degrees, 0, 90, 180 or 270, as it is cast to libyuv's RotationMode.
    int32_t turn = 0;       // clockwise
    bool mirrored = false;  // left to right, once turned
};

using Readers = HandleTable<PictureReader>;

std::shared_ptr<PictureReader> findReader(QZMediaReader* handle) {
    return Readers::instance().find(handle);
}

// `size` is the upright size. For 1080 x 1920 and a turn of 90 the engine draws 1920 x 1080 into a
// buffer of its own, and the rotation writes that into `pixels` with the stride of the upright
// width.
int32_t readTurned(const PictureReader& reader, int32_t mode, int64_t& time, PixelSize size, uint8_t* pixels) {
    if (reader.turn == 0) return MediaSnapshot(reader.engine.get(), &time, size.width, size.height, pixels, mode);
    const PixelSize stored = size.turned(reader.turn);
    std::vector<uint8_t> storedPixels(stored.byteCount());
    const int32_t result =
        MediaSnapshot(reader.engine.get(), &time, stored.width, stored.height, storedPixels.data(), mode);
    // Zero or less means no picture, so the caller's pixels stay untouched.
    if (result <= 0) return result;
    libyuv::ARGBRotate(storedPixels.data(), stored.stride(), pixels, size.stride(), stored.width, stored.height,
                       static_cast<libyuv::RotationMode>(reader.turn));
    return result;
}

// A frame of `size` as it stands upright.
int32_t readUpright(const PictureReader& reader, int32_t mode, int64_t& time, PixelSize size, uint8_t* pixels) {
    // The common case needs no second buffer: the engine draws straight into the caller's.
    if (reader.turn == 0 && !reader.mirrored) {
        return MediaSnapshot(reader.engine.get(), &time, size.width, size.height, pixels, mode);
    }
    // From here on the size decides an allocation and how far the pixels are walked, so it is
    // checked first.
    if (!isSaneImageSize(size.width, size.height)) return invalidError();
    const int32_t result = readTurned(reader, mode, time, size, pixels);
    // Mirroring comes last because the flag describes the picture once turned.
    if (result > 0 && reader.mirrored) mirrorLeftToRight(pixels, size);
    return result;
}

}  // namespace

QZMediaReader* QZMediaSnapshotOpen(const char* szPath) {
    // Owned from the start, so a failure further down still closes it.
    std::unique_ptr<MediaReader, decltype(&MediaClose)> engine(MediaOpen(szPath), MediaClose);
    if (!engine) return nullptr;
    return guarded([&]() -> QZMediaReader* {
        EngineVideoInfo video{};
        // Only stills have their EXIF data applied; any other file gets turn 0 and no mirroring.
        const bool still = MediaGetInfo(engine.get(), nullptr, &video) > 0 && isStillPicture(video);
        auto reader = std::make_shared<PictureReader>(
            PictureReader{std::move(engine), still ? exifAngle(szPath) : 0, still && exifMirrored(szPath)});
        // Taken before the move, which leaves `reader` null. The object's address serves as the
        // handle.
        auto* handle = reinterpret_cast<QZMediaReader*>(reader.get());
        Readers::instance().add(std::move(reader));
        return handle;
    });
}

// Answers kOk even if the engine has no information, and then leaves both structures as they were.
int32_t QZMediaSnapshotGetInfo(QZMediaReader* hReader, QZAudioInfo* pAudio, QZVideoInfo* pVideo) {
    const auto reader = findReader(hReader);
    EngineAudioInfo audio{};
    EngineVideoInfo video{};
    if (MediaGetInfo(reader ? reader->engine.get() : nullptr, &audio, &video) > 0) {
        fillHostInfo(audio, turnedUpright(video, reader->turn), pAudio, pVideo);
    }
    return kOk;
}

int64_t QZMediaSnapshotGetDuration(QZMediaReader* hReader) {
    const auto reader = findReader(hReader);
    return MediaGetDuration(reader ? reader->engine.get() : nullptr);
}

int32_t QZMediaSnapshotBGRA(QZMediaReader* hReader, int32_t nMode, int64_t nTime, int32_t nWidth, int32_t nHeight,
                            uint8_t* pBuffer) {
    if (!hReader) return 0;
    return guarded([&] {
        const auto reader = findReader(hReader);
        if (!reader) return MediaSnapshot(nullptr, &nTime, nWidth, nHeight, pBuffer, nMode);
        // The engine gets the address of this call's own copy of the time, so a value written
        // there does not reach the host.
        return readUpright(*reader, nMode, nTime, {nWidth, nHeight}, pBuffer);
    });
}

int32_t QZMediaSnapshot(QZMediaReader* hReader, int32_t nMode, int64_t nTime, int32_t nWidth, int32_t nHeight,
                        const char* szPath) {
    if (!isSaneImageSize(nWidth, nHeight) || isEmpty(szPath) || !fits(szPath, kPathSize)) return invalidError();
    return guarded([&] {
        const auto reader = findReader(hReader);
        // size_t comes first so that the whole product is computed in it: 30000 x 30000 x 4 is 3.6
        // billion, too much for 32 signed bits.
        std::vector<uint8_t> pixels(size_t{kBytesPerPixel} * nWidth * nHeight);
        const int32_t result = reader ? readUpright(*reader, nMode, nTime, {nWidth, nHeight}, pixels.data())
                                      : MediaSnapshot(nullptr, &nTime, nWidth, nHeight, pixels.data(), nMode);
        if (result <= 0) return result;
        return GDIPlusSaveImageToFile(nWidth, nHeight, pixels.data(), szPath) ? kOk : 0;
    });
}

// An unknown or already closed handle is no error here.
int32_t QZMediaSnapshotClose(QZMediaReader* hReader) {
    Readers::instance().remove(hReader);
    return kOk;
}
