/* Media: the pictures, clips, cameras and streams of a scene, and what is known about a file. */
#ifndef TERVYN_MEDIA_H
#define TERVYN_MEDIA_H

#include "tervyn/media_info.h"
#include "tervyn/types.h"

QZ_BEGIN_DECLS

/* A media for an image, video or sound file, or NULL. Only a scene releases it. A file that is not there, a folder or
 * a device gives NULL and kind 2 in QZGetLastErrorCode, and a path of more than 2047 bytes kind 17, here and in the
 * other calls that make a media of a path. */
QZMedia* QZSceneCreateMedia(const char* szPath);

/* A media for the camera of an index or, with index -1, of a name; or NULL. A size of 0 is the camera's own. The camera
 * is opened when the project is previewed or exported. */
QZMedia* QZSceneCreateCameraMedia(int32_t nIndex, const char* szName, int32_t nWidth, int32_t nHeight);

/* Hands the media to the scene, on top of its others. Another scene then refuses it. */
int32_t QZSceneAddMediaHandle(QZScene* hScene, QZMedia* hMedia);

/* Creates a media and adds it to the scene; NULL on failure. */
QZMedia* QZSceneAddMedia(QZScene* hScene, const char* szPath);

enum { QZ_STREAM_RGBA = 0, QZ_STREAM_BGRA = 1, QZ_STREAM_NV12 = 2 };

/* Adds a media whose pictures come from QZPushMediaStreamData; NULL on failure. */
QZMedia* QZSceneAddStream(QZScene* hScene, int32_t nWidth, int32_t nHeight, int32_t nType);

/* Copies the next picture of a stream, top row first. It is dropped until the project is built. */
int32_t QZPushMediaStreamData(QZMedia* hMedia, int32_t nWidth, int32_t nHeight, int32_t nType, const uint8_t* pData,
                              int32_t nSize);

/* Release one media of a scene, or all of them. */
int32_t QZSceneDeleteMedia(QZMedia* hMedia);
int32_t QZSceneClearMedia(QZScene* hScene);

/* Show the media only where an image or a video is bright. NULL removes the mask; a file without a picture fails with
 * kind 2. A mask image or video that is deleted later is left out. */
int32_t QZSetMediaMaskImg(QZMedia* hMedia, const char* szPath);
int32_t QZSetMediaMaskVideo(QZMedia* hMedia, const char* szPath);

/* Probes a file; above 0 on success. The duration is in microseconds. Any output may be NULL. */
int32_t QZGetMediaInfo(const char* szPath, int64_t* pDuration, QZAudioInfo* pAudio, QZVideoInfo* pVideo);

/* The same, but a file is probed only once in the life of the process. 0 for a path without "." that is no folder; a
 * folder fails with kind 2. */
int32_t QZGetMediaInfoLite(const char* szPath, int64_t* pDuration, QZAudioInfo* pAudio, QZVideoInfo* pVideo);

enum { QZ_VIDEO_PROFILE_SIZE = 68 };

/* Copies the video's profile name, empty if unknown, into QZ_VIDEO_PROFILE_SIZE bytes. Always 1. */
int32_t QZGetMediaVideoProfile(const char* szPath, char* szProfile);

QZ_END_DECLS

#endif
