// The sounds of a slide. They are summed; each can be changed while the slide plays.
#pragma once

#include "tervyn/playback_types.h"
#include "tervyn_base/timeline.h"

namespace tervyn {

// The sound of a file from start to end of the timeline (0: for as long as it plays). A file
// without sound is no error. Channels is a hint only: every sound is mixed in the slide's format.
TERVYN_BASE_API SlideAudio* apiAddAudioMedia2(Slide* slide, const char* path, int64_t start, int64_t end,
                                              int32_t channels);
// Plays pushed samples in order as they come, and silence when there are none.
TERVYN_BASE_API SlideAudio* apiAddAudioStream(Slide* slide);
// The format is a QZ_SAMPLE_ value. The oldest samples are dropped when 30 s are waiting.
TERVYN_BASE_API int32_t apiPushAudioStreamData(Slide* slide, SlideAudio* audio, int32_t channels, int32_t sampleRate,
                                               int32_t format, const uint8_t* data, int32_t size);
TERVYN_BASE_API int32_t apiClearAudioMedia(Slide* slide, SlideAudio* audio);

TERVYN_BASE_API int32_t apiUpdateAudioTimeline(Slide* slide, SlideAudio* audio, int64_t start, int64_t end);
TERVYN_BASE_API int32_t apiSetAudioMediaCutTime(Slide* slide, SlideAudio* audio, int64_t start, int64_t end);
// A repeating sound fills its range of the timeline; the span is informative.
TERVYN_BASE_API int32_t apiSetAudioMediaRepeat(Slide* slide, SlideAudio* audio, int32_t repeat, int64_t span);
// The pitch is kept. A speed of 0 stands for 1.
TERVYN_BASE_API int32_t apiSetAudioMediaPlaySpeed(Slide* slide, SlideAudio* audio, double speed);
TERVYN_BASE_API int32_t apiSetAudioMediaCurveRate(Slide* slide, SlideAudio* audio, const SpeedCurvePoint* points,
                                                  int32_t count);
TERVYN_BASE_API int32_t apiSetAudioMediaVolFactor(Slide* slide, SlideAudio* audio, double factor);
// Linear fades at the two ends of what is heard. Lengths below 0 count as 0.
TERVYN_BASE_API int32_t apiSetAudioMediaFadeTime(Slide* slide, SlideAudio* audio, int64_t fadeIn, int64_t fadeOut);
// A QZ_AUDIO_EFFECT_ value.
TERVYN_BASE_API int32_t apiSetAudioMediaFilter(Slide* slide, SlideAudio* audio, int32_t effect);
// Noise suppression from 0 (off) to 4.
TERVYN_BASE_API int32_t apiSetAudioMediaNsLevel(Slide* slide, SlideAudio* audio, int32_t level);
// QZ_EQ_BAND_COUNT values each.
TERVYN_BASE_API int32_t apiSetAudioEq(Slide* slide, SlideAudio* audio, const float* frequencies, const float* gains);
// An FFmpeg filter chain; null or empty removes it. Tried before it is kept: see tervyn/audio.h.
TERVYN_BASE_API int32_t apiSetAudioMediaFFmpegFilter(Slide* slide, SlideAudio* audio, const char* text);
// What apiSetAudioMediaFFmpegFilter would answer for the chain, without a sound to set it on. Without a
// slide, the chain is tried on the format that a new slide has.
TERVYN_BASE_API int32_t apiCheckAudioFFmpegFilter(Slide* slide, const char* text);

}  // namespace tervyn
