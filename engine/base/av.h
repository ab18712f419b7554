// FFmpeg, with an owner type for each of its objects.
#pragma once

#include <memory>
#include <new>
#include <string>

#include "engine/base/failure.h"
#include "engine/base/units.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace tervyn::engine {

template <auto release>
struct Releaser {
    template <class T>
    void operator()(T* object) const {
        if constexpr (std::is_invocable_v<decltype(release), T*>) {
            release(object);
        } else {
            release(&object);
        }
    }
};
template <class T, auto release>
using Owned = std::unique_ptr<T, Releaser<release>>;

using FramePtr = Owned<AVFrame, av_frame_free>;
using PacketPtr = Owned<AVPacket, av_packet_free>;
using CodecContextPtr = Owned<AVCodecContext, avcodec_free_context>;
using IoPtr = Owned<AVIOContext, avio_closep>;

inline constexpr AVRational kMicroseconds{1, kSecond};

// For FFmpeg's allocators, which report a lack of memory with null.
template <class T>
T* allocated(T* object) {
    if (!object) throw std::bad_alloc();
    return object;
}

inline FramePtr newFrame() {
    return FramePtr(allocated(av_frame_alloc()));
}
inline PacketPtr newPacket() {
    return PacketPtr(allocated(av_packet_alloc()));
}
// Another reference to the same data.
inline FramePtr sharedFrame(const AVFrame& frame) {
    return FramePtr(allocated(av_frame_clone(&frame)));
}
inline PixelSize sizeOf(const AVFrame& frame) {
    return {frame.width, frame.height};
}

// A frame of that many samples, in the default layout of the format's channels.
FramePtr newAudioFrame(AudioFormat format, AVSampleFormat sampleFormat, int samples);

// Throws for a negative FFmpeg result.
void check(int result, ErrorKind kind, const std::string& what,
           std::source_location where = std::source_location::current());

class Options {
public:
    Options() = default;
    Options(const Options&) = delete;
    Options& operator=(const Options&) = delete;
    ~Options() { av_dict_free(&entries_); }

    void set(const char* key, const std::string& value) { av_dict_set(&entries_, key, value.c_str(), 0); }
    AVDictionary** get() { return &entries_; }

private:
    AVDictionary* entries_ = nullptr;
};

bool isRtmpAddress(const std::string& path);
// What the log calls a path. An address may hold a stream key, which does not belong there.
std::string loggedName(const std::string& path);

// Opens an RTMP address as such and anything else as a file, whatever it looks like.
int openIo(IoPtr& io, const std::string& path, int flags, const AVIOInterruptCB& interrupt = {});

}  // namespace tervyn::engine
