#include "api/audio/audio_build.h"

#include <algorithm>
#include <cmath>

#include "api/build/build.h"
#include "api/build/engine_calls.h"
#include "api/guard.h"
#include "api/media/media_info.h"
#include "core/log.h"
#include "core/numeric.h"
#include "tervyn_base/audio.h"

namespace tervyn {
namespace {

constexpr int32_t kStereo = 2;
// A source that falls short of its span by no more than this does not start again.
constexpr int64_t kRepeatSlack = 200'000;
// To the engine an end of 0 would mean the end of the source.
constexpr int64_t kEndOfEmptySpan = 1000;

template <typename... Parameters, typename... Values>
int32_t send(const AudioMedia& audio, int32_t (*setter)(Slide*, SlideAudio*, Parameters...), Values... values) {
    return audio.engineAudio ? setter(audio.project->slide, audio.engineAudio, values...) : kOk;
}

int32_t sendCurve(const AudioMedia& audio) {
    if (!audio.media) return kOk;
    const auto& curve = audio.media->speedCurve;
    return send(audio, apiSetAudioMediaCurveRate, curve.data(), static_cast<int32_t>(curve.size()));
}

// Nothing when the source's length is not known.
std::optional<int64_t> lengthOfOneRound(AudioMedia& audio) {
    if (audio.media && !audio.media->speedCurve.empty()) return audio.media->curveDuration;
    if (audio.cut.end > 0) return playedLength(audio.cut.length(), audio.speed);
    if (audio.sourceDuration <= 0 && !audio.isStream) audio.sourceDuration = cachedMediaInfo(audio.path).duration;
    if (audio.sourceDuration <= 0) return std::nullopt;
    return playedLength(audio.sourceDuration - audio.cut.start, audio.speed);
}

TimeSpan closedSpan(TimeSpan span) {
    return span == TimeSpan{} ? TimeSpan{0, kEndOfEmptySpan} : span;
}

int32_t build(Slide* slide, AudioMedia& audio) {
    // Music that is added without a span plays whole; the sound of a video never outlasts its scene.
    const auto [start, end] = audio.media ? closedSpan(audio.timeline) : audio.timeline;
    audio.engineAudio =
        audio.isStream ? apiAddAudioStream(slide) : apiAddAudioMedia2(slide, audio.path.c_str(), start, end, kStereo);
    const SoundSettings& settings = audio.settings;
    const bool equalized = std::ranges::any_of(settings.equalizer.gains, [](float gain) { return gain != 0; });
    return firstFailure({
        sendVolume(audio),
        sendFades(audio),
        sendPlayback(audio),
        settings.effect > 0 ? sendEffect(audio) : kOk,
        settings.noiseSuppression > 0 ? sendNoiseSuppression(audio) : kOk,
        equalized ? sendEqualizer(audio) : kOk,
        settings.filterText.empty() ? kOk : sendFilterText(audio),
    });
}

}  // namespace

TimeSpan audioCut(TimeSpan cut) {
    if (cut.end == cut.start) cut.end = 0;
    if (cut.start > cut.end) cut.start = 0;
    return cut;
}

int32_t addAudioMedia(VirtualVideoObj& project, std::shared_ptr<AudioMedia> audio) {
    audio->project = &project;
    project.music.push_back(std::move(audio));
    return project.previewBuilt ? QZBuildAudio(project) : kOk;
}

int32_t deleteAudioMedia(AudioMedia& audio) {
    VirtualVideoObj& project = *audio.project;
    if (audio.engineAudio) {
        pauseForEdit(project);
        if (const int32_t result = send(audio, apiClearAudioMedia); result < 0) return result;
    }
    if (audio.media) audio.media->audio = nullptr;
    releaseAudioMedia(audio);
    std::erase_if(project.music, [gone = &audio](const auto& listed) { return listed.get() == gone; });
    return kOk;
}

int32_t QZBuildAudio(VirtualVideoObj& project) {
    QZLogPrint(SdkLogLevel::Debug, "%s(%p) IN\n ", __func__, address(project));
    for (const auto& audio : project.music) {
        if (const int32_t result = audio->engineAudio ? kOk : build(project.slide, *audio); result < 0) return result;
    }
    QZLogPrint(SdkLogLevel::Debug, "%s(%p) OUT\n ", __func__, address(project));
    return kOk;
}

int32_t buildAllAudio(VirtualVideoObj& project) {
    if (const int32_t result = QZBuildAudio(project); result < 0) return result;
    const auto unbuilt = std::ranges::find(project.music, nullptr, &AudioMedia::engineAudio);
    if (unbuilt == project.music.end()) return kOk;
    project.loadFailedPath = (*unbuilt)->path;
    return errorCode(ErrorKind::CannotOpen);
}

int64_t endOnTimeline(AudioMedia& audio) {
    if (audio.timeline.end > 0 || audio.media) return audio.timeline.end;
    return audio.timeline.start + lengthOfOneRound(audio).value_or(0);
}

int32_t QZSetAudioMediaRepeat(AudioMedia& audio) {
    const auto round = audio.engineAudio ? lengthOfOneRound(audio) : std::nullopt;
    if (!round) return kOk;
    const int64_t span = audio.timeline.length();
    return send(audio, apiSetAudioMediaRepeat, audio.repeat && span > *round + kRepeatSlack, span);
}

int32_t sendPlayback(AudioMedia& audio) {
    return firstFailure({send(audio, apiSetAudioMediaCutTime, audio.cut.start, audio.cut.end),
                         send(audio, apiSetAudioMediaPlaySpeed, audio.speed), sendCurve(audio),
                         QZSetAudioMediaRepeat(audio)});
}

int32_t sendTiming(AudioMedia& audio) {
    const auto [start, end] = closedSpan(audio.timeline);
    return firstFailure({send(audio, apiUpdateAudioTimeline, start, end), sendPlayback(audio)});
}

int32_t sendVolume(AudioMedia& audio) {
    return send(audio, apiSetAudioMediaVolFactor, audio.settings.volume);
}

int32_t sendFades(AudioMedia& audio) {
    return send(audio, apiSetAudioMediaFadeTime, audio.settings.fades.in, audio.settings.fades.out);
}

int32_t sendEffect(AudioMedia& audio) {
    return send(audio, apiSetAudioMediaFilter, audio.settings.effect);
}

int32_t sendNoiseSuppression(AudioMedia& audio) {
    return send(audio, apiSetAudioMediaNsLevel, audio.settings.noiseSuppression);
}

int32_t sendFilterText(AudioMedia& audio) {
    return send(audio, apiSetAudioMediaFFmpegFilter, audio.settings.filterText.c_str());
}

int32_t sendEqualizer(AudioMedia& audio) {
    const Equalizer& equalizer = audio.settings.equalizer;
    return send(audio, apiSetAudioEq, equalizer.frequencies.data(), equalizer.gains.data());
}

bool copyEqualizer(const float* frequencies, const float* gains, Equalizer& equalizer) {
    if (!frequencies || !gains) return false;
    std::copy_n(frequencies, QZ_EQ_BAND_COUNT, equalizer.frequencies.begin());
    std::copy_n(gains, QZ_EQ_BAND_COUNT, equalizer.gains.begin());
    const auto finite = [](float value) { return std::isfinite(value); };
    return std::ranges::all_of(equalizer.frequencies, finite) && std::ranges::all_of(equalizer.gains, finite);
}

}  // namespace tervyn
