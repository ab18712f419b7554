/*
 * Checks what a project sounds like by exporting it and measuring the level and pitch of the
 * result. threeTones() gives a clip whose pitch tells which second of it is heard, and
 * expectTones() compares chosen moments of an export with the expected pitches. Several tests
 * export one project twice, so that an edit has to reach sound already built. Those of SoundEdit
 * run once for each edit stage: they set up, call enterStageWithSound(), edit, then listen.
 */
#include <array>
#include <cmath>
#include <numbers>

#include "tests/host/edit_stages.h"
#include "tests/support/clips.h"

namespace tervyn::test {
namespace {

constexpr double kLevelTolerance = 0.03;

// One second each of 300, 600 and 1200 Hz at half the full level, under a black picture.
std::string threeTones() {
    // The pitch doubles with each whole second: at t = 1.5 it is 300 * 2 = 600 Hz. The switches
    // fall on whole cycles, so they make no click, and PCM adds no coding loss.
    return makeWithFfmpeg("tones.mov",
                          "-f lavfi -i color=black:s=64x36:r=10:d=3 -f lavfi -i "
                          "\"aevalsrc='0.5*sin(2*PI*300*pow(2,floor(t))*t)':c=stereo:d=3\" -c:a pcm_s16le");
}

// What is heard around each time; 0 Hz is silence.
void expectTones(const Sound& sound, std::initializer_list<std::pair<double, double>> expected) {
    for (const auto& [time, hz] : expected) {
        SCOPED_TRACE(time);
        // The window reaches 0.1 s to either side, so a listed time must keep that distance from a
        // change. Pitch may be off by a twentieth, 30 Hz at 600, far less than the step to the
        // next tone.
        EXPECT_NEAR(sound.level(time - 0.1, time + 0.1), hz > 0 ? 0.5 : 0, 2 * kLevelTolerance);
        if (hz > 0) {
            EXPECT_NEAR(sound.frequency(time - 0.1, time + 0.1), hz, hz / 20);
        }
    }
}

TEST(Music, HasItsLengthAndLevelInMoviesAndSoundFiles) {
    TestProject project;
    project.add(kRed, 0, 2);
    // The music runs from 0.5 to 3 s, past the picture's end at 2 s, and sets the length. Its one
    // second of tone has to repeat, and half volume on a tone of 0.5 gives 0.25.
    ASSERT_NE(QZAddAudioMedia(project, makeTone("tone.wav", 1).c_str(), 0.5, 0, 0, seconds(0.5), seconds(3)), nullptr);
    for (const char* name : {"out.wav", "out.mp4"}) {
        SCOPED_TRACE(name);
        const Sound sound = Sound::load(project.exportTo(name));
        EXPECT_NEAR(sound.seconds(), 3, 0.05);
        EXPECT_NEAR(sound.level(0, 0.4), 0, 0.001);
        EXPECT_NEAR(sound.level(0.6, 2.9), 0.25, 0.01);
    }
}

TEST(Music, DeletingAndClearing) {
    TestProject project;
    QZMedia* video = project.add(threeTones(), 0, 3).media;
    const std::string tone = makeTone("tone.wav", 3, 2000);
    QZAddAudioMedia(project, tone.c_str(), 1, 0, 0, 0, seconds(3));
    EXPECT_EQ(QZClearAudioMedias(project), 0);

    QZAudioMedia* music = QZAddAudioMedia(project, tone.c_str(), 1, 0, 0, 0, seconds(3));
    project.exportTo("first.wav");
    EXPECT_OK(QZDeleteAudioMedia(music));
    EXPECT_ERROR(QZSetAudioMediaVolFactor(music, 1), QZ_ERROR_INVALID);
    EXPECT_OK(QZClearAudioMedias(project));
    // The video no longer points at its deleted sound, and gets a new one.
    EXPECT_OK(QZSetMediaAudioFactor(video, 1));
    expectTones(Sound::load(project.exportTo("second.wav")), {{0.5, 300}, {2.5, 1200}});
}

TEST(Music, AMissingFileFailsTheExportButNotThePreview) {
    static std::pair<int32_t, std::string> reported;
    TestProject project;
    project.add(kRed);
    QZSetErrorNotifyCB(project, [](int32_t code, const char* path) { reported = {code, path ? path : ""}; });
    const std::string path = scratchPath("late.wav");
    ASSERT_NE(QZAddAudioMedia(project, path.c_str(), 1, 0, 0, 0, seconds(1)), nullptr);
    project.startPreview();
    EXPECT_OK(QZPreview(project));

    QZSetOutPath(project, scratchPath("out.mp4").c_str());
    EXPECT_ERROR(QZEditMedia(project), QZ_ERROR_CANNOT_OPEN);
    EXPECT_THAT(reported, testing::Pair(QZ_NOTIFY_FILE_MISSING, path));

    makeTone("late.wav", 1);
    expectTones(Sound::load(project.exportTo()), {{0.5, 440}});
}

TEST(Music, SettersRefuseWhatNoBuildCanUseAndKeepTheOldValue) {
    TestProject project;
    project.add(kRed);
    const std::string tone = makeTone("tone.wav", 1);
    EXPECT_EQ(QZAddAudioMedia(project, tone.c_str(), -1, 0, 0, 0, seconds(1)), nullptr);
    QZAudioMedia* music = QZAddAudioMedia(project, tone.c_str(), 0.5, 0, 0, 0, seconds(1));
    std::array<float, QZ_EQ_BAND_COUNT> frequencies{};
    std::array<float, QZ_EQ_BAND_COUNT> gains{NAN};
    int row = 0;
    // The calls run in the order listed before the loop body starts, so row 4 is the noise level
    // of 99. areverse is a valid filter, but gives nothing until its input ends.
    for (const int32_t result :
         {QZSetAudioMediaVolFactor(music, -3), QZSetAudioMediaVolFactor(music, 5000), QZSetAudioMediaEffect(music, 99),
          QZSetAudioMediaEffect(music, -1), QZSetAudioMediaNsLevel(music, 99), QZSetAudioMediaNsLevel(music, -1),
          QZSetAudioMediaFFmpegFilter(music, "not a filter ("), QZSetAudioMediaFFmpegFilter(music, "areverse"),
          QZSetAudioMediaEQ(music, frequencies.data(), gains.data())}) {
        EXPECT_ERROR(result, QZ_ERROR_INVALID) << "row " << row;
        ++row;
    }
    // Silent samples are samples; only a chain that gives none at all is refused.
    for (const char* silencing : {"volume=0", "aeval=0"}) {
        EXPECT_OK(QZSetAudioMediaFFmpegFilter(music, silencing)) << silencing;
    }
    ASSERT_OK(QZSetAudioMediaFFmpegFilter(music, nullptr));
    EXPECT_NEAR(Sound::load(project.exportTo("out.wav")).level(0.2, 0.8), 0.25, 0.01);
}

TEST(Music, AFilterChainThatNoLongerFitsTheSoundIsLeftOut) {
    TestProject project;
    project.add(kRed);
    QZAudioMedia* music = QZAddAudioMedia(project, makeTone("tone.wav", 1).c_str(), 1, 0, 0, 0, seconds(1));
    // Swapping left and right needs two channels: the chain is accepted while the project has
    // them, and the tone must still be heard once it cannot run.
    ASSERT_OK(QZSetAudioMediaFFmpegFilter(music, "channelmap=map=FR-FL|FL-FR"));
    // Mono, it has no second channel to swap with.
    ASSERT_OK(QZSetAudioChannels(project, 1));
    expectTones(Sound::load(project.exportTo("out.wav")), {{0.5, 440}});
}

TEST(Music, PushedSamplesPlay) {
    TestProject project;
    project.add(kRed, 0, 2);
    QZAudioMedia* stream = QZAddAudioStream(project);
    // Two interleaved channels make these 22050 frames, or 0.5 s. A cycle of 100 values is 50
    // frames, so the pitch is 44100 / 50 = 882 Hz, and at 1.5 s nothing is left to play.
    std::vector<float> samples(44100);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(2 * std::numbers::pi_v<float> * i / 100);
    const auto push = [&](int32_t format) {
        return QZPushAudioStreamData(stream, 2, 44100, format, reinterpret_cast<const uint8_t*>(samples.data()),
                                     static_cast<int32_t>(samples.size() * sizeof(float)));
    };
    // The stream takes samples once an export has built the project, not before.
    EXPECT_ERROR(push(QZ_SAMPLE_FLOAT), QZ_ERROR_INVALID);
    project.exportTo("built.mp4");
    EXPECT_ERROR(push(3), QZ_ERROR_INVALID);
    EXPECT_OK(push(QZ_SAMPLE_FLOAT));
    expectTones(Sound::load(project.exportTo("out.mp4")), {{0.25, 882}, {1.5, 0}});
}

TEST(Music, WaveAndLevelPoints) {
    const std::string tone = makeTone("tone.wav", 1);
    std::array<float, 4> values{};
    EXPECT_OK(QZCreateAudioWavePoint(tone.c_str(), 0, 0, 4, values.data()));
    EXPECT_THAT(values, testing::Each(testing::FloatNear(0.5f, 0.02f)));
    EXPECT_OK(QZCreateAudioDBPoint(tone.c_str(), 0, 0, 4, values.data()));
    // The level is that of the mean power: a sine of peak 0.5 has 0.5 / 1.414 = 0.354, which is 20
    // * log10(0.354) = -9 dB. The wave points give the peak itself.
    EXPECT_THAT(values, testing::Each(testing::FloatNear(-9, 0.3f)));
    EXPECT_LT(QZCreateAudioDBPoint(tone.c_str(), 0, 0, 4, nullptr), 0);
}

TEST(VideoSound, OnlyUnmutedVideosAndStickersHaveIt) {
    TestProject project;
    const std::string clip = threeTones();
    QZSetMediaMute(project.add(clip, 0, 3).media);
    // Lies over the muted video from 1 to 2 s, so silence at 1.5 s shows that an overlay adds no
    // sound. The sticker after it starts its clip afresh, hence 300 Hz at 2.5 s.
    QZAddOverlay(project, clip.c_str(), seconds(1), seconds(2));
    QZRect rect{};
    QZAddSticker(project, clip.c_str(), seconds(2), seconds(3), &rect);
    for (const char* name : {"out.wav", "out.mp4"}) {
        expectTones(Sound::load(project.exportTo(name)), {{0.5, 0}, {1.5, 0}, {2.5, 300}});
    }
}

TEST(VideoSound, EditsBetweenTwoExportsReachTheSecond) {
    TestProject project;
    const std::string clip = threeTones();
    QZScene* first = project.add(clip, 0, 1).scene;
    QZMedia* second = project.add(clip, 1, 2).media;
    QZScene* third = project.add(clip, 2, 3).scene;
    QZSetSceneTransition(project, first, stillFile(Picture(8, 8, kGrey)).c_str(), seconds(1));
    project.exportTo("first.wav");

    // Without its transition the first scene keeps its full level at 0.8 s. The third, moved to 3
    // s, leaves silence from 2 to 3 s and starts its clip at 300 Hz.
    QZDeleteSceneTransition(project, first);
    QZSetMediaMute(second);
    QZUpdateSceneTimeline(third, seconds(3), seconds(4));
    expectTones(Sound::load(project.exportTo("second.mp4")), {{0.8, 300}, {1.5, 0}, {2.5, 0}, {3.5, 300}});
}

TEST(VideoSound, RepeatsWithItsPictureAfterASpeedChangeInAPreview) {
    TestProject project;
    const auto [scene, media] = project.add(makeClip("clip.mov", {Picture(128, 72, kRed)}, 2, 10, 440), 0, 2);
    project.startPreview();
    const auto expectAt = [&](double time, bool plays) {
        EXPECT_EQ(project.snapshot(time).count(kRed, kCodecTolerance) > 0, plays) << time;
        expectTones(Sound::load(project.exportTo("out.wav")), {{time, plays ? 440 : 0}});
    };
    // Silent music keeps the export running to 4 s, so that 3.5 s, after the scene, can be
    // measured.
    QZAddAudioMedia(project, makeTone("silence.wav", 1).c_str(), 0, 0, 0, 0, seconds(4));
    // At double speed the 2 s clip lasts 1 s, so the scene from 1 to 3 s shows it twice: 2.5 s
    // falls in the second pass.
    EXPECT_OK(QZSetMediaPlaySpeed(media, 2));
    EXPECT_OK(QZUpdateSceneTimeline(scene, seconds(1), seconds(3)));
    expectAt(1.5, true);
    expectAt(2.5, true);
    expectAt(3.5, false);
}

class SoundEdit : public StagedEditTest {
protected:
    void enterStageWithSound() {
        // A sound-only export comes first, so that at this stage the edits meet sound that has
        // been built.
        if (GetParam() == EditStage::Built) project.exportTo("built.wav");
        enterStage();
    }

