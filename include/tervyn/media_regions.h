/* Regions of a media that are pixelated, filled from their surroundings or zoomed into. Rectangles are fractions of the
 * picture and times are microseconds from the media's start. A region is the media's; its handle ends when it is
 * deleted or its list is cleared. */
#ifndef TERVYN_MEDIA_REGIONS_H
#define TERVYN_MEDIA_REGIONS_H

#include "tervyn/types.h"

QZ_BEGIN_DECLS

typedef struct QZMosaic QZMosaic;
typedef struct QZDeLogo QZDeLogo;
typedef struct QZZoom QZZoom;

/* A new mosaic, or NULL. It lasts as long as the media until it is given times. */
QZMosaic* QZMediaAddMosaic(QZMedia* hMedia, const QZRect* pRect);
int32_t QZMediaUpdateMosaicTime(QZMedia* hMedia, QZMosaic* hMosaic, int64_t nStart, int64_t nEnd);
int32_t QZMediaUpdateMosaic(QZMedia* hMedia, QZMosaic* hMosaic, const QZRect* pRect);
int32_t QZMediaDeleteMosaic(QZMedia* hMedia, QZMosaic* hMosaic);
int32_t QZMediaClearMosaic(QZMedia* hMedia);

/* A new de-logo region, or NULL. It lasts as long as the media until it is given times. */
QZDeLogo* QZMediaAddDeLogo(QZMedia* hMedia, const QZRect* pRect);
int32_t QZMediaUpdateDeLogoTime(QZMedia* hMedia, QZDeLogo* hDeLogo, int64_t nStart, int64_t nEnd);
int32_t QZMediaUpdateDeLogo(QZMedia* hMedia, QZDeLogo* hDeLogo, const QZRect* pRect);
int32_t QZMediaDeleteDeLogo(QZMedia* hMedia, QZDeLogo* hDeLogo);
int32_t QZMediaClearDeLogo(QZMedia* hMedia);

/* A new zoom, or NULL. A duration of 0 is two seconds. */
QZZoom* QZMediaAddZoom(QZMedia* hMedia, int64_t nTime, int64_t nDuration, const QZRect* pRect);
int32_t QZMediaUpdateZoom(QZMedia* hMedia, QZZoom* hZoom, const QZRect* pRect, int64_t nTime, int64_t nDuration);
int32_t QZMediaDeleteZoom(QZMedia* hMedia, QZZoom* hZoom);
int32_t QZMediaClearZoom(QZMedia* hMedia);

QZ_END_DECLS

#endif
