#pragma once

#include <span>
#include <vector>

#include "engine/base/resampler.h"
#include "engine/decode/stream_decoder.h"

namespace tervyn::engine {

// The sound of a file as the mix's samples, placed by its timestamps: gaps, and whatever lies
// before its start or after its end, are silence.
class AudioReader {
public:
    AudioReader(std::string path, AudioFormat format, std::stop_token stop = {});

    // Reading on from where the last call ended, or from a little after it, never seeks.
    void read(int64_t position, std::span<float> samples);
    bool readsOnTo(int64_t position) const;

    const std::string& path() const { return path_; }

private:
    void seek(int64_t position);
    void decodeChunk();
    int64_t chunkEnd() const { return chunkStart_ + std::ssize(chunk_) / format_.channels; }

    std::string path_;
    AudioFormat format_;
    StreamDecoder decoder_;
    Resampler resampler_;
    std::vector<float> chunk_;
    int64_t chunkStart_ = 0;
    int64_t position_ = 0;
    bool placed_ = false;  // whether a chunk has been placed since the last seek
    bool ended_ = false;
};

}  // namespace tervyn::engine
