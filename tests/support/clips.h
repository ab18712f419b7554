// Media files for tests, made and read back with the ffmpeg program, which shares no code path with our engine.
#pragma once

#include <string>
#include <vector>

#include "tests/support/picture.h"

namespace tervyn::test {

// Runs "ffmpeg <arguments> <scratch file>" and gives the file's path.
std::string makeWithFfmpeg(const std::string& name, const std::string& arguments);

// A nearly lossless H.264 clip in the scratch folder that shows each picture for the given time.
// It has a sine tone of half the full level when `toneHz` is above 0.
std::string makeClip(const std::string& name, const std::vector<Picture>& pictures, double secondsEach = 1,
                     int fps = 10, int toneHz = 0);
// A stereo sine tone at 44100 Hz; the name's extension gives the format.
std::string makeTone(const std::string& name, double seconds, int hz = 440, double amplitude = 0.5);

// Every frame of a movie.
std::vector<Picture> decodeFrames(const std::string& path);
// What ffprobe says of the first stream of a kind ('v' or 'a'), such as its "codec_name"; empty without the stream.
std::string probeStream(const std::string& path, char kind, const std::string& entry);

// Mono samples from -1 to 1.
struct Sound {
    int sampleRate = 44100;
    std::vector<float> samples;

    // The first channel of a file.
    static Sound load(const std::string& path);

    double seconds() const { return static_cast<double>(samples.size()) / sampleRate; }
    // The amplitude of the sine that has the power of the stretch between two times in seconds.
    double level(double from, double to) const;
    // The frequency of a single tone, from its zero crossings.
    double frequency(double from, double to) const;
};

}  // namespace tervyn::test
