/* Still pictures of a project and of single files. Buffers hold width x height blue-green-red-alpha pixels, and image
 * files end in ".png", ".jpg", ".jpeg" or ".bmp". */
#ifndef TERVYN_SNAPSHOT_H
#define TERVYN_SNAPSHOT_H

#include "tervyn/media_info.h"
#include "tervyn/playback_types.h"
#include "tervyn/types.h"

QZ_BEGIN_DECLS

/* Draws the project at a time, premultiplied. Once there is a preview it gives the preview's current frame instead.
 * It fails without scenes, while the preview is locked, and at once with QZ_ERROR_INVALID inside a callback from the
 * render thread that it needs, or from a render thread that the one it needs waits for through other callbacks (two
 * exports whose callbacks snapshot each other: the second to ask is refused, and the first gets its picture). */
int32_t QZGetSnapShot(QZProject* hVirtualVideo, int64_t nTime, int32_t nWidth, int32_t nHeight, uint8_t* pBuffer);
/* The same, saved to a ".png", ".jpg", ".jpeg" or ".bmp" file. As with an export, another extension fails with
 * QZ_ERROR_UNKNOWN_CONTAINER before anything is drawn, and a file that cannot be written, as in a missing folder, with
 * QZ_ERROR_CANNOT_CREATE_OUTPUT. */
int32_t QZGetSnapShot2(QZProject* hVirtualVideo, int64_t nTime, int32_t nWidth, int32_t nHeight, const char* szPath);
/* Draws the project at a time, with or without a preview, and keeps its videos open for the next Lite snapshot: for
 * thumbnails. A still replaced at its path is read again, and QZGetSnapShot does not take the files that it keeps. Its
 * alpha is straight. The export's render thread draws it, so it fails as QZGetSnapShot does inside a callback of that
 * thread or of one that it waits for. */
int32_t QZGetSnapShotLite(QZProject* hVirtualVideo, int64_t nTime, int32_t nWidth, int32_t nHeight, uint8_t* pBuffer);
/* Closes those files, and makes a snapshot fail that another thread is waiting for. Always 1, also for a NULL handle or
 * one of a destroyed project. */
int32_t QZStopSnapShot(QZProject* hVirtualVideo);

/* An open file to take frames from, used by one thread at a time. */
typedef struct QZMediaReader QZMediaReader;

/* NULL when the file cannot be read. */
QZMediaReader* QZMediaSnapshotOpen(const char* szPath);
/* Fills the blocks that are not NULL; always 1. */
int32_t QZMediaSnapshotGetInfo(QZMediaReader* hReader, QZAudioInfo* pAudio, QZVideoInfo* pVideo);
int64_t QZMediaSnapshotGetDuration(QZMediaReader* hReader);
/* The frame for a time, upright (and mirrored where a still's EXIF orientation asks) and scaled; nMode is a
 * QZ_SNAPSHOT_ value. 0 for a NULL reader. */
int32_t QZMediaSnapshotBGRA(QZMediaReader* hReader, int32_t nMode, int64_t nTime, int32_t nWidth, int32_t nHeight,
                            uint8_t* pBuffer);
/* The same, saved to an image file; 0 when that cannot be written. */
int32_t QZMediaSnapshot(QZMediaReader* hReader, int32_t nMode, int64_t nTime, int32_t nWidth, int32_t nHeight,
                        const char* szPath);
int32_t QZMediaSnapshotClose(QZMediaReader* hReader);

QZ_END_DECLS

#endif