    Sound heard() { return Sound::load(project.exportTo("out.wav")); }
};
INSTANTIATE_FOR_EACH_STAGE(SoundEdit);

TEST_P(SoundEdit, MusicTiming) {
    QZAudioMedia* music = QZAddAudioMedia(project, threeTones().c_str(), 1, 0, 0, 0, seconds(3));
    project.add(kRed, 0, 6);
    enterStageWithSound();
    // The cut leaves 600 and 1200 Hz, which fill 1 to 3 s and then repeat: 3.5 s is 600 Hz again.
    // At half speed the cut lasts 4 s, so 1 to 3 s is 600 Hz and 3 to 5 s 1200 Hz, with the pitch
    // unchanged.
    EXPECT_OK(QZSetAudioMediaCutTime(music, seconds(1), seconds(3)));
    EXPECT_OK(QZSetAudioMediaTimeline(music, seconds(1), seconds(5)));
    expectTones(heard(), {{0.5, 0}, {1.5, 600}, {2.5, 1200}, {3.5, 600}});
    EXPECT_OK(QZSetAudioMediaPlaySpeed(music, 0.5));
    expectTones(heard(), {{2.5, 600}, {3.5, 1200}});
    // A cut to the end always starts at 0.
    EXPECT_OK(QZSetAudioMediaCutTime(music, seconds(2), 0));
    expectTones(heard(), {{1.5, 300}});
}

TEST_P(SoundEdit, MusicTreatment) {
    QZAudioMedia* music = QZAddAudioMedia(project, makeTone("tone.wav", 4, 1000).c_str(), 1, 0, 0, 0, seconds(4));
    project.add(kRed, 0, 4);
    enterStageWithSound();
    std::array<float, QZ_EQ_BAND_COUNT> frequencies{1000};
    // A gain of -6 dB at 1000 Hz halves the tone: with the volume and the filter, 0.5 * 0.5 * 4 *
    // 0.5 = 0.5. Midway through the 1 s fade, 0.25 is left.
    std::array<float, QZ_EQ_BAND_COUNT> gains{-6};
    EXPECT_OK(QZSetAudioMediaEQ(music, frequencies.data(), gains.data()));
    EXPECT_OK(QZSetAudioMediaVolFactor(music, 4));
    EXPECT_OK(QZSetAudioMediaFFmpegFilter(music, "volume=0.5"));
    EXPECT_OK(QZSetAudioMediaFadeTime(music, seconds(1), 0));
    const Sound sound = heard();
    EXPECT_NEAR(sound.level(0.45, 0.55), 0.25, kLevelTolerance);
    EXPECT_NEAR(sound.level(2, 3), 0.5, kLevelTolerance);

    EXPECT_OK(QZSetAudioMediaEffect(music, QZ_AUDIO_EFFECT_DEEP));
    EXPECT_LT(heard().frequency(2, 3), 950);
}

TEST_P(SoundEdit, NoiseSuppressionQuietensHiss) {
    const std::string hiss = makeWithFfmpeg(
        "hiss.mov", "-f lavfi -i color=s=64x36:r=10:d=2 -f lavfi -i anoisesrc=a=0.005:d=2:seed=1 -c:a pcm_s16le");
    QZMedia* video = project.add(hiss, 0, 2).media;
    QZAudioMedia* music = QZAddAudioMedia(project, hiss.c_str(), 1, 0, 0, seconds(2), seconds(4));
    enterStageWithSound();
    EXPECT_OK(QZSetMediaAudioNsLevel(video, 4));
    EXPECT_OK(QZSetAudioMediaNsLevel(music, 4));
    const Sound suppressed = heard();
    EXPECT_OK(QZSetMediaAudioNsLevel(video, 0));
    EXPECT_OK(QZSetAudioMediaNsLevel(music, 0));
    const Sound plain = heard();
    // The window at 1 s lies in the video and the one at 3 s in the music, so both settings are
    // tested, away from the start of either sound.
    for (const double time : {1, 3}) EXPECT_LT(suppressed.level(time, time + 0.8), plain.level(time, time + 0.8) / 2);
}

TEST_P(SoundEdit, VideoSoundStaysWithItsPicture) {
    const auto [scene, media] = project.add(threeTones(), 0, 3);
    project.addPictureInPicture(stillFile(Picture(8, 8, kRed)), {0, 0, 1, 1}, 0, 8);
    enterStageWithSound();
    // The clip starts 1 s into its scene, at 3 s, and from its own second 1: 3.5 s gives 600 Hz,
    // 4.5 s 1200 Hz, 5.5 s the repeat.
    EXPECT_OK(QZSetMediaTimeLine(media, seconds(1), 0));
    EXPECT_OK(QZSetMediaCutTime(media, seconds(1), 0));
    EXPECT_OK(QZUpdateSceneTimeline(scene, seconds(2), seconds(7)));
    expectTones(heard(), {{2.5, 0}, {3.5, 600}, {4.5, 1200}, {5.5, 600}});

    const QZSpeedPoint half[] = {{0, 0.5}, {1, 0.5}};
    EXPECT_OK(QZSetMediaCurvePoint(media, half, 2));
    expectTones(heard(), {{4.5, 600}, {5.5, 1200}});
}

// A transition shorter than the overlap dissolves where the next scene starts; the sound goes with the picture.
TEST_P(SoundEdit, EndsWhereAnOverlapShorterThanItsTransitionHasCoveredIt) {
    QZScene* outgoing = project.add(makeClip("low.mov", {Picture(64, 36, kRed)}, 5, 10, 440), 0, 5).scene;
    QZScene* incoming = project.add(makeClip("high.mov", {Picture(64, 36, kBlue)}, 4, 10, 880), 3, 7).scene;
    EXPECT_OK(QZSetSceneTransitionMode(project, outgoing, QZ_TRANSITION_OVERLAP));
    enterStageWithSound();
    EXPECT_OK(QZSetSceneTransition(project, outgoing, stillFile(Picture(8, 8, kGrey)).c_str(), seconds(0.5)));
    const Sound sound = Sound::load(project.exportTo("out.mp4"));
    expectTones(sound, {{2.5, 440}, {3.75, 880}, {4.5, 880}});
    // Halfway through the dissolve from 3 to 3.5 s both sounds are turned down, so the mix is
    // quieter than either alone.
    EXPECT_LT(sound.level(3.2, 3.3), 0.45);

    // Once the next scene ends first, the rest of this one shows and is heard again.
    EXPECT_OK(QZUpdateSceneTimeline(incoming, seconds(3), seconds(4)));
    expectTones(heard(), {{4.2, 440}});
}

TEST_P(SoundEdit, VideoSoundTreatmentAndTransitionFades) {
    const auto [scene, media] = project.add(threeTones(), 0, 3);
    project.add(kRed, 3, 4);
    enterStageWithSound();
    // Factor and filter cancel out, which leaves 0.5. At 0.5 s the fade-in is halfway, and at 2.5
    // s the transition over the scene's last second is, so both measure 0.25.
    EXPECT_OK(QZSetMediaAudioFactor(media, 0.5f));
    EXPECT_OK(QZSetMediaAudioFFmpegFilter(media, "volume=2"));
    EXPECT_OK(QZSetMediaAudioFadeTime(media, seconds(1), 0));
    EXPECT_OK(QZSetSceneTransition(project, scene, stillFile(Picture(8, 8, kGrey)).c_str(), seconds(1)));
    const Sound sound = heard();
    EXPECT_NEAR(sound.level(0.45, 0.55), 0.25, kLevelTolerance);
    EXPECT_NEAR(sound.level(1.2, 1.8), 0.5, kLevelTolerance);
    EXPECT_NEAR(sound.level(2.45, 2.55), 0.25, kLevelTolerance);

    EXPECT_OK(QZDeleteSceneTransition(project, scene));
    EXPECT_NEAR(heard().level(2.45, 2.55), 0.5, kLevelTolerance);
}

}  // namespace
}  // namespace tervyn::test
