/* Faces, haze and erasure of still pictures. These calls work on the calling thread and may take seconds. Rectangles
 * and masks refer to the picture as its file stores it, before any turn. */
#ifndef TERVYN_RETOUCH_H
#define TERVYN_RETOUCH_H

#include "tervyn/media_blocks.h"
#include "tervyn/types.h"

QZ_BEGIN_DECLS

/* Starts loading the face detector in the background, which otherwise happens on first use. The two are the same. */
int32_t QZDlibFaceInit(void);
int32_t QZCheckOpenGLEnv(void);

/* The number of faces, which are searched for once; 0 also for an invalid handle. *pAngle, if given, receives the
 * clockwise turn in degrees that makes them upright. */
int32_t QZGetMediaFaceCount(QZMedia* hMedia, int32_t* pAngle);
/* The rectangle around the landmarks of a counted face. Faces are numbered from 1. */
int32_t QZGetMediaFacePosition(QZMedia* hMedia, int32_t nIndex, QZRect* pRect);

/* Reshape one counted face; intensities outside -100 to 100 are ignored. While any face has values of its own, the
 * media's are not used. Without counted faces these set the media's values. */
int32_t QZSetMediaBigEyeThinFaceBeautyParam(QZMedia* hMedia, int32_t nIndex, int32_t nBigEye, int32_t nThinFace);
int32_t QZSetMediaFaceBeautyParam2(QZMedia* hMedia, int32_t nIndex, const QZFaceBeauty* pParam);

/* Removes haze, with a strength from 0 to 1. Only the first strength above 0 takes time. */
int32_t QZSetMediaDehaze(QZMedia* hMedia, float fStrength);

/* Replaces what is not black in a mask of the picture's size with the surroundings. An empty path turns it off, and a
 * failure keeps the erasure that was there. */
int32_t QZSetMediaErasure(QZMedia* hMedia, const char* szMaskPath);

QZ_END_DECLS

#endif
