/*
 * Answers the engine's calls about files: picture sizes and pixels, video properties, and log
 * lines. A picture is asked for in passes that share one description: the size pass writes the
 * limited width and height, and the pixel pass reads them back as the size to decode. Pixels come
 * from the image cache, else from the scaling decoder, else from the engine's own decoders, and
 * the engine gets a copy. Big pictures are lent instead, and a reference per thread keeps them
 * alive.
 */
#include "api/project/engine_callbacks.h"

#include <algorithm>
#include <cstdio>
#include <span>

#include "api/guard.h"
#include "api/media/media_info.h"
#include "core/log.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tervyn_base/image.h"

namespace tervyn {
namespace {

constexpr int32_t kFailed = -1;
constexpr int32_t kMaxImageSide = 1920;
constexpr size_t kLogLineSize = 1024;

// Levels without a case of their own become Error.
SdkLogLevel sdkLevel(int32_t engineLevel) {
    switch (engineLevel) {
        case kEngineLogDebug: return SdkLogLevel::Debug;
        case kEngineLogInfo: return SdkLogLevel::Info;
        case kEngineLogWarning: return SdkLogLevel::Warning;
        default: return SdkLogLevel::Error;
    }
}

// Tests four letters in any case and a length of six or more: "RTMPS:" passes, while "rtmp:" with
// its five characters does not.
bool isRtmpAddress(std::string_view path) {
    constexpr size_t kShortestAddress = 6;
    return path.size() >= kShortestAddress && equalsIgnoringCase(path.substr(0, 4), "rtmp");
}

// Scales both sides by 1920 over the longer one, dropping fractions: 4000x3000 becomes 1920x1440.
// A side never falls below 1, so 10000x2 becomes 1920x1 and not 1920x0. The 64-bit product keeps a
// large side from overflowing.
PixelSize limitedSize(PixelSize source) {
    const int64_t longer = std::max(source.width, source.height);
    if (longer <= kMaxImageSide) return source;
    const auto scaled = [&](int64_t side) {
        return static_cast<int>(std::max<int64_t>(side * kMaxImageSide / longer, 1));
    };
    return {scaled(source.width), scaled(source.height)};
}

// A cached picture gives its source size without a look at the file. Otherwise a negative result
// of the media probe is passed on as it is, and a file that was read but has no picture gives -1.
int32_t describeSize(const char* path, ImageDescription& description) {
    description = {};
    PixelSize source;
    if (const ImageCacheEntry* cached = QZImageCacheSearch(path)) {
        source = {cached->sourceWidth, cached->sourceHeight};
    } else {
        const MediaInfo info = cachedMediaInfo(path);
        if (!info.hasVideo()) return info.result < 0 ? info.result : kFailed;
        source = {info.video.width, info.video.height};
    }
    const PixelSize limited = limitedSize(source);
    description = {
        .sourceWidth = source.width, .sourceHeight = source.height, .width = limited.width, .height = limited.height};
    return kOk;
}

// The engine releases the copy.
int32_t handOver(std::span<const uint8_t> pixels, bool premultiplied, ImageDescription& description) {
    description.pixels = static_cast<uint8_t*>(QZMemAlloc(pixels.size()));
    // On failure the description is left with a null pixel pointer, and its size and alpha flag
    // are not updated.
    if (!description.pixels) return kFailed;
    std::ranges::copy(pixels, description.pixels);
    description.size = static_cast<int32_t>(pixels.size());
    description.premultiplied = premultiplied;
    return kOk;
}

// A decode may fail for want of memory, which the image cache can give back.
std::optional<Image> decodeMakingRoom(VirtualVideoObj& project, const char* path, PixelSize size) {
    while (true) {
        if (auto image = GDIPlusScaleImageFromFile(path, size.width, size.height)) return image;
        // From here on describePixels adds nothing more for this project, so the memory freed
        // below is not filled again by its next pictures.
        if (!project.previewBuilt) project.imageCacheOff = true;
        const int64_t cached = QZImageCacheGetCahcedSize();
        if (cached <= 0) return std::nullopt;
        // Asks for half of the cached bytes, rounded up, before the next try. The rounding matters
        // at the end: with 1 byte left it still asks for 1, where plain halving would ask for 0
        // and the loop would not end.
        QZImageCacheFree((cached + 1) / 2);
    }
}

std::optional<Image> decodeWithEngine(const char* path, PixelSize size) {
    QZLogPrint(SdkLogLevel::Debug, "GDIPlusScaleImageFromFile failed");
    Image image{size.width, size.height};
    // The decoders below write through a bare pointer, so the buffer must have its full size,
    // stride times height, before they run.
    image.pixels.resize(static_cast<size_t>(image.stride()) * image.height);
    int32_t result = kFailed;
    // Files that are not .webp are tried as PNG whatever their extension. If that load fails, the
    // result stays at -1.
    if (fileExtension(path) == ".webp") {
        result = apiWebpGetSingleFrameBuff(path, size.width, size.height, image.pixels.data());
    } else if (const std::unique_ptr<PngImage, decltype(&pngClose)> png{pngLoad(path), pngClose}) {
        result = apiStretchRGB32(pngGetWidth(png.get()), pngGetHeight(png.get()), pngGetData(png.get()),
                                 pngGetPitch(png.get()), size.width, size.height, image.pixels.data(), 0);
    }
    // Zero counts as a failure here, unlike in handOver, where only a negative result does.
    return result > 0 ? std::optional(std::move(image)) : std::nullopt;
}

// A path too long for a key stays out of the cache.
void addToImageCache(std::string_view path, const ImageDescription& description) {
    // Needs a description that handOver has filled, since the entry points at its pixels and takes
    // over its size and alpha flag.
    ImageCacheEntry entry{.sourceWidth = description.sourceWidth,
                          .sourceHeight = description.sourceHeight,
                          .width = description.width,
                          .height = description.height,
                          .pixels = description.pixels,
                          .size = description.size,
                          .premultiplied = description.premultiplied};
    if (setFieldText(entry.path, path)) QZImageCachePush(&entry);
}

int32_t describePixels(VirtualVideoObj& project, const char* path, ImageDescription& description) {
    // The size is input here: it must still hold what the size pass wrote.
    const PixelSize size{description.width, description.height};
    if (!isSaneImageSize(size.width, size.height)) return kFailed;
    const ImageCacheEntry* cached = QZImageCacheSearch(path);
    // A cached picture serves only at exactly the size asked for; another size is decoded anew.
    // Pictures pushed by this function were already premultiplied and mirrored, so a hit skips
    // both steps.
    if (cached && PixelSize{cached->width, cached->height} == size) {
        return handOver({cached->pixels, static_cast<size_t>(cached->size)}, cached->premultiplied, description);
    }

    // Taken before the decode, so that a file replaced meanwhile shows another stamp below. Its
    // picture is still handed over, but not cached.
    const std::optional<FileStamp> decoded = fileStamp(path);
    auto image = decodeMakingRoom(project, path, size);
    // Settled before the fallback runs: a picture from decodeWithEngine is not multiplied here, so
    // it must not be flagged as premultiplied.
    const bool premultiplied = image && fileExtension(path) == ".png";
    if (premultiplied) premultiplyAlpha(*image);
    if (!image) image = decodeWithEngine(path, size);
    if (!image) return kFailed;
    // The engine turns the picture by the description's rotation, and leaves mirroring to us.
    if (exifMirrored(path)) mirrorStored(image->pixels.data(), {image->width, image->height}, description.rotation);
    if (handOver(image->pixels, premultiplied, description) < 0) return kFailed;
    // The cache tells the file by what the path leads to when the picture is pushed, which must be what was decoded.
    if (!project.imageCacheOff && fileStamp(path) == decoded) addToImageCache(path, description);
    return kOk;
}

// Reads the file at the first request and keeps the pixels for later ones. The lock makes a second
// thread wait for that read instead of repeating it. A failed read leaves the pixels empty, so the
// next request tries again. The description points into `big`, which the caller must keep alive.
int32_t describeBigImage(BigImage& big, ImageDescription& description) {
    const std::scoped_lock lock(big.mutex);
    if (big.image.pixels.empty()) {
        auto image = readImageFile(big.path);
        if (!image) return invalidError();
        big.image = std::move(*image);
    }
    Image& image = big.image;
    description = {.sourceWidth = image.width,
                   .sourceHeight = image.height,
                   .width = image.width,
                   .height = image.height,
                   .pixelFormat = static_cast<int32_t>(ElementKind::Bgra),
                   .size = static_cast<int32_t>(image.pixels.size()),
                   .pixels = image.pixels.data()};
    return kOk;
}

}  // namespace

void QZEngineLogCallback(void*, int32_t level, const char* format, va_list arguments) {
    // Larger numbers mean more detail, so what lies beyond debug is dropped before any formatting.
    if (level > kEngineLogDebug) return;
    char line[kLogLineSize];
    // Longer messages are cut to 1023 characters and the closing null.
    std::vsnprintf(line, sizeof(line), format, arguments);
    guarded([&] { QZLogWrite(sdkLevel(level), line); });
}

int32_t QZLoadImageCallback(const char* path, int32_t pass, ImageDescription* description, void* project) {
    return guarded([&] {
        const auto live = findLiveProject(project, "QZLoadImageCallback");
        if (!live || !description || !apiIsFileExist(path)) return kFailed;
        if (pass == kImageSizePass) return describeSize(path, *description);
        // Set after the size pass has returned, because describeSize clears the whole description.
        // A pass that is neither size nor pixels ends with this angle alone.
        description->rotation = exifAngle(path);
        return pass == kImagePixelPass ? describePixels(*live, path, *description) : kOk;
    });
}

int32_t QZLoadVideoCallback(const char* path, VideoDescription* description, void*) {
    // Cleared ahead of the checks, so a failed call leaves zeros and no stale values. A null
    // description is allowed and merely asks whether the file can be used.
    if (description) *description = {};
    return guarded([&] {
        // A stream has no file to look for, so the existence check is skipped for it.
        if (!path || (!isRtmpAddress(path) && !apiIsFileExist(path))) return kFailed;
        const MediaInfo info = cachedMediaInfo(path);
        if (info.result <= 0) return kFailed;
        if (!description) return kOk;

        description->duration = info.duration;
        if (info.hasVideo()) {
            description->hasVideo = 1;
            description->width = info.video.width;
            description->height = info.video.height;
            description->frameRate = info.video.frameRate;
            description->bitRate = info.video.bitRate;
            description->aspectRatio = info.video.aspectRatio;
            description->rotation = info.video.rotation;
        }
        if (info.hasAudio()) {
            description->hasAudio = 1;
            description->sampleRate = info.audio.sampleRate;
            description->channels = info.audio.channels;
        }
        return kOk;
    });
}

int32_t QZLoadBigImageCallback(const char* path, int32_t, ImageDescription* description, void* project) {
    return guarded([&] {
        const auto live = findLiveProject(project, "QZLoadBigImageCallback");
        if (!live || !live->fullScreen || !path || !description) return invalidError();
        // The host may delete the caption while the engine still copies its pixels.
        thread_local std::shared_ptr<BigImage> handedOut;
        // Replaces this thread's earlier reference, even when nothing is found. Pixels handed out
        // before may be freed at this point.
        handedOut = live->bigImages.find(path);
        return handedOut ? describeBigImage(*handedOut, *description) : invalidError();
    });
}

// The old picture leaves the project's list before the media lets go of it; a thread that was
// handed it still holds its own reference. The new one gets both paths before it is added, because
// engine threads can find it from then on. The file itself is read at the first request.
void setBigImagePath(VirtualVideoObj& project, Media& media, const std::string& path) {
    project.bigImages.remove(media.bigImage.get());
    media.bigImage.reset();
    if (path.empty()) return;
    media.bigImage = std::make_shared<BigImage>();
    media.bigImage->captionPath = media.path;
    media.bigImage->path = path;
    project.bigImages.add(media.bigImage);
}

}  // namespace tervyn
