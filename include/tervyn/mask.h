/* Masks: a shader that cuts a media to a shape. A media has at most one. docs/masks.md describes mask packages. */
#ifndef TERVYN_MASK_H
#define TERVYN_MASK_H

#include "tervyn/types.h"

QZ_BEGIN_DECLS

typedef struct QZMask QZMask;
typedef struct QZMaskKeyFrameHandle QZMaskKeyFrameHandle;

/* What the mask's shader is given. Points and sizes are fractions of the picture, x first. */
typedef struct QZMaskParam {
    float size[2];
    float degrees;
    float distance;
    int32_t invert; /* 0 or 1 */
    float featherStep;
    float edgeSize;
    float edgeColor[4]; /* red, green, blue, alpha from 0 to 1 */
    float center[2];
    float topLeft[2];
    float topRight[2];
    float bottomRight[2];
    float bottomLeft[2];
    float cornerRadius;
} QZMaskParam;

/* With two or more key frames a mask moves linearly between them, and is off before the first and after the last. */
typedef struct QZMaskKeyFrame {
    int64_t time; /* from the start of the media's scene */
    QZMaskParam param;
} QZMaskKeyFrame;

/* Gives the media the mask of a package's "config.json", in place of any it has; on failure that one stays. The handle
 * is the same until the mask is cleared. */
QZMask* QZAddMediaMaskFromConfig(QZMedia* hMedia, const char* szConfigPath);
/* The same from files; a NULL or empty szTexturePath keeps the last image. The mask shows after the next change of
 * the media, such as QZUpdateMediaMaskParam. */
QZMask* QZAddMediaMask(QZMedia* hMedia, const char* szName, const char* szVertexPath, const char* szFragmentPath,
                       const char* szTexturePath);
/* Sets the parameters that hold without key frames. They take the place of the mask's first record, even when that is
 * a key frame. */
int32_t QZUpdateMediaMaskParam(QZMedia* hMedia, QZMask* hMask, const QZMaskParam* pParam);
int32_t QZMediaClearMask(QZMedia* hMedia);

/* Adds a key frame; they play in the order of their times. */
QZMaskKeyFrameHandle* QZMediaAddMaskKeyFrameAnimation(QZMedia* hMedia, QZMask* hMask, const QZMaskKeyFrame* pKeyFrame);
int32_t QZMediaUpdateMaskKeyFrameAnimation(QZMedia* hMedia, QZMask* hMask, QZMaskKeyFrameHandle* hKeyFrame,
                                           const QZMaskKeyFrame* pKeyFrame);
int32_t QZMediaDeleteMaskKeyFrameAnimation(QZMedia* hMedia, QZMask* hMask, QZMaskKeyFrameHandle* hKeyFrame);
/* Removes the key frames and the base parameters. */
int32_t QZMediaClearMaskKeyFrameAnimation(QZMedia* hMedia);

QZ_END_DECLS

#endif
