/* Effect layers: an effect on everything that lies below it, for a stretch of the timeline.
 * A layer is a scene of the project; rectangles are fractions of the frame. */
#ifndef TERVYN_EFFECT_LAYER_H
#define TERVYN_EFFECT_LAYER_H

#include "tervyn/media_blocks.h"
#include "tervyn/types.h"

QZ_BEGIN_DECLS

/* Grades with a ".cube" file or a 512 x 512 lookup image, at an intensity from 0 to 1. A ".cube" file that cannot be
 * read grades nothing; an unusable image fails. Both refuse a negative intensity. */
QZScene* QZAddLUT(QZProject* hVirtualVideo, const char* szPath, float fIntensity, int64_t nStart, int64_t nEnd);
int32_t QZUpdateLUTIntensity(QZProject* hVirtualVideo, QZScene* hEffect, float fIntensity);

/* A layer applies white balance, tint, brightness, contrast, highlight, light sensation, sharpness and HSL, in that
 * order; the other values are stored and have no effect. The HSL and curve blocks must outlive the layer. */
QZScene* QZAddFilterAdjustment(QZProject* hVirtualVideo, const QZFilterAdjustment* pParam, int64_t nStart,
                               int64_t nEnd);
/* Changes the thirteen numbers; HSL, curves and toning stay as they are. */
int32_t QZUpdateFilterAdjustmentParams(QZProject* hVirtualVideo, QZScene* hEffect, const QZFilterAdjustment* pParam);

/* Runs an effect package, named by its "config.json" or its shader file. nReserved is ignored. */
QZScene* QZAddSpecialEffect(QZProject* hVirtualVideo, const char* szPath, int64_t nReserved, int64_t nStart,
                            int64_t nEnd);

/* Pixelates a rectangle. Blocks are 10 + 90 * fPixelSize pixels wide, or 40 for a size of 0. */
QZScene* QZAddMosaic(QZProject* hVirtualVideo, const QZRect* pRect, float fPixelSize, int64_t nStart, int64_t nEnd);
int32_t QZUpdateMosaicRect(QZProject* hVirtualVideo, QZScene* hEffect, const QZRect* pRect);
int32_t QZUpdateMosaicPixelSize(QZProject* hVirtualVideo, QZScene* hEffect, float fPixelSize);

/* Blurs a rectangle; an intensity of 1 is a strong blur. */
QZScene* QZAddGaussBlur(QZProject* hVirtualVideo, const QZRect* pRect, float fIntensity, int64_t nStart, int64_t nEnd);
int32_t QZUpdateGaussBlurRect(QZProject* hVirtualVideo, QZScene* hEffect, const QZRect* pRect);
int32_t QZUpdateGaussBlurIntensity(QZProject* hVirtualVideo, QZScene* hEffect, float fIntensity);
/* Limits the blur to a part of the layer's range, until that range changes. The times are on the timeline, as the
 * layer's own are; an end of 0 is the layer's end. */
int32_t QZUpdateGaussBlurTime(QZProject* hVirtualVideo, QZScene* hEffect, int64_t nStart, int64_t nEnd);

/* Fills a rectangle from the pixels on its border. */
QZScene* QZAddDeLogo(QZProject* hVirtualVideo, const QZRect* pRect, int64_t nStart, int64_t nEnd);
int32_t QZUpdateDeLogoRect(QZProject* hVirtualVideo, QZScene* hEffect, const QZRect* pRect);
/* As QZUpdateGaussBlurTime. */
int32_t QZUpdateDeLogoTime(QZProject* hVirtualVideo, QZScene* hEffect, int64_t nStart, int64_t nEnd);

/* Moves a layer on the timeline. */
int32_t QZUpdateEffectTimeline(QZScene* hEffect, int64_t nStart, int64_t nEnd);
/* A layer acts on the lower levels, and on what was added before it to its own. Every scene starts at level 0. A NULL
 * layer gives 1, a deleted one kind 17. */
int32_t QZUpdateEffectLevel(QZScene* hEffect, int32_t nLevel);
/* As QZSetSceneTag. */
int32_t QZSetEffectSceneTag(QZScene* hEffect, const char* szTag);
int32_t QZSetPIPSceneTag(QZScene* hScene, const char* szTag);
/* Removes and destroys a layer. */
int32_t QZDeleteEffect(QZScene* hEffect);

QZ_END_DECLS

#endif
