/*
 * Works out what a path holds (size, duration, streams, EXIF turn) and copies that into a media.
 * Queries go through cachedMediaInfo, which stamps the file, looks in a process-wide cache and
 * probes on a miss, as a still or through the engine. describeSource builds on it, asks the image
 * cache first, and classes the file as image, video or audio. adoptSource gives a media the whole
 * description, while followReplacedStill compares file stamps and renews only the shape of a still
 * whose file has changed.
 */
#include "api/media/media_info.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "core/log.h"
#include "platform/files.h"
#include "platform/units.h"
#include "platform/upright_image.h"
#include "tervyn_base/error_code.h"
#include "tervyn_base/image.h"
#include "tervyn_base/modules.h"

namespace tervyn {
namespace {

constexpr int64_t kStillDuration = 10'000;
// Anything shorter is a still picture.
constexpr int64_t kMinVideoDuration = 50'000;

// Holds one record per path, which stays until a later probe of the same path overwrites it. The
// mutex covers only the map, not the probing.
class MediaInfoCache {
public:
    // Never destroyed: engine threads may still ask while the process exits.
    static MediaInfoCache& instance() {
        static auto* const cache = new MediaInfoCache;
        return *cache;
    }

    // Only while the path leads to the file that was probed.
    std::optional<MediaInfo> find(const std::string& path, const std::optional<FileStamp>& file) const {
        // Two absent stamps compare equal, so an address keeps matching its record, while a file
        // that has vanished or changed no longer matches the stamp stored with it.
        const std::scoped_lock lock(mutex_);
        const auto found = records_.find(path);
        if (found == records_.end() || found->second.file != file) return std::nullopt;
        return found->second.info;
    }

    void add(const std::string& path, const std::optional<FileStamp>& file, const MediaInfo& info) {
        const std::scoped_lock lock(mutex_);
        // A plain insert would keep the outdated record of a changed file, and each later find
        // would miss.
        records_.insert_or_assign(path, Record{file, info});
    }

private:
    struct Record {
        std::optional<FileStamp> file;  // none for what is no regular file, such as an address
        MediaInfo info;
    };

