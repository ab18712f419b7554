/*
 * Reports what a media file contains, takes pictures from it and measures its loudness for
 * drawing. A MediaReader probes the file when opened but creates its video cursor at the first
 * snapshot, then reuses cursor and scaler for later ones. The audio functions need no reader: they
 * open the path themselves, split a time range into equal pieces and turn the peak or mean square
 * of a piece into one value.
 */
#include "tervyn_base/media.h"

#include <cmath>

#include "engine/base/pixels.h"
#include "engine/decode/audio_reader.h"
#include "engine/decode/probe.h"
#include "engine/decode/video_cursor.h"
#include "engine/exports/slide_handle.h"

namespace tervyn {

using namespace engine;

// The member order matters: facts is initialised by probing path, so path has to be declared, and
// therefore set, before it.
struct MediaReader {
    std::string path;
    MediaFacts facts = probe(path);
    std::optional<VideoCursor> cursor;
    Scaler scaler;
    bool stepping = false;
};

namespace {

// Stands in for the logarithm of zero, which would be minus infinity.
constexpr double kSilenceDb = -100;
constexpr int64_t kLevelBlock = 4096;

void copyFacts(const MediaFacts& facts, EngineAudioInfo* audio, EngineVideoInfo* video) {
    if (audio) *audio = facts.audio;
    if (video) *video = facts.video;
}

// Null can come only from frameAfter, in stepping mode; the other two calls return references.
// Only those two have the time limited to the file's duration.
const AVFrame* findFrame(MediaReader& reader, int64_t time, int32_t mode) {
    if (!reader.cursor) reader.cursor.emplace(reader.path);
    try {
        if (reader.stepping) return reader.cursor->frameAfter(clampTime(time));
        time = std::clamp<int64_t>(time, 0, reader.facts.duration);
        return mode == QZ_SNAPSHOT_KEY_FRAME ? &reader.cursor->keyFrameAt(time) : &reader.cursor->frameAt(time);
    } catch (...) {
        // A cursor that failed is thrown away, so the next snapshot opens the file afresh instead
        // of continuing from a broken state.
        reader.cursor.reset();
        throw;
    }
}

struct Level {
    float peak = 0;
    double meanSquare = 0;
};

// Reads in blocks to bound memory: 10000 samples per channel are read as 4096, 4096 and 1808. An
// empty range skips the loop and yields the zero Level, so the division below never sees a zero
// length.
Level measure(AudioReader& reader, AudioFormat format, int64_t first, int64_t end) {
    Level level;
    std::vector<float> samples;
    for (int64_t at = first; at < end; at += kLevelBlock) {
        samples.resize(std::min(kLevelBlock, end - at) * format.channels);
        reader.read(at, samples);
        for (const float sample : samples) {
            level.peak = std::max(level.peak, std::abs(sample));
            // Dividing each square by the total count makes the running sum end as the mean.
            level.meanSquare += double{sample} * sample / ((end - first) * format.channels);
        }
    }
    return level;
}

// An end of 0 means the end of the file. Results gather in a local vector and are copied out last,
// so a failure leaves the caller's array unchanged.
int32_t writeLevels(const char* path, int64_t start, int64_t end, int32_t count, float* values,
                    float (*valueOf)(Level)) {
    return guarded([&] {
        require(values && count > 0 && start >= 0 && (end == 0 || end > start) && !isRtmpAddress(checkedPath(path)));
        const MediaFacts facts = probe(path);
        // Prefilled with the value for silence, which is what a file without audio returns.
        std::vector<float> levels(count, valueOf({}));
        if (facts.hasAudio()) {
            const AudioFormat own{facts.audio.channels, facts.audio.sampleRate};
            const AudioFormat format = own.isValid() ? own : AudioFormat{};
            AudioReader reader(path, format);
            const int64_t fileEnd = format.sampleAt(facts.duration);
            const int64_t first = format.sampleAt(clampTime(start));
            const int64_t length = std::max<int64_t>((end > 0 ? format.sampleAt(clampTime(end)) : fileEnd) - first, 0);
            // Neighbouring pieces share an edge, so no sample is lost or counted twice. A length
            // of 10 in 4 pieces gives edges 0, 3, 5, 8, 10. Edges beyond the file collapse onto
            // its end, making those pieces empty and thus silent.
            const auto edge = [&](int32_t i) { return std::min(first + av_rescale(length, i, count), fileEnd); };
            for (int32_t i = 0; i < count; ++i) levels[i] = valueOf(measure(reader, format, edge(i), edge(i + 1)));
        }
        std::ranges::copy(levels, values);
    });
}

}  // namespace

int32_t apiGetMediaInfo(const char* path, int64_t* duration, EngineAudioInfo* audio, EngineVideoInfo* video) {
    return guarded([&] {
        const MediaFacts facts = probe(checkedPath(path));
        if (duration) *duration = facts.duration;
        copyFacts(facts, audio, video);
    });
}

MediaReader* MediaOpen(const char* path) {
    return guarded([&] { return new MediaReader{.path = checkedPath(path)}; });
}

int32_t MediaGetInfo(MediaReader* reader, EngineAudioInfo* audio, EngineVideoInfo* video) {
    return guarded([&] {
        require(reader);
        copyFacts(reader->facts, audio, video);
    });
}

int64_t MediaGetDuration(MediaReader* reader) {
    return reader ? reader->facts.duration : 0;
}

// While enabled, MediaSnapshot returns the frame after the given time and ignores its mode.
int32_t MediaSetMoreTrialerTimeNotifyStauts(MediaReader* reader, int32_t enabled) {
    return guarded([&] {
        require(reader);
        reader->stepping = enabled != 0;
    });
}

// time carries the requested time in and the found frame's own time out. Without a frame the
// result is 0, and time and pixels stay as they were.
int32_t MediaSnapshot(MediaReader* reader, int64_t* time, int32_t width, int32_t height, uint8_t* pixels,
                      int32_t mode) {
    return guarded([&] {
        require(reader && time && pixels && PixelSize{width, height}.isValid());
        const AVFrame* frame = findFrame(*reader, *time, mode);
        if (!frame) return 0;
        drawUpright(reader->scaler, *frame, reader->cursor->rotation(), {width, height}, pixels);
        *time = frame->pts;
        return kOk;
    });
}

void MediaClose(MediaReader* reader) {
    delete reader;
}

int32_t apiCreateAudioWavePoint(const char* path, int64_t start, int64_t end, int32_t count, float* values) {
    // Float samples can exceed full scale, so the peak is capped at 1.
    return writeLevels(path, start, end, count, values, [](Level level) { return std::min(level.peak, 1.0f); });
}

int32_t apiCreateAudioDBPoint(const char* path, int64_t start, int64_t end, int32_t count, float* values) {
    return writeLevels(path, start, end, count, values, [](Level level) {
        // Ten times the logarithm of a mean square equals twenty times that of the RMS: 0.01 gives
        // -20 dB. Silence is raised to the floor.
        return static_cast<float>(std::max(kSilenceDb, 10 * std::log10(level.meanSquare)));
    });
}

}  // namespace tervyn
