/* Playing a project in a window, or off-screen through callbacks. */
#ifndef TERVYN_PREVIEW_H
#define TERVYN_PREVIEW_H

#include "tervyn/draw_element.h"
#include "tervyn/types.h"

QZ_BEGIN_DECLS

/* Prepares the preview: in the window of QZSetPreviewWindowsHwnd, or else off-screen at the size of QZSetFrameSize.
 * With neither it draws nothing. From now on edits show at once, and QZSetFrameSize with a size of the same shape
 * resizes only the preview, so set the size to export at first. Set the callbacks below first. */
int32_t QZPreviewInit(QZProject* hVirtualVideo);

/* The calls from here to QZSetPreviewFullScreen, and QZSetBackGroundColor, fail with kind 17 for a NULL project and
 * give 1 for a destroyed one, which has nothing left to play: a host's timers and callbacks may come late. */

/* Plays from the current time, or from the start after the end was reached. */
int32_t QZPreview(QZProject* hVirtualVideo);
int32_t QZPreviewPause(QZProject* hVirtualVideo);
/* Plays on after a pause; a stopped preview is started. */
int32_t QZPreviewConintue(QZProject* hVirtualVideo);
/* Stops and goes back to the start. */
int32_t QZPreviewStop(QZProject* hVirtualVideo);

/* Moves to a time and draws it, playing or not. Neither waits for the frame; with bNotify the message
 * QZ_MESSAGE_SEEK_DONE comes once the frame has been drawn and handed to the draw-video callbacks, or after two
 * seconds of waiting for a host that holds its frames up. */
int32_t QZPreviewSeek(QZProject* hVirtualVideo, int64_t nSeekTime);
int32_t QZPreviewSeek2(QZProject* hVirtualVideo, int64_t nSeekTime, int32_t bNotify);

/* While locked the picture stands still and no message arrives; clock and sound go on. */
int32_t QZPreviewLock(QZProject* hVirtualVideo, int32_t nLock);
/* Draws the current frame again. It, a seek and QZPreview or QZPreviewConintue show a still that was replaced at its
 * path at the new picture's shape; frames played meanwhile show it in the old one's box. */
int32_t QZPreviewRefresh(QZProject* hVirtualVideo);
/* While above 0, image captions are drawn from their big-size files. */
int32_t QZSetPreviewFullScreen(QZProject* hVirtualVideo, int32_t nFullScreen);

/* The length of the timeline and the place of the preview in it; 0 for an invalid handle. */
int64_t QZGetTotalPlaybackTime(QZProject* hVirtualVideo);
int64_t QZGetCurrentPlaybackTime(QZProject* hVirtualVideo);

/* The colour behind the preview and around it in a window, where the scene has no background of its own: red, green,
 * blue and straight alpha from 0 to 1. It may be NULL when bEnable is 0. A destroyed project gives 1. */
int32_t QZSetBackGroundColor(QZProject* hVirtualVideo, int32_t bEnable, const float* pColor);

/* Keeps QZPreviewInit from opening a sound output. The audio callback still gets the sound. */
int32_t QZDisableAudioPlay(QZProject* hVirtualVideo);
/* The volume of the open sound output, from 0 to 1. Exports and the audio callback are not affected. */
int32_t QZSetVolume(QZProject* hVirtualVideo, double dVolume);

/* Pixel formats of preview frames. NV12 is BT.601 video range: the luma plane, then interleaved U and V. */
enum QZFrameFormat { QZ_FRAME_RGBA = 0, QZ_FRAME_BGRA = 1, QZ_FRAME_NV12 = 2 };

/* A new off-screen frame is ready for QZGetPreviewingImageData. Frames that arrive during the call give one more. */
typedef void (*QZDrawVideoCallback)(void);
/* An off-screen frame itself, valid during the call. It runs on the render thread, which waits for it. */
typedef int32_t (*QZDrawVideoCallback2)(int32_t nFormat, int32_t nWidth, int32_t nHeight, uint8_t* pPixels,
                                        void* pUser);
/* A stretch of the preview's sound as interleaved 16-bit samples, valid during the call. */
typedef void (*QZAudioFrameCallback)(int32_t nChannels, int32_t nSampleRate, const uint8_t* pSamples, int32_t nBytes,
                                     void* pUser);
typedef void (*QZPlayFinishCallback)(void* pUser);

/* Callbacks run on threads of the library; NULL removes one. Messages (QZSetMessageNotifyCB) are delivered only when
 * they and one of the first two callbacks here were set before QZPreviewInit. While the second is set, the first is
 * idle. */
int32_t QZSetDrawVideoFrameCallback(QZProject* hVirtualVideo, QZDrawVideoCallback cbDrawVideoFrame);
int32_t QZSetDrawVideoFrameCallback2(QZProject* hVirtualVideo, QZDrawVideoCallback2 cbDrawVideoFrame, void* pUser);
int32_t QZSetAudioFrameCallback(QZProject* hVirtualVideo, QZAudioFrameCallback cbAudioFrame, void* pUser);
int32_t QZSetPreviewPlayFinishCallback(QZProject* hVirtualVideo, QZPlayFinishCallback cbPlayFinish, void* pUser);

/* A QZFrameFormat; QZ_FRAME_RGBA at first. Set it before QZPreviewInit. */
int32_t QZSetDrawVideoFramePixFmt(QZProject* hVirtualVideo, int32_t nFormat);

/* 1 while there is an off-screen frame that QZGetPreviewingImageData has not been asked for, else 0. */
int32_t QZIsNeedDrawVideoFrame(QZProject* hVirtualVideo);

/* Copies the newest off-screen frame and gives its size. nFormat is the preview's own, or QZ_FRAME_NV12 for an RGBA
 * preview; with any other nothing is copied. Returns 0 when the buffer is too small, and 0 with a zeroed buffer while
 * the frame still has the shape from before QZSetFrameSize. A NULL or destroyed project gives 1 and copies nothing. */
int32_t QZGetPreviewingImageData(QZProject* hVirtualVideo, int32_t nFormat, int32_t* pWidth, int32_t* pHeight,
                                 uint8_t* pBuffer, int32_t nBufferSize);

/* With pElements NULL, stores in *pCount how many tagged things the newest off-screen frame has: the one that
 * QZGetPreviewingImageData copies, or the one that the second draw-video callback is given. Otherwise copies them, and
 * fails when *pCount, which it leaves alone, is too small. A NULL or destroyed project gives 1 and leaves *pCount
 * alone; a NULL pCount fails with kind 17. */
int32_t QZGetDrawElements(QZProject* hVirtualVideo, QZDrawElement* pElements, int32_t* pCount);

/* An auto-reset event, for hosts whose language has none. It lives as long as the process. */
typedef struct QZEvent QZEvent;
QZEvent* QZCreateEvent(void);
/* Releases one wait; 1, or 0 for an invalid handle. */
int32_t QZSetEvent(QZEvent* hEvent);
/* Waits without a time-out; 0, or -1 for an invalid handle. */
int32_t QZWaitEvent(QZEvent* hEvent);
/* Has no effect and returns 1. */
int32_t QZSetDrawVideoEvent(QZProject* hVirtualVideo, QZEvent* hEvent);

QZ_END_DECLS

#endif
