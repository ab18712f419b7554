/*
 * Mixes the sound of a slide and measures the result: its level, its pitch and the moment it gets
 * loud. Inputs are synthesised with FFmpeg from formulas, so the expected numbers follow from the
 * formula and the edits made. Most tests add sounds through the fixture, change their settings and
 * call slide.mix() again after each change. The last test measures files directly, without a
 * slide.
 */
#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <set>

#include "tests/engine/test_slide.h"

namespace tervyn::test {
namespace {

// Mono sound from an FFmpeg expression of the time t.
std::string makeSound(const std::string& name, const std::string& expression, int seconds, int rate = 44100) {
    // The single quotes keep FFmpeg from reading the commas of an expression such as
    // between(t,1,1.3) as the end of the filter. The double quotes are for the shell.
    return makeWithFfmpeg(name, "-f lavfi -i \"aevalsrc='" + expression + "':s=" + std::to_string(rate) +
                                    ":d=" + std::to_string(seconds) + '"');
}

// 200 Hz in its first second, 400 Hz in the next, and so on.
std::string makeSteps(const std::string& name) {
    // At each whole second both the old and the new tone have completed whole cycles, so the steps
    // join without a click.
    return makeSound(name, "0.5*sin(2*PI*200*(1+floor(t))*t)", 4);
}

// When the sound first gets loud after a time.
double onsetAfter(const Sound& sound, double from) {
    // The start must lie within the sound. If nothing gets loud after it, the result is the
    // sound's length. A tone of 1000 Hz and amplitude 0.5 passes 0.2 within 0.07 ms, so the
    // threshold hardly delays the onset.
    const auto start = sound.samples.begin() + std::lround(from * sound.sampleRate);
    const auto onset = std::find_if(start, sound.samples.end(), [](float sample) { return std::abs(sample) > 0.2f; });
    return static_cast<double>(onset - sound.samples.begin()) / sound.sampleRate;
}

class AudioTest : public testing::Test {
protected:
    // An end of 0 lets the sound run for its own length.
    SlideAudio* add(const std::string& path, int64_t start, int64_t end) {
        SlideAudio* audio = apiAddAudioMedia2(slide, path.c_str(), start, end, 2);
        EXPECT_NE(audio, nullptr);
        return audio;
    }

