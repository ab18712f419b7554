/* Projects: where all work begins. */
#ifndef TERVYN_PROJECT_H
#define TERVYN_PROJECT_H

#include "tervyn/types.h"

QZ_BEGIN_DECLS

/* What the error callback is told. The values 5 to 13 are the media engine's own error kinds. */
enum {
    QZ_NOTIFY_FILE_MISSING = 1,    /* with the path */
    QZ_NOTIFY_FILE_UNREADABLE = 2, /* with the path */
    QZ_NOTIFY_ENGINE_FAILURE = 3,
    QZ_NOTIFY_OUT_OF_MEMORY = 4
};

typedef void (*QZErrorCallback)(int32_t nCode, const char* szPath);
typedef void (*QZMessageCallback)(int32_t nType, int32_t nValue, void* pUser);

/* The library needs no start-up: these two do nothing, and the second returns 1. */
void QZInit(void);
int32_t QZEditInit(void);

/* Releases what the process keeps for measuring captions. Destroy every project first. */
void QZUnInit(void);

/* A new, empty project with a display ratio of 16:9, or NULL. */
QZProject* QZVirtualVideoCreate(void);

/* Stops the project and releases it with its scenes, media, music and captions. The release finishes in the background
 * when this is called from one of its callbacks, or from another project's render thread whose callback one of its
 * render threads waits for, or while its QZDrawVideoCallback or the thread of its messages is stuck; otherwise any
 * callback that runs is waited for. Either way, once this returns no frame is drawn and nothing
 * that the host handed to the project, such as a doodle block, is read again. Only a callback that is under way may
 * still run, and what it asks of the project fails. A destroyed handle gives 1. */
int32_t QZVirtualVideoDestory(QZProject* hVirtualVideo);
int32_t QZCloseMediaEditor(QZProject* hVirtualVideo);

/* The callback is told why QZEditMedia failed, on the thread that called it. */
int32_t QZSetErrorNotifyCB(QZProject* hVirtualVideo, QZErrorCallback cbError);

/* The callback gets the media engine's messages (QZ_MESSAGE_), on a thread of the library. It hears none, the
 * export's finished, failed and stopped messages included, until QZPreviewInit has made a preview with it and a
 * draw-video callback (preview.h) set before, and none while QZPreviewLock holds the preview. A message that comes
 * while the one before it still waits for the callback takes its place. A host that only exports, or must not miss
 * the end of an export, follows QZEditProgress instead. */
int32_t QZSetMessageNotifyCB(QZProject* hVirtualVideo, QZMessageCallback cbMessage, void* pUser);

/* Width over height of the picture that QZSetPreviewWindowsHwnd fits into its window. */
int32_t QZSetDisplayRatio(QZProject* hVirtualVideo, float fRatio);

/* The size of the picture in pixels, at least 2 x 2 and rounded down to even numbers; it sets the display ratio too.
 * When a preview changes its shape, every media keeps its own. Once QZPreviewInit has made a preview, also one that
 * was stopped, a size of the frame's shape changes only the size that the preview draws at, and exports keep the
 * frame's size: set the export's size before QZPreviewInit and the preview's after it. A size of another shape
 * changes both. */
int32_t QZSetFrameSize(QZProject* hVirtualVideo, int32_t nWidth, int32_t nHeight);

/* Previews in a window. The frame size becomes the largest picture of the display ratio in it. */
int32_t QZSetPreviewWindowsHwnd(QZProject* hVirtualVideo, QZWindow hWnd);

/* The part of the frame that a picture of the display ratio covers. */
int32_t QZGetValidShowRect(QZProject* hVirtualVideo, QZRect* rtShow);

/* Treats the project as a live programme of cameras and pushed streams. */
int32_t QZEnableVirtualStudio(QZProject* hVirtualVideo);

enum { QZ_GL_VERSION_SIZE = 128 };

/* Copies the OpenGL version text into QZ_GL_VERSION_SIZE bytes; 0 until something has rendered. */
int32_t QZGetOpenGLVersion(char* szVersion);

#pragma pack(push, 1)
typedef struct QZTestBlock {
    int32_t first;
    const int32_t* t1;
    int64_t filler;
    int32_t t2;
} QZTestBlock;
#pragma pack(pop)

/* Logs t1, t2 and what t1 points to, so that a binding can check its packing. */
void QZTest(const QZTestBlock* pBlock);

/* These have no effect. The first two return 1, the last 0. */
int32_t QZSetMediaGrayPng(QZMedia* hMedia, const char* szPath);
int32_t QZSetMediaGrayValue(QZMedia* hMedia, int32_t nValue);
int32_t QZSetCaptionNormalAniamtionParam(QZCaption* hCaption, const void* pParam);

/* Scales four-byte pixels; strides are in bytes, and a negative source height reads the source from its last row up.
 * The filter is 0 (none), or else 1, 2 or 3, which all give the mean of the area that a pixel covers where a side
 * shrinks and a blend of the two nearest pixels where it grows, so a flat picture stays flat and premultiplied pixels
 * stay premultiplied. Returns 0 on success and a negative value on failure: -1 for a NULL buffer, an empty side, a side
 * beyond 32768 or a stride shorter than a row. */
int32_t QZARGBScale(const uint8_t* pSrc, int32_t nSrcStride, int32_t nSrcWidth, int32_t nSrcHeight, uint8_t* pDst,
                    int32_t nDstStride, int32_t nDstWidth, int32_t nDstHeight, int32_t nFilter);

/* Scales four-byte pixels; strides are in bytes, 0 for packed rows. Returns 1 on success. */
int32_t QZStretchRGB32(int32_t nSrcWidth, int32_t nSrcHeight, const uint8_t* pSrc, int32_t nSrcStride,
                       int32_t nDstWidth, int32_t nDstHeight, uint8_t* pDst, int32_t nDstStride);

QZ_END_DECLS

#endif
