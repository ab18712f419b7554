/*
 * Lets the host change the sound of a media: volume, fades, effect, noise suppression, equalizer
 * and filter text. Values are checked first, then changeSound stores them in the media and, if a
 * sound has been built, in its settings, before the given send function passes them to the engine.
 */
#include "api/audio/audio_build.h"
#include "api/audio/sound_values.h"
#include "api/guard.h"
#include "core/numeric.h"
#include "tervyn_base/audio.h"

using namespace tervyn;

namespace {

// Stores one setting in the media and in its sound, if that exists yet, and hands it to the engine.
template <typename Value>
int32_t changeSound(QZMedia* handle, Value SoundSettings::*setting, const Value& value, int32_t (*send)(AudioMedia&),
                    std::source_location where = std::source_location::current()) {
    const auto body = [&](Media& media) {
        media.sound.*setting = value;
        // Without a sound the value rests in the media alone, and that counts as success.
        if (!media.audio) return kOk;
        media.audio->settings.*setting = value;
        return send(*media.audio);
    };
    return withMedia(handle, body, invalidError(where));
}

}  // namespace

int32_t QZSetMediaMute(QZMedia* hMedia) {
    // Sets only the flag; nothing is sent to the engine from here.
    return withMedia(hMedia, [](Media& media) { media.muted = true; });
}

int32_t QZSetMediaAudioFactor(QZMedia* hMedia, float fFactor) {
    if (!isVolume(fFactor)) return invalidError();
    return changeSound(hMedia, &SoundSettings::volume, fFactor, sendVolume);
}

int32_t QZSetMediaAudioFadeTime(QZMedia* hMedia, int64_t nFadeIn, int64_t nFadeOut) {
    if (nFadeIn < 0 || nFadeOut < 0) return invalidError();
    return changeSound(hMedia, &SoundSettings::fades, {boundedTime(nFadeIn), boundedTime(nFadeOut)}, sendFades);
}

int32_t QZSetMediaAudioEffect(QZMedia* hMedia, uint32_t nEffect) {
    if (!isAudioEffect(nEffect)) return invalidError();
    return changeSound(hMedia, &SoundSettings::effect, static_cast<int32_t>(nEffect), sendEffect);
}

int32_t QZSetMediaAudioNsLevel(QZMedia* hMedia, uint32_t nLevel) {
    if (!isNoiseSuppressionLevel(nLevel)) return invalidError();
    return changeSound(hMedia, &SoundSettings::noiseSuppression, static_cast<int32_t>(nLevel), sendNoiseSuppression);
}

int32_t QZSetMediaAudioMediaEQ(QZMedia* hMedia, const float* pFrequencies, const float* pGains) {
    Equalizer equalizer;
    // Copied before the media is looked up, so refused arrays change no setting.
    if (!copyEqualizer(pFrequencies, pGains, equalizer)) return invalidError();
    return changeSound(hMedia, &SoundSettings::equalizer, equalizer, sendEqualizer);
}

int32_t QZSetMediaAudioFFmpegFilter(QZMedia* hMedia, const char* szFilter) {
    if (!fits(szFilter, kTextSize)) return invalidError();
    return withMedia(hMedia, [&](Media& media) {
        const VirtualVideoObj* project = projectOf(media);
        const int32_t checked = apiCheckAudioFFmpegFilter(project ? project->slide : nullptr, szFilter);
        // The engine judges the text before it is stored, so a refused filter leaves the previous
        // one in place.
        if (checked < 0) return checked;
        // Enters withMedia a second time from within the outer call, so withMedia has to allow
        // nesting.
        return changeSound(hMedia, &SoundSettings::filterText, {orEmpty(szFilter)}, sendFilterText);
    });
}
