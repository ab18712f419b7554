// Filter texts read the same in a host whose locale writes decimals with a comma, as a GUI toolkit sets the user's
// locale at start.
#include <clocale>
#include <string>

#include "tests/support/clips.h"
#include "tests/support/test_project.h"

namespace tervyn::test {
namespace {

constexpr char kCommaLocale[] = "de_DE.UTF-8";
constexpr const char* kPictureChains[] = {"eq=contrast=1.2:saturation=1.3", "unsharp=5:5:1.0"};
constexpr const char* kSoundChains[] = {"volume=0.5", "atempo=1.5"};
// In full-scale units; both exports are made by the same code from the same samples.
constexpr float kSampleTolerance = 1e-3F;

struct Filtered {
    std::vector<Picture> pictures;  // one for each picture chain
    std::vector<Sound> media;       // of the video's own sound, one for each sound chain
    std::vector<Sound> music;
};

// What the chains make of a picture whose four quadrants differ, of a video's sound and of a music, in the locale the
// process has.
Filtered filterAll() {
    TestProject project;
    const std::string clip = makeClip("clip.mp4", {Picture::quadrants(128, 72)}, 2, 10, 300);
    QZMedia* media = project.add(clip, 0, 2).media;
    QZAudioMedia* music = QZAddAudioMedia(project, makeTone("tone.wav", 2, 700).c_str(), 1, 0, 0, 0, seconds(2));
    Filtered filtered;
    for (const char* chain : kPictureChains) {
        EXPECT_OK(QZSetMediaFFmpegFilter(media, chain)) << chain;
        filtered.pictures.push_back(project.snapshot(1));
    }
    EXPECT_OK(QZSetMediaFFmpegFilter(media, nullptr));
    for (const char* chain : kSoundChains) {
        EXPECT_OK(QZSetMediaAudioFFmpegFilter(media, chain)) << chain;
        EXPECT_OK(QZSetAudioMediaVolFactor(music, 0));
        filtered.media.push_back(Sound::load(project.exportTo("media.wav")));
        EXPECT_OK(QZSetMediaAudioFFmpegFilter(media, nullptr));
        EXPECT_OK(QZSetAudioMediaVolFactor(music, 1));
        EXPECT_OK(QZSetMediaAudioFactor(media, 0));
        EXPECT_OK(QZSetAudioMediaFFmpegFilter(music, chain)) << chain;
        filtered.music.push_back(Sound::load(project.exportTo("music.wav")));
        EXPECT_OK(QZSetAudioMediaFFmpegFilter(music, nullptr));
        EXPECT_OK(QZSetMediaAudioFactor(media, 1));
    }
    return filtered;
}

void expectSameSound(const Sound& actual, const Sound& expected) {
    ASSERT_EQ(actual.samples.size(), expected.samples.size());
    float largest = 0;
    for (size_t i = 0; i < actual.samples.size(); ++i) {
        largest = std::max(largest, std::abs(actual.samples[i] - expected.samples[i]));
    }
    EXPECT_LT(largest, kSampleTolerance);
}

TEST(FilterTextLocale, ChainsDoInACommaLocaleWhatTheyDoInTheCLocale) {
    const Filtered expected = filterAll();
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, kCommaLocale), nullptr) << "scripts/setup makes the locale " << kCommaLocale;
    ASSERT_EQ(*std::localeconv()->decimal_point, ',');
    const Filtered actual = filterAll();
    std::setlocale(LC_ALL, previous.c_str());

    const Picture plain = Picture::quadrants(128, 72);
    for (size_t i = 0; i < std::size(kPictureChains); ++i) {
        SCOPED_TRACE(kPictureChains[i]);
        ASSERT_LT(i, actual.pictures.size());
        EXPECT_LE(distance(actual.pictures[i], expected.pictures[i]), 1);
        EXPECT_GT(distance(expected.pictures[i], plain), 8) << "the chain changes the picture";
    }
    for (size_t i = 0; i < std::size(kSoundChains); ++i) {
        SCOPED_TRACE(kSoundChains[i]);
        ASSERT_LT(i, actual.media.size());
        expectSameSound(actual.media[i], expected.media[i]);
        expectSameSound(actual.music[i], expected.music[i]);
    }
    EXPECT_NEAR(expected.music[0].level(0.5, 1.5), 0.25, 0.02);
    EXPECT_NEAR(expected.media[0].level(0.5, 1.5), 0.25, 0.02);
}

}  // namespace
}  // namespace tervyn::test
