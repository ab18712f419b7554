// What is known about media files. Any thread may ask.
#pragma once

#include <optional>
#include <string>

#include "core/media.h"
#include "platform/image_file.h"
#include "platform/pixel_size.h"
#include "platform/upright_image.h"
#include "tervyn_base/media.h"

namespace tervyn {

struct MediaInfo {
    int32_t result = 0;  // above 0 when the file could be probed; the rest is zero otherwise
    int64_t duration = 0;
    EngineAudioInfo audio{};
    EngineVideoInfo video{};  // as the engine sees the file: a still at its stored size, without its EXIF turn
    int32_t exifTurn = 0;     // what stands such a still upright

    bool hasVideo() const { return video.width > 0 && video.height > 0; }
    bool hasAudio() const { return audio.channels > 0 && audio.sampleRate > 0; }
};

// Probes a file once for as long as its path leads to the same file; a failure is tried again.
MediaInfo cachedMediaInfo(const std::string& path);

// Writes the fields of the engine's blocks, and no other byte, into the host's. Either may be null.
void fillHostInfo(const EngineAudioInfo& audio, const EngineVideoInfo& video, QZAudioInfo* hostAudio,
                  QZVideoInfo* hostVideo);

// The clockwise turn that a picture file asks for; 0 without the EXIF module.
int32_t exifAngle(const std::string& path);

// Whether a picture file asks to be mirrored left to right once turned by its angle; false without the EXIF module.
bool exifMirrored(const std::string& path);

// Mirror images of packed pixels of `size`, in place: left to right, and what a picture stored so shows left to right
// once turned clockwise by `turn`.
void mirrorStored(uint8_t* pixels, PixelSize size, int32_t turn);

// Whether the engine describes a still picture, which it does not stand upright by its EXIF block.
bool isStillPicture(const EngineVideoInfo& video);

// The turn that stands the picture of a file upright and that the engine leaves to us: the EXIF angle of a still.
int32_t exifTurnOf(const std::string& path, const EngineVideoInfo& video);

// Describes a picture as it is shown, with `turn` applied: upright, and that turn as its rotation.
EngineVideoInfo turnedUpright(EngineVideoInfo video, int32_t turn);

// A file as the source of a media.
struct SourceDescription {
    MediaKind kind = MediaKind::Image;
    PixelSize size;  // upright
    double aspectRatio = 0;
    int64_t duration = 0;
    std::optional<FileStamp> file;  // taken before the file was read, so that a change meanwhile shows later
};

// The engine's refusal of a path that it cannot take at all, as one that is empty or too long for its records. Asking
// the engine, rather than refusing the path here, keeps the reason where the host looks for it: in the engine's last
// error.
int32_t engineRefusal(const char* path);

// Nothing for a file with neither picture nor sound.
std::optional<SourceDescription> describeSource(const std::string& path);
void adoptSource(Media& media, const SourceDescription& source);

// Gives a still whose path now leads to another file, or to one written over, the size and turn of that file, and
// marks it to be placed again. Whether it did.
bool followReplacedStill(Media& media);

// Whether a file has a picture that a mask or a background can show.
bool hasPicture(const std::string& path);

}  // namespace tervyn
