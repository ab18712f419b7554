/* Music and pushed audio streams. */
#ifndef TERVYN_AUDIO_H
#define TERVYN_AUDIO_H

#include "tervyn/playback_types.h"
#include "tervyn/types.h"

QZ_BEGIN_DECLS

/* Lays a sound file on the timeline, repeating it if it is shorter; the project's new audio, or NULL. A cut that is
 * empty or ends at 0 is the whole file. The volume is as QZSetAudioMediaVolFactor's. A file that cannot be opened is
 * silent in a preview and fails an export; a path of more than 2047 bytes gives NULL and kind 17 in
 * QZGetLastErrorCode. */
QZAudioMedia* QZAddAudioMedia(QZProject* hVirtualVideo, const char* szPath, double fVolume, int64_t nCutStart,
                              int64_t nCutEnd, int64_t nTimelineStart, int64_t nTimelineEnd);

/* An audio whose samples come from QZPushAudioStreamData, or NULL. */
QZAudioMedia* QZAddAudioStream(QZProject* hVirtualVideo);

/* Queues nSize bytes in a QZ_SAMPLE_ format; nSamples is their rate in Hz. It fails until the project is built. */
int32_t QZPushAudioStreamData(QZAudioMedia* hAudio, int32_t nChannels, int32_t nSamples, int32_t nFormat,
                              const uint8_t* pData, int32_t nSize);

int32_t QZSetAudioMediaTimeline(QZAudioMedia* hAudio, int64_t nStart, int64_t nEnd);
int32_t QZSetAudioMediaCutTime(QZAudioMedia* hAudio, int64_t nStart, int64_t nEnd);
int32_t QZSetAudioMediaFadeTime(QZAudioMedia* hAudio, int64_t nFadeIn, int64_t nFadeOut);

/* From 0 to 5; 1 is the source's own level. Another factor fails with kind 17. */
int32_t QZSetAudioMediaVolFactor(QZAudioMedia* hAudio, double fFactor);

/* A factor from 0.001 to 1000; the pitch is kept. */
int32_t QZSetAudioMediaPlaySpeed(QZAudioMedia* hAudio, double fSpeed);

/* A QZ_AUDIO_EFFECT_ value, and noise suppression from 1 to 4; 0 for none. Another value fails with kind 17. */
int32_t QZSetAudioMediaEffect(QZAudioMedia* hAudio, int32_t nEffect);
int32_t QZSetAudioMediaNsLevel(QZAudioMedia* hAudio, int32_t nLevel);

/* An FFmpeg audio filter chain of at most 1023 bytes; NULL removes it. It may use the filters and options of
 * resource/ffmpeg-filters.txt, and its numbers are read in the C locale ("0.5") whatever the process's locale. It is
 * tried on a tone in a worker process of the engine's (docs/filters.md): one that the engine refuses, that crashes,
 * fails or takes longer than 2 s to set up or a few seconds on a block, or that gives no samples at all for ten minutes
 * of the tone, fails with kind 17 (one too slow to tell in two seconds is taken); silent samples count, so "volume=0"
 * is taken. One that no longer fits the project's channels or rate is left out. An export whose chain is ended later
 * fails with kind 1, and the log names the chain and the cause. */
int32_t QZSetAudioMediaFFmpegFilter(QZAudioMedia* hAudio, const char* szFilter);

/* QZ_EQ_BAND_COUNT centre frequencies in Hz and as many gains in dB. Both are copied. */
int32_t QZSetAudioMediaEQ(QZAudioMedia* hAudio, const float* pFrequencies, const float* pGains);

int32_t QZDeleteAudioMedia(QZAudioMedia* hAudio);

/* Deletes all music and streams, and the sound of every video until the project is next built. The result is 0 when
 * none of them had been built. */
int32_t QZClearAudioMedias(QZProject* hVirtualVideo);

/* Fill nCount values that divide a span of a file: peaks from 0 to 1, and levels in dB. */
int32_t QZCreateAudioWavePoint(const char* szPath, int64_t nStart, int64_t nEnd, int32_t nCount, float* pValues);
int32_t QZCreateAudioDBPoint(const char* szPath, int64_t nStart, int64_t nEnd, int32_t nCount, float* pValues);

QZ_END_DECLS

#endif
