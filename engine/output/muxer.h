#pragma once

#include <memory>
#include <mutex>

#include "engine/base/av.h"
#include "platform/held_folder.h"

namespace tervyn::engine {

// A media file being written. It gets its name only when it is complete; until then, and after a
// failure, an earlier file of that name stays as it is.
class Muxer {
public:
    // The extension chooses the container.
    explicit Muxer(std::string path);
    Muxer(const Muxer&) = delete;
    Muxer& operator=(const Muxer&) = delete;
    ~Muxer();

    // AV_CODEC_ID_NONE for a container that holds no such stream.
    AVCodecID defaultVideoCodec() const;
    AVCodecID defaultAudioCodec() const;
    bool wantsGlobalHeaders() const { return context_->oformat->flags & AVFMT_GLOBALHEADER; }

    AVStream& addStream(const AVCodecContext& encoder);
    void start(bool indexFirst);
    // Encodes the frame, or drains the encoder for null, and writes what comes out. Each stream may
    // have a thread of its own.
    void encode(AVCodecContext& encoder, const AVStream& stream, const AVFrame* frame);
    void finish();

private:
    bool prefersH264AndAac() const;
    // Lets a container that holds packets back until its trailer free them, when the file is given up.
    void releaseHeldPackets();

    std::string path_;
    std::string temporaryPath_;
    // Where the temporary file was made, which a failure clears also when the output's folder has been swapped.
    std::unique_ptr<HeldFolder> folder_;
    IoPtr io_;
    Owned<AVFormatContext, avformat_free_context> context_;
    // The trailer is due from a written header on, and is written at most once.
    bool trailerDue_ = false;
    std::mutex writeMutex_;
};

}  // namespace tervyn::engine
