/* Writing a project to a movie or a sound file. Settings count from the next QZEditMedia on. */
#ifndef TERVYN_EXPORT_H
#define TERVYN_EXPORT_H

#include "tervyn/types.h"

QZ_BEGIN_DECLS

/* The extension chooses the container and, unless they are set, codecs that fit it: H.264 and AAC for ".mp4".
 * ".mp3", ".aac", ".m4a", ".m4r", ".wav", ".wma" and ".flac" give sound only. */
int32_t QZSetOutPath(QZProject* hVirtualVideo, const char* szPath);

/* Frames per second, of the preview too; 25 at first. */
int32_t QZSetFPS(QZProject* hVirtualVideo, double dFps);
/* An FFmpeg encoder's name. Any name with "264" is x264, and any with "hevc" is x265. */
int32_t QZSetVideoCodec(QZProject* hVirtualVideo, const char* szCodec);
/* "baseline", "main", "extended" or a name with "high"; others are ignored. */
int32_t QZSetVideoProfile(QZProject* hVirtualVideo, const char* szProfile);
/* Bits per second; 0 leaves it to the encoder. */
int32_t QZSetVideoBitrate(QZProject* hVirtualVideo, int32_t nBitsPerSecond);
/* The longest time between key frames; 0 leaves it to the encoder. */
int32_t QZSetVideoKeyFrame(QZProject* hVirtualVideo, int64_t nInterval);
/* Makes the exported picture wider and higher by so many black pixels, half on each side. */
int32_t QZSetFrameAppendBlackSize(QZProject* hVirtualVideo, int32_t nWidth, int32_t nHeight);

/* An FFmpeg encoder's name, or any name with "aac", "mp3" or "vorbis". */
int32_t QZSetAudioCodec(QZProject* hVirtualVideo, const char* szCodec);
/* Kilobits per second, from 1 to 664; other values are ignored. */
int32_t QZSetAudioBitrate(QZProject* hVirtualVideo, uint32_t nKbps);
/* 44100 Hz and 2 channels at first. */
int32_t QZSetAudioSamples(QZProject* hVirtualVideo, int32_t nSampleRate);
int32_t QZSetAudioChannels(QZProject* hVirtualVideo, int32_t nChannels);

/* Exports only this range of the timeline; an end of 0 is the timeline's. */
int32_t QZEditSetLimitTime(QZProject* hVirtualVideo, int64_t nStart, int64_t nEnd);

/* Accepted without effect: the work stays in software and in this process. */
int32_t QZEnableHWEncoder(QZProject* hVirtualVideo, int32_t bEnable);
int32_t QZEnableHWDecoder(QZProject* hVirtualVideo, int32_t bEnable);
int32_t QZEditMediaUseAgentProcess(QZProject* hVirtualVideo);

/* Starts the export and returns; a failure here is also told to the error callback. The file appears only when it is
 * complete, so an export that fails or is stopped leaves an earlier file as it was. Refused while the last export
 * runs (QZ_ERROR_INVALID), and for an output that is one of the project's files under any name
 * (QZ_ERROR_CANNOT_CREATE_OUTPUT); a refusal changes no setting. */
int32_t QZEditMedia(QZProject* hVirtualVideo);
int32_t QZEditMediaPause(QZProject* hVirtualVideo);
int32_t QZEditMediaContinue(QZProject* hVirtualVideo);
/* Waits until the export has ended, which takes at most the frame under way and the callbacks that it makes. It
 * therefore fails at once with QZ_ERROR_INVALID inside a callback that the export makes for a frame, and inside a
 * callback of another render thread that the export's render thread waits for through other callbacks. */
int32_t QZEditStop(QZProject* hVirtualVideo);

/* Percent, whole or in tenths: 100 once the file is in place. After a failure the error code itself, and after
 * QZEditStop one of the kind QZ_ERROR_STEP_FAILED. */
int32_t QZEditProgress(QZProject* hVirtualVideo);
double QZEditProgressEx(QZProject* hVirtualVideo);

QZ_END_DECLS

#endif
