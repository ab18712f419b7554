/*
 * Builds shell commands for ffmpeg and ffprobe and measures what they give back. Pictures go in as
 * one headerless RGBA file and come out the same way through a pipe, so sizes have to be passed or
 * probed separately. Sounds are read as raw floats, from which level and frequency are computed
 * over a stretch of time.
 */
#include "tests/support/clips.h"

#include <cmath>
#include <cstring>
#include <span>

#include "platform/text.h"
#include "tests/support/files.h"

namespace tervyn::test {
namespace {

// Gives input options only; the caller adds the output. The single expression serves both stereo
// channels, and the quotes keep the shell away from its brackets.
std::string toneInput(double seconds, int hz, double amplitude) {
    return formatText("-f lavfi -i 'aevalsrc=%g*sin(2*PI*%d*t):c=stereo:s=44100:d=%g'", amplitude, hz, seconds);
}

// The view is valid while `sound` keeps its samples. Times past the end are cut to it, so 0.5 to 1
// of a 0.75 second sound is samples 22050 to 33075. Times must not be negative, nor `from` beyond
// `to`, or the unsigned length wraps.
std::span<const float> stretch(const Sound& sound, double from, double to) {
    const auto index = [&](double time) { return std::min<size_t>(time * sound.sampleRate, sound.samples.size()); };
    return std::span(sound.samples).subspan(index(from), index(to) - index(from));
}

}  // namespace

std::string makeWithFfmpeg(const std::string& name, const std::string& arguments) {
    const std::string path = scratchPath(name);
    runCommand("ffmpeg -nostdin -v error -y " + arguments + " '" + path + "'");
    return path;
}

// All pictures need the size of the first, and even sides because of yuv420p. Frame counts are
// rounded per picture: 0.25 seconds at 10 fps makes 3 frames.
std::string makeClip(const std::string& name, const std::vector<Picture>& pictures, double secondsEach, int fps,
                     int toneHz) {
    std::string bytes;
    for (const Picture& picture : pictures) {
        for (long frame = 0; frame < std::lround(secondsEach * fps); ++frame) {
            bytes.append(reinterpret_cast<const char*>(picture.pixels.data()), picture.pixels.size() * sizeof(Rgba));
        }
    }
    const std::string frames = formatText("-f rawvideo -pix_fmt rgba -s %dx%d -r %d -i '%s' ", pictures.at(0).width,
                                          pictures.at(0).height, fps, scratchFile(name + ".raw", bytes).c_str());
    const std::string tone = toneHz > 0 ? toneInput(secondsEach * pictures.size(), toneHz, 0.5) : "";
    return makeWithFfmpeg(name, frames + tone +
                                    " -sws_flags accurate_rnd -c:v libx264 -preset veryfast -qp 4 -threads 1"
                                    " -pix_fmt yuv420p -colorspace smpte170m -color_range tv");
}

std::string makeTone(const std::string& name, double seconds, int hz, double amplitude) {
    return makeWithFfmpeg(name, toneInput(seconds, hz, amplitude));
}

// Passthrough keeps ffmpeg from repeating or dropping frames to even out the rate. Without a video
// stream the probed text is empty and std::stoi throws.
std::vector<Picture> decodeFrames(const std::string& path) {
    const int width = std::stoi(probeStream(path, 'v', "width"));
    const int height = std::stoi(probeStream(path, 'v', "height"));
    const std::string bytes = runCommand("ffmpeg -nostdin -v error -i '" + path +
                                         "' -fps_mode passthrough -sws_flags accurate_rnd+full_chroma_int"
                                         " -f rawvideo -pix_fmt rgba -");
    const size_t frameBytes = sizeof(Rgba) * width * height;
    std::vector<Picture> frames;
    for (size_t offset = 0; offset + frameBytes <= bytes.size(); offset += frameBytes) {
        frames.push_back(Picture::fromRgba(bytes.data() + offset, width, height));
    }
    return frames;
}

std::string probeStream(const std::string& path, char kind, const std::string& entry) {
    return std::string(trimmed(runCommand(
        formatText("ffprobe -v error -select_streams %c:0 -show_entries stream=%s -of default=nw=1:nk=1 '%s'", kind,
                   entry.c_str(), path.c_str()))));
}

Sound Sound::load(const std::string& path) {
    Sound sound;
    const std::string bytes = runCommand(formatText(
        "ffmpeg -nostdin -v error -i '%s' -af 'pan=mono|c0=c0' -ar %d -f f32le -", path.c_str(), sound.sampleRate));
    sound.samples.resize(bytes.size() / sizeof(float));
    // An empty vector may have a null data pointer, which memcpy must not be given.
    if (!bytes.empty()) std::memcpy(sound.samples.data(), bytes.data(), sound.samples.size() * sizeof(float));
    return sound;
}

// A sine of amplitude A has a mean square of A * A / 2, hence the 2: amplitude 0.5 gives 0.125,
// and sqrt(0.25) is 0.5 again.
double Sound::level(double from, double to) const {
    const auto part = stretch(*this, from, to);
    double power = 0;
    for (const float sample : part) power += sample * sample;
    return part.empty() ? 0 : std::sqrt(2 * power / part.size());
}

// Counts one rise through zero per period. A rise missed at an edge matters more in a short
// stretch: over 0.1 seconds it shifts the result by 10 Hz.
double Sound::frequency(double from, double to) const {
    const auto part = stretch(*this, from, to);
    int rises = 0;
    for (size_t i = 1; i < part.size(); ++i) rises += part[i - 1] < 0 && part[i] >= 0;
    return part.empty() ? 0 : static_cast<double>(rises) * sampleRate / part.size();
}

}  // namespace tervyn::test
