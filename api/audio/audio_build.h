// Keeps the engine's sounds in step with a project's music list. All of these need its edit lock,
// and return 1 or the engine's negative code.
#pragma once

#include <memory>

#include "core/project.h"

namespace tervyn {

// An empty cut, and one that ends at 0, become the whole source; a start after the end becomes 0.
TimeSpan audioCut(TimeSpan cut);

// Appends to the music list, and builds the record at once in a preview.
int32_t addAudioMedia(VirtualVideoObj& project, std::shared_ptr<AudioMedia> audio);

// Takes the record out of the engine, its project and its media, and releases it.
int32_t deleteAudioMedia(AudioMedia& audio);

// Where the sound ends on the timeline; music without an end plays its source once, and a source of unknown length,
// such as a stream, keeps no end.
int64_t endOnTimeline(AudioMedia& audio);

// Tells the engine whether the source has to start again to fill its span of the timeline.
int32_t QZSetAudioMediaRepeat(AudioMedia& audio);

// Each hands some of the record's values to the engine; an unbuilt record gets them when it is built.
int32_t sendPlayback(AudioMedia& audio);  // cut, speed, speed curve and repeat
int32_t sendTiming(AudioMedia& audio);    // those and the timeline
int32_t sendVolume(AudioMedia& audio);
int32_t sendFades(AudioMedia& audio);
int32_t sendEffect(AudioMedia& audio);
int32_t sendNoiseSuppression(AudioMedia& audio);
int32_t sendFilterText(AudioMedia& audio);
int32_t sendEqualizer(AudioMedia& audio);

// Copies a host's two blocks; false when one is missing or holds a value that is not finite.
bool copyEqualizer(const float* frequencies, const float* gains, Equalizer& equalizer);

}  // namespace tervyn