    mutable std::mutex mutex_;
    std::unordered_map<std::string, Record> records_;
};

bool isThereButNoFile(const std::string& path) {
    // With the error code overload, a path that cannot be examined counts as not there instead of
    // throwing.
    std::error_code error;
    return std::filesystem::exists(path, error) && !fileExists(path);
}

// Decides only which reader goes first: probe tries any path as a still once the engine has failed
// on it.
bool isNamedAsStill(const std::string& path) {
    const std::string extension = fileExtension(path);
    return extension == ".jpg" || extension == ".jpeg" || extension == ".png" || extension == ".bmp";
}

std::optional<MediaInfo> probeStill(const std::string& path) {
    const auto size = GDIPlusReadImageAttr(path);
    if (!size) return std::nullopt;
    // Rotation and frame rate stay zero, which is how isStillPicture recognises a still, so
    // probeWithTurn goes on to ask for its EXIF angle.
    return MediaInfo{
        .result = kOk, .duration = kStillDuration, .video = {.width = size->width, .height = size->height}};
}

MediaInfo probe(const std::string& path) {
    // A name without an extension is no media. What is there but is no file, such as a folder or a device, goes to the
    // engine all the same, which then keeps why it cannot be opened for the host.
    if (path.find('.') == std::string::npos && !isThereButNoFile(path)) return {};
    if (const auto still = isNamedAsStill(path) ? probeStill(path) : std::nullopt) return *still;

    MediaInfo info;
    info.result = apiGetMediaInfo(path.c_str(), &info.duration, &info.audio, &info.video);
    // The engine's own code is returned only when the path does not read as a still either.
    if (info.result <= 0) return probeStill(path).value_or(MediaInfo{.result = info.result});
    // The substitute lies below kMinVideoDuration, so a picture for which the engine gives no
    // duration is described as an image, not as a video.
    if (info.duration <= 0) info.duration = kStillDuration;
    return info;
}

MediaInfo probeWithTurn(const std::string& path) {
    MediaInfo info = probe(path);
    // The turn is stored with the rest of the record, so a cache hit does not read the EXIF block
    // again.
    if (info.result > 0) info.exifTurn = exifTurnOf(path, info.video);
    return info;
}

// Swaps the sides for an odd number of quarter turns: 4000x3000 with an angle of 90 is described
// as 3000x4000, and with 180 it stays 4000x3000.
SourceDescription describeImage(const std::string& path, PixelSize stored) {
    const bool quarterTurned = exifAngle(path) % 180 != 0;
    return {.kind = MediaKind::Image, .size = quarterTurned ? stored.transposed() : stored};
}

std::optional<SourceDescription> describeUnstamped(const std::string& path) {
    // An entry in the image cache already has the source size, so the probe is skipped for it.
    if (const ImageCacheEntry* cached = QZImageCacheSearch(path.c_str())) {
        return describeImage(path, {cached->sourceWidth, cached->sourceHeight});
    }
    const MediaInfo info = cachedMediaInfo(path);
    // The picture decides first: a file with both picture and sound is an image or a video, and
    // counts as audio only without a picture.
    if (!info.hasVideo()) {
        return info.hasAudio() ? std::optional(SourceDescription{.kind = MediaKind::Audio}) : std::nullopt;
    }
    const PixelSize size{info.video.width, info.video.height};
    // A duration of 49,999 still makes an image, 50,000 makes a video.
    if (info.duration < kMinVideoDuration) return describeImage(path, size);
    return SourceDescription{MediaKind::Video, size, info.video.aspectRatio, info.duration};
}

// Leaves kind, duration and repeat alone, so that followReplacedStill can renew the shape without
// resetting them.
void adoptShape(Media& media, const SourceDescription& source) {
    media.width = source.size.width;
    media.height = source.size.height;
    media.aspectRatio = source.aspectRatio;
    media.describedFile = source.file;
}

}  // namespace

MediaInfo cachedMediaInfo(const std::string& path) {
    // Taken before the probe, so that a file that changes meanwhile is probed again next time.
    const std::optional<FileStamp> file = fileStamp(path);
    // The lock is released between find and add, so a slow probe does not hold up other threads.
    // Two threads may therefore probe the same path at once, and the later add stays.
    if (const auto cached = MediaInfoCache::instance().find(path, file)) return *cached;
    const MediaInfo info = probeWithTurn(path);
    if (info.result > 0) MediaInfoCache::instance().add(path, file, info);
    return info;
}

void fillHostInfo(const EngineAudioInfo& audio, const EngineVideoInfo& video, QZAudioInfo* hostAudio,
                  QZVideoInfo* hostVideo) {
    if (hostAudio) {
        // The count is the size of the host's array, so the engine's array must be at least as
        // long.
        std::memcpy(hostAudio->codecName, audio.codecName, sizeof(hostAudio->codecName));
        hostAudio->channels = audio.channels;
        hostAudio->sampleRate = audio.sampleRate;
        hostAudio->bitRate = audio.bitRate;
    }
    if (hostVideo) {
        std::memcpy(hostVideo->codecName, video.codecName, sizeof(hostVideo->codecName));
        hostVideo->width = video.width;
        hostVideo->height = video.height;
        hostVideo->bitRate = video.bitRate;
        hostVideo->frameRate = video.frameRate;
        hostVideo->aspectRatio = video.aspectRatio;
        hostVideo->rotation = video.rotation;
    }
}

namespace {

template <typename Function>
int32_t askExifModule(const char* name, const std::string& path) {
    const Module& exif = exifModule();
    if (const auto function = exif.find<Function>(name)) return function(path.c_str());
    // Tells a module that did not load from one that lacks the function. Both end in 0, which
    // callers read as no turn and no mirroring.
    QZLogWrite(SdkLogLevel::Warning, exif ? "Error getting function pointer\n" : "Error loading DLL\n");
    return 0;
}

}  // namespace

int32_t exifAngle(const std::string& path) {
    return askExifModule<decltype(apiGetImageOriginalAngle)>("apiGetImageOriginalAngle", path);
}

bool exifMirrored(const std::string& path) {
    return askExifModule<decltype(apiGetImageOriginalMirror)>("apiGetImageOriginalMirror", path) != 0;
}

void mirrorStored(uint8_t* pixels, PixelSize size, int32_t turn) {
    // After an even number of quarter turns, stored rows are still shown as rows, so the ordinary
    // mirror will do.
    if (turn / kQuarterTurn % 2 == 0) return mirrorLeftToRight(pixels, size);
    // Turned a quarter, the stored rows become the shown columns.
    for (int top = 0, bottom = size.height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(pixels + static_cast<ptrdiff_t>(top) * size.stride(),
                         pixels + static_cast<ptrdiff_t>(top + 1) * size.stride(),
                         pixels + static_cast<ptrdiff_t>(bottom) * size.stride());
    }
}

bool isStillPicture(const EngineVideoInfo& video) {
    return video.width > 0 && video.height > 0 && video.rotation == 0 && video.frameRate == 0;
}

int32_t exifTurnOf(const std::string& path, const EngineVideoInfo& video) {
    return isStillPicture(video) ? exifAngle(path) : 0;
}

// A quarter turn makes 4000x3000 with an aspect ratio of 1.25 into 3000x4000 with 0.8. A ratio of
// zero is kept, as it has no reciprocal.
EngineVideoInfo turnedUpright(EngineVideoInfo video, int32_t turn) {
    if (turn == 0) return video;
    video.rotation = turn;
    if (turn / kQuarterTurn % 2 != 0) {
        std::swap(video.width, video.height);
        if (video.aspectRatio > 0) video.aspectRatio = 1 / video.aspectRatio;
    }
    return video;
}

int32_t engineRefusal(const char* path) {
    const int32_t result = apiGetMediaInfo(path, nullptr, nullptr, nullptr);
    // The caller has already turned the path down, so an engine answer that is not negative is
    // replaced by invalidError.
    return result < 0 ? result : invalidError();
}

std::optional<SourceDescription> describeSource(const std::string& path) {
    const std::optional<FileStamp> file = fileStamp(path);
    std::optional<SourceDescription> source = describeUnstamped(path);
    if (source) source->file = file;
    return source;
}

bool hasPicture(const std::string& path) {
    // What is no regular file, such as an address, keeps its cached description.
    if (!fileExists(path)) return false;
    const std::optional<SourceDescription> source = describeSource(path);
    return source && source->kind != MediaKind::Audio;
}

void adoptSource(Media& media, const SourceDescription& source) {
    media.kind = source.kind;
    adoptShape(media, source);
    media.duration = source.duration;
    media.repeat = true;
}

bool followReplacedStill(Media& media) {
    if (media.kind != MediaKind::Image || !media.describedFile) return false;
    const std::optional<FileStamp> file = fileStamp(media.path);
    // A file that is missing at the moment changes nothing, and the old stamp stays for the next
    // comparison.
    if (!file || file == media.describedFile) return false;
    // A file that no longer reads as a still keeps the shape it had; its pixels fail as they would anyway.
    const std::optional<SourceDescription> source = describeSource(media.path);
    // Stored before the description is judged, so that a replacement that is no still is examined
    // once and not on every call. On success adoptShape overwrites it with the stamp that
    // describeSource took.
    media.describedFile = file;
    if (!source || source->kind != MediaKind::Image) return false;
    adoptShape(media, *source);
    media.markPlacementChanged();
    return true;
}

}  // namespace tervyn
