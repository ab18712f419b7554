#pragma once

#include <memory>
#include <vector>

#include "engine/decode/audio_reader.h"

namespace tervyn::engine {

// The readers of sounds that have played out, kept for a while for a sound that goes on from where one of them
// stopped, as the cuts of a long take do: reading on costs less than opening the file again and seeking. One thread
// uses it.
class SpareReaders {
public:
    void keep(std::unique_ptr<AudioReader> reader);
    // One of the file that stands at or a little before the position, or null.
    std::unique_ptr<AudioReader> take(const std::string& path, int64_t position);
    // Closes those that were kept before the last call, so that a reader waits one round for its successor.
    void age();

private:
    struct Spare {
        std::unique_ptr<AudioReader> reader;
        bool old = false;
    };
    std::vector<Spare> spares_;
};

}  // namespace tervyn::engine
