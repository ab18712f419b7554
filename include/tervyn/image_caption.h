/* Image captions: a picture over the video for a stretch of the timeline, with fades and an entrance. */
#ifndef TERVYN_IMAGE_CAPTION_H
#define TERVYN_IMAGE_CAPTION_H

#include "tervyn/types.h"

QZ_BEGIN_DECLS

/* An end of 0 is the project's end, wherever the other scenes, captions and music move it; such a caption adds nothing
 * to the project's length, and shows nowhere if it starts after the rest has ended. The rectangle is in fractions of
 * the frame. */
QZMedia* QZCreateImageCaption(QZProject* hVirtualVideo, const char* szPath, int64_t nStart, int64_t nEnd,
                              const QZRect* pShowRect);
/* The project then owns the media. A negative start, or an end before the start, is refused. */
int32_t QZAddImageCaption(QZProject* hVirtualVideo, QZMedia* hMedia);
/* These release the media; the project's other scenes stay. */
int32_t QZDeleteImageCaption(QZProject* hVirtualVideo, QZMedia* hMedia);
int32_t QZClearImageCaptions(QZProject* hVirtualVideo);

/* Each shows at once in a preview. These setters refuse a media that is added but is not one of the project's image
 * captions. */
int32_t QZSetImageCaptionTimeLine(QZProject* hVirtualVideo, QZMedia* hMedia, int64_t nStart, int64_t nEnd);
int32_t QZSetImageCaptionShowRect(QZProject* hVirtualVideo, QZMedia* hMedia, const QZRect* pShowRect);
int32_t QZSetImageCaptionFadeTime(QZProject* hVirtualVideo, QZMedia* hMedia, int64_t nFadeIn, int64_t nFadeOut);
/* One of the entrances of media_properties.h; it takes one second unless a time is set. */
int32_t QZSetImageCaptionAnimation(QZProject* hVirtualVideo, QZMedia* hMedia, int32_t nKind);
int32_t QZSetImageCaptionAnimationTime(QZProject* hVirtualVideo, QZMedia* hMedia, int64_t nTime);
/* 1 hides a caption that has been added; any other value shows it. */
int32_t QZSetImageCaptionStatus(QZProject* hVirtualVideo, QZMedia* hMedia, int32_t nStatus);
/* A larger version of an added caption's picture for the full-screen preview; NULL clears it. */
int32_t QZSetImageCaptionBigSizePath(QZProject* hVirtualVideo, QZMedia* hMedia, const char* szPath);
/* Speeds up the fades and the entrance of an added caption when it is next placed. From 0.001 to 1000; 0 or below
 * counts as 1. */
int32_t QZSetImageCaptionSpeed(QZProject* hVirtualVideo, QZMedia* hMedia, float fSpeed);

QZ_END_DECLS

#endif
