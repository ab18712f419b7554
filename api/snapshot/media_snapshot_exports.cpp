#include <vector>

#include "api/guard.h"
#include "api/media/media_info.h"
#include "api/snapshot/engine_handle.h"
#include "platform/image_file.h"
#include "tervyn/snapshot.h"
#include "tervyn_base/media.h"

using namespace tervyn;

using Readers = EngineHandles<QZMediaReader, MediaReader>;

QZMediaReader* QZMediaSnapshotOpen(const char* szPath) {
    return Readers::add(MediaOpen(szPath), MediaClose);
}

int32_t QZMediaSnapshotGetInfo(QZMediaReader* hReader, QZAudioInfo* pAudio, QZVideoInfo* pVideo) {
    EngineAudioInfo audio{};
    EngineVideoInfo video{};
    if (MediaGetInfo(Readers::find(hReader).get(), &audio, &video) > 0) fillHostInfo(audio, video, pAudio, pVideo);
    return kOk;
}

int64_t QZMediaSnapshotGetDuration(QZMediaReader* hReader) {
    return MediaGetDuration(Readers::find(hReader).get());
}

int32_t QZMediaSnapshotBGRA(QZMediaReader* hReader, int32_t nMode, int64_t nTime, int32_t nWidth, int32_t nHeight,
                            uint8_t* pBuffer) {
    return hReader ? MediaSnapshot(Readers::find(hReader).get(), &nTime, nWidth, nHeight, pBuffer, nMode) : 0;
}

int32_t QZMediaSnapshot(QZMediaReader* hReader, int32_t nMode, int64_t nTime, int32_t nWidth, int32_t nHeight,
                        const char* szPath) {
    if (!isSaneImageSize(nWidth, nHeight) || isEmpty(szPath) || !fits(szPath, kPathSize)) return invalidError();
    return guarded([&] {
        std::vector<uint8_t> pixels(size_t{kBytesPerPixel} * nWidth * nHeight);
        const int32_t result =
            MediaSnapshot(Readers::find(hReader).get(), &nTime, nWidth, nHeight, pixels.data(), nMode);
        if (result <= 0) return result;
        return GDIPlusSaveImageToFile(nWidth, nHeight, pixels.data(), szPath) ? kOk : 0;
    });
}

int32_t QZMediaSnapshotClose(QZMediaReader* hReader) {
    Readers::remove(hReader);
    return kOk;
}