    TestSlide slide;
};

TEST_F(AudioTest, SumsSoundsWithTheirVolumesAndFades) {
    const std::string tone = makeTone("tone.wav", 3, 1000, 0.4);
    apiSetAudioMediaFadeTime(slide, add(tone, kSec, 0), kSec, kSec / 2);
    apiSetAudioMediaVolFactor(slide, add(tone, 2 * kSec, 3 * kSec), 0.5);
    // A clip without sound may be added and contributes nothing to the mix.
    add(makeNumberedClip("silent.mp4", 25), 0, kSec);
    const Sound sound = slide.mix();
    EXPECT_EQ(sound.samples.size(), 4u * 44100);
    // The first tone runs from 1 to 4 s. At 1.25 s it is a quarter into its fade, 0.4 / 4 = 0.1.
    // At 2.5 s the second adds 0.4 * 0.5 = 0.2 to make 0.6. At 3.75 s half of the closing fade is
    // done, which leaves 0.2.
    for (const auto& [time, level] : {std::pair{0.5, 0.0}, {1.25, 0.1}, {2.5, 0.6}, {3.25, 0.4}, {3.75, 0.2}}) {
        EXPECT_NEAR(sound.level(time - 0.02, time + 0.02), level, 0.01) << "at " << time;
    }
}

TEST_F(AudioTest, CutsAndRepeatsEveryFormatInTime) {
    for (const char* name : {"a.wav", "a.mp3", "a.m4a", "a.flac", "a.ogg", "a.opus"}) {
        SCOPED_TRACE(name);
        SlideAudio* audio = add(makeSound(name, "0.5*sin(2*PI*1000*t)*between(t,2.5,2.7)", 4, 48000), kSec, 5 * kSec);
        // The cut from 2 to 3.5 s holds the beep 0.5 s after its start. Placed at 1 s and repeated
        // each 1.5 s, it sounds at 1.5, 3 and 4.5 s, and the last round is broken off at 5 s.
        apiSetAudioMediaCutTime(slide, audio, 2 * kSec, 3 * kSec + kSec / 2);
        apiSetAudioMediaRepeat(slide, audio, 1, 0);
        const Sound sound = slide.mix();
        for (const double onset : {1.5, 3.0, 4.5}) {
            // Searching from a second earlier starts in the silence after the previous beep. The 3
            // ms allowed are far less than the delay that lossy encoders put in front of a sound,
            // so that delay has to be removed.
            EXPECT_NEAR(onsetAfter(sound, onset - 1), onset, 0.003);
            EXPECT_NEAR(sound.level(onset + 0.05, onset + 0.15), 0.5, 0.03);
        }
        // Leaves the slide empty, so that the next format is heard alone.
        apiClearAudioMedia(slide, audio);
    }
}

TEST_F(AudioTest, SpeedAndCurvesKeepThePitch) {
    SlideAudio* audio = add(makeSteps("steps.wav"), 0, 0);
    // Takes the times at which the four tones should end, the last of which is also the length of
    // the mix. The measured spans keep clear of the joins, where two tones meet.
    const auto expectSteps = [&](std::initializer_list<double> ends) {
        const Sound sound = slide.mix();
        EXPECT_NEAR(sound.seconds(), std::data(ends)[3], 0.001);
        double start = 0;
        int hz = 0;
        for (const double end : ends) {
            EXPECT_NEAR(sound.frequency(start + 0.04, end - 0.05), hz += 200, 6);
            EXPECT_NEAR(sound.level(start + 0.04, end - 0.05), 0.5, 0.01);
            start = end;
        }
    };
    apiSetAudioMediaPlaySpeed(slide, audio, 2);
    expectSteps({0.5, 1, 1.5, 2});
    apiSetAudioMediaPlaySpeed(slide, audio, 0.5);
    expectSteps({2, 4, 6, 8});
    // Each speed holds until the next point. The first second of the file plays at 4 and takes
    // 0.25 s, the next at 0.5 takes 2 s, and the rest keeps its pace. The curve also takes the
    // place of the speed of 0.5 set before.
    const SpeedCurvePoint curve[] = {{0, 4}, {1, 0.5}, {2, 1}, {4, 1}};
    apiSetAudioMediaCurveRate(slide, audio, curve, 4);
    expectSteps({0.25, 2.25, 3.25, 4.25});
}

TEST_F(AudioTest, ConsecutiveCutsOfOneFileSoundAsItDoesAndReadItOnce) {
    const std::string steps = makeSteps("steps.m4a");
    // The uncut file is the reference, both for the samples and for the bytes that one reading
    // costs.
    SlideAudio* whole = add(steps, 0, 4 * kSec);
    int64_t before = bytesRead();
    const Sound played = slide.mix();
    const int64_t wholeRead = bytesRead() - before;
    apiClearAudioMedia(slide, whole);
    constexpr int64_t kLengths[] = {37 * kMs, 100 * kMs, 13 * kMs, 250 * kMs};
    // The four lengths add up to 400 ms, so the 4 s fall into 40 cuts, each starting where the one
    // before ended, on the timeline and in the file alike.
    for (int64_t start = 0, cut = 0; start < 4 * kSec; start += kLengths[cut++ % std::size(kLengths)]) {
        const int64_t end = std::min(start + kLengths[cut % std::size(kLengths)], 4 * kSec);
        apiSetAudioMediaCutTime(slide, add(steps, start, end), start, end);
    }
    before = bytesRead();
    const Sound cut = slide.mix();
    // Allows one reading and 15% of the file on top, which opening and seeking afresh for each cut
    // would soon use up.
    EXPECT_LT(bytesRead() - before, wholeRead + std::filesystem::file_size(steps) * 0.15);
    ASSERT_EQ(cut.samples.size(), played.samples.size());
    for (size_t i = 0; i < cut.samples.size(); ++i) ASSERT_NEAR(cut.samples[i], played.samples[i], 1e-4) << "at " << i;
}

// A cut that starts a little after, or a little before, where the one before ended sounds as the file does there.
TEST_F(AudioTest, CutsThatSkipALittleOrGoBackSoundAsTheFileDoes) {
    const std::string steps = makeSteps("steps.m4a");
    SlideAudio* whole = add(steps, 0, 4 * kSec);
    const Sound played = slide.mix();
    apiClearAudioMedia(slide, whole);
    struct Cut {
        int64_t start;  // on the timeline
        int64_t from;   // in the file
    };
    constexpr int64_t kCutLength = 900 * kMs;
    // The second cut skips 250 ms, from 900 to 1150. It ends at 2050 in the file, so the third
    // goes back by 50 ms.
    constexpr Cut kCuts[] = {{0, 0}, {kCutLength, 1150 * kMs}, {2 * kCutLength, 2000 * kMs}};
    for (const Cut cut : kCuts) {
        apiSetAudioMediaCutTime(slide, add(steps, cut.start, cut.start + kCutLength), cut.from, cut.from + kCutLength);
    }
    const Sound cuts = slide.mix();
    // Going back seeks, which starts the conversion of the rate afresh: its samples lie within a hundredth of a sample
    // of those of reading through, where a sample's shift would differ by ten times this.
    constexpr float kMostDifference = 1e-3f;
    // At 44100 Hz the starts of these cuts fall on whole samples, such as 1150 ms on 50715, so
    // cutting off the fraction shifts nothing.
    const auto sampleAt = [&](int64_t time) { return static_cast<size_t>(time * played.sampleRate / kSec); };
    for (const Cut cut : kCuts) {
        SCOPED_TRACE(cut.start);
        for (size_t i = 0; i < sampleAt(kCutLength); ++i) {
            ASSERT_NEAR(cuts.samples.at(sampleAt(cut.start) + i), played.samples.at(sampleAt(cut.from) + i),
                        kMostDifference)
                << "at " << i;
        }
    }
}

TEST_F(AudioTest, StaysWithThePictureAfterTenMinutes) {
    // A beep starts with frame 25 of a clip whose length is no whole number of samples or packets.
    const std::string movie = makeNumberedClip(
        "clip.mp4", 73,
        std::string("-f lavfi -i \"aevalsrc='0.5*sin(2*PI*1000*t)*between(t,1,1.3)':s=48000:d=2.9\" ") + kWithBFrames);
    apiSetAudioSamples(slide, 11025);
    apiSetAudioChannels(slide, 1);
    SlideSource* source = slide.addClip(movie, 0, 606 * kSec).source;
    SlideAudio* audio = add(movie, 0, 606 * kSec);
    // Picture and sound repeat about 200 times in ten minutes, so an error of just 1 ms in each
    // round would grow to 200 ms, or five frames.
    apiSetMediaRepeat(slide, source);
    apiSetAudioMediaRepeat(slide, audio, 1, 0);
    for (const double speed : {1.0, 1.3}) {
        apiSetMediaPlaySpeed(slide, source, speed);
        apiSetAudioMediaPlaySpeed(slide, audio, speed);
        const Sound sound = slide.mix();
        double quiet = 600;
        while (sound.level(quiet, quiet + 0.1) > 0.01) quiet += 0.1;
        const int64_t beep = std::llround(onsetAfter(sound, quiet) * kSec);
        // A beep found a moment early still falls into the frame before, so 24 is accepted too.
        EXPECT_THAT(slide.numberAt(beep), testing::AnyOf(24, 25)) << "at speed " << speed;
    }
}

TEST_F(AudioTest, EveryEffectChangesTheSoundInItsOwnWay) {
    SlideAudio* audio = add(makeSound("voice.wav", "0.3*sin(2*PI*500*t)", 1), 0, 0);
    std::set<std::vector<float>> results;
    // The tone of 500 Hz is expected at 0.8 and 1.7 times its pitch.
    const std::map<int, double> pitches = {{QZ_AUDIO_EFFECT_DEEP, 400}, {QZ_AUDIO_EFFECT_CARTOON, 850}};
    for (int effect = QZ_AUDIO_EFFECT_NONE; effect <= QZ_AUDIO_EFFECT_UNDERWATER; ++effect) {
        SCOPED_TRACE(effect);
        ASSERT_EQ(apiSetAudioMediaFilter(slide, audio, effect), kOk);
        const Sound sound = slide.mix();
        EXPECT_GT(sound.level(0.7, 0.9), 0.05);
        // The insertion fails if an earlier effect gave exactly the same samples.
        EXPECT_TRUE(results.insert(sound.samples).second);
        if (pitches.contains(effect)) {
            EXPECT_NEAR(sound.frequency(0.2, 0.8), pitches.at(effect), 8);
        }
    }
    EXPECT_THAT(apiSetAudioMediaFilter(slide, audio, 13), IsError(ErrorKind::Invalid));
}

TEST_F(AudioTest, NoiseSuppressionGrowsWithItsLevelAndSparesTheSignal) {
    // Noise alone in the first second, then the noise with a tone.
    SlideAudio* audio = add(makeSound("noisy.wav", "0.01*(random(0)-0.5)+0.4*sin(2*PI*500*t)*gte(t,1)", 2), 0, 0);
    double previous = 1;
    for (int level = 0; level <= 4; ++level) {
        SCOPED_TRACE(level);
        ASSERT_EQ(apiSetAudioMediaNsLevel(slide, audio, level), kOk);
        const Sound sound = slide.mix();
        // The noise must drop by at least a fifth with each level. Starting from 1 makes the check
        // of level 0 a formality, as the noise stays within 0.005.
        EXPECT_LT(sound.level(0.5, 0.9), 0.8 * previous);
        previous = sound.level(0.5, 0.9);
        EXPECT_NEAR(sound.level(1.3, 1.8), 0.4, 0.02);
        // The tone must come through from its start, not after the suppression has taken time to
        // open.
        EXPECT_NEAR(onsetAfter(sound, 0), 1, 0.03);
    }
}

TEST_F(AudioTest, EqualiserAndFilterTextApply) {
    SlideAudio* audio = add(makeSteps("steps.wav"), 0, 0);
    // The other frequencies stay 0, which selects the standard frequency of their band, as the
    // gain of band 10 relies on.
    float frequencies[QZ_EQ_BAND_COUNT] = {800};
    float gains[QZ_EQ_BAND_COUNT] = {-20};
    gains[10] = -6;  // the standard band of 200 Hz
    ASSERT_EQ(apiSetAudioEq(slide, audio, frequencies, gains), kOk);
    ASSERT_EQ(apiSetAudioMediaFFmpegFilter(slide, audio, "volume=2"), kOk);
    // A video filter is refused, and the doubling set before stays in force, as the levels below
    // show.
    EXPECT_THAT(apiSetAudioMediaFFmpegFilter(slide, audio, "hflip"), IsError(ErrorKind::Invalid));
    const Sound sound = slide.mix();
    // Doubled, the tones reach 1. At 200 Hz, -6 dB halves that to 0.5, and at 800 Hz, -20 dB
    // leaves 0.1. The 400 Hz between them stays nearly whole.
    EXPECT_NEAR(sound.level(0.3, 0.9), 0.5, 0.03);
    EXPECT_GT(sound.level(1.3, 1.9), 0.85);
    EXPECT_NEAR(sound.level(3.3, 3.9), 0.1, 0.01);
}

TEST_F(AudioTest, PlaysPushedSamplesInOrder) {
    // Pushed samples carry no time, so the slide gets its length of 2 s here.
    apiSetTextTimeline(slide, 2 * kSec);
    SlideAudio* stream = apiAddAudioStream(slide);
    std::vector<float> floats(8000);
    std::vector<int16_t> shorts(2 * 24000);
    for (size_t i = 0; i < floats.size(); ++i) floats[i] = 0.5f * std::sin(2 * std::numbers::pi * 300 * i / 16000);
    // Both channels of a frame get the same value, hence i / 2. The amplitude is 8192 / 32768 =
    // 0.25.
    for (size_t i = 0; i < shorts.size(); ++i)
        shorts[i] = 8192 * std::sin(2 * std::numbers::pi * 700 * (i / 2) / 48000);
    const auto push = [&](int channels, int rate, int format, const auto& samples, int missingBytes = 0) {
        return apiPushAudioStreamData(slide, stream, channels, rate, format,
                                      reinterpret_cast<const uint8_t*>(samples.data()),
                                      samples.size() * sizeof samples[0] - missingBytes);
    };
    ASSERT_EQ(push(1, 16000, QZ_SAMPLE_FLOAT, floats), kOk);
    // A buffer that ends within a sample is refused as a whole. Had any of it been queued, the
    // good push after it would end late and break the silence checked from 1.1 s.
    EXPECT_THAT(push(2, 48000, QZ_SAMPLE_S16, shorts, 1), IsError(ErrorKind::Invalid));
    ASSERT_EQ(push(2, 48000, QZ_SAMPLE_S16, shorts), kOk);
    const Sound sound = slide.mix();
    EXPECT_NEAR(sound.frequency(0.1, 0.4), 300, 4);
    EXPECT_NEAR(sound.frequency(0.6, 0.9), 700, 4);
    EXPECT_NEAR(sound.level(0.6, 0.9), 0.25, 0.01);
    EXPECT_EQ(sound.level(1.1, 2), 0);
}

TEST(WavePoints, MeasureEqualSpans) {
    using testing::FloatNear;
    const std::string path = makeSound("ramp.wav", "0.25*floor(t)*sin(2*PI*441*t)", 3);
    std::array<float, 4> values{};
    ASSERT_EQ(apiCreateAudioWavePoint(path.c_str(), 0, 4 * kSec, 4, values.data()), kOk);
    // The levels of the three seconds, then 0 for the fourth, which lies past the end of the file.
    EXPECT_THAT(values, testing::Pointwise(FloatNear(0.001), {0.0, 0.25, 0.5, 0.0}));
    ASSERT_EQ(apiCreateAudioDBPoint(path.c_str(), kSec, 0, 2, values.data()), kOk);
    // Decibels follow the root mean square: 0.25 / sqrt(2) is -15.05 dB. An end of 0 means the end
    // of the file. Two points were asked for, so the last two values are still those of the call
    // before.
    EXPECT_THAT(values, testing::Pointwise(FloatNear(0.05), {-15.05, -9.03, 0.5, 0.0}));
    ASSERT_EQ(apiCreateAudioDBPoint(makeNumberedClip("silent.mp4", 5).c_str(), 0, 0, 4, values.data()), kOk);
    // Silence and a file without sound give -100, not minus infinity.
    EXPECT_THAT(values, testing::Each(-100));
    EXPECT_THAT(apiCreateAudioWavePoint("missing.wav", 0, 0, 4, values.data()), IsError(ErrorKind::CannotOpen));
    const std::string slow = makeWithFfmpeg("1-hz.wav", "-f lavfi -i sine=sample_rate=1:duration=4000");
    EXPECT_THAT(apiCreateAudioWavePoint(slow.c_str(), 0, 0, 4, values.data()), IsError(ErrorKind::CannotDecode));
}

}  // namespace
}  // namespace tervyn::test
