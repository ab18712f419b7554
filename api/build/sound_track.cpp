/*
 * Gives a video's sound an audio media of its own and keeps that in step with the picture. The
 * project owns the audio media, while media.audio only points to it. Spans and fades are worked
 * out anew from the scene and the media's own settings, so they can shrink again when a transition
 * does.
 */
#include "api/build/sound_track.h"

#include <algorithm>
#include <utility>

#include "api/audio/audio_build.h"
#include "api/build/spans.h"
#include "core/registry.h"
#include "tervyn_base/error_code.h"

namespace tervyn {
namespace {

Fades soundFades(const Scene& scene, const Media& media) {
    return {std::max(media.sound.fades.in, scene.incoming.duration),
            std::max(media.sound.fades.out, scene.outgoing().duration)};
}

void copyTiming(const Media& media, AudioMedia& audio) {
    audio.timeline = soundSpan(*media.scene, media);
    // An end of 0 leaves the cut open, so it is passed on without conversion.
    audio.cut = media.cut.end == 0 ? media.cut : audioCut(media.cut);
    audio.speed = media.speed;
    audio.repeat = media.repeat;
}

}  // namespace

int32_t buildSoundTrack(VirtualVideoObj& project, Scene& scene, Media& media) {
    if (media.audio) return media.muted ? deleteAudioMedia(*media.audio) : kOk;
    if (media.kind != MediaKind::Video || media.muted) return kOk;
    auto audio = newAudioMedia();
    audio->media = &media;
    audio->path = media.path;
    audio->settings = media.sound;
    // Has to follow the copy of the settings, which would otherwise put the media's own fades
    // back: a fade-in of 300 under an incoming transition of 1000 becomes 1000.
    audio->settings.fades = soundFades(scene, media);
    copyTiming(media, *audio);
    media.audio = audio.get();
    return addAudioMedia(project, std::move(audio));
}

int32_t updateSoundTiming(Media& media) {
    if (!media.audio) return kOk;
    copyTiming(media, *media.audio);
    return sendTiming(*media.audio);
}

int32_t updateSoundEdges(Scene& scene) {
    for (const auto& media : scene.media) {
        if (!media->audio) continue;
        const TimeSpan timeline = soundSpan(scene, *media);
        // The exchange stores the new span and compares the old one with it, so only a change
        // reaches the engine.
        if (std::exchange(media->audio->timeline, timeline) != timeline) {
            if (const int32_t result = sendTiming(*media->audio); result < 0) return result;
        }
        const Fades fades = soundFades(scene, *media);
        if (std::exchange(media->audio->settings.fades, fades) == fades) continue;
        if (const int32_t result = sendFades(*media->audio); result < 0) return result;
    }
    return kOk;
}

}  // namespace tervyn
