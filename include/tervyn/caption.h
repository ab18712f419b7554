/* Captions and stickers: timed overlays of text boxes and pictures. docs/captions.md explains how they are laid out.
 * A caption is made free-standing, filled with items (caption_item.h) and added to a project, which then owns it. */
#ifndef TERVYN_CAPTION_H
#define TERVYN_CAPTION_H

#include "tervyn/caption_blocks.h"
#include "tervyn/types.h"

QZ_BEGIN_DECLS

typedef struct QZCaptionKeyFrame QZCaptionKeyFrame;

enum QZCaptionTemplateKind { QZ_TEMPLATE_CAPTION = 0, QZ_TEMPLATE_TEXT = 1, QZ_TEMPLATE_STICKER = 2 };

/* Called on the preview's render thread; all four numbers are fractions of the frame. */
typedef void (*QZCaptionSizeCallback)(float fCenterX, float fCenterY, float fWidth, float fHeight, void* pUser);

/* Needs a start of at least 0 and an end above 0. The caption is of type QZ_CAPTION_PLAIN whatever the block says. */
QZCaption* QZCreateCaption(const CaptionParam* pParam);
/* Reads a ".json" template of a QZ_TEMPLATE_* kind; any other file is a picture and becomes a sticker. An animated
 * picture shows its first frame at the sticker's start, each frame for as long as the file says, and starts over. Any
 * other path that is no file, or a file that does not decode as a picture, gives NULL, and QZGetLastErrorCode then
 * gives QZ_ERROR_CANNOT_OPEN. */
QZCaption* QZCreateCaptionFromConfigure(const char* szPath, int32_t nKind);
/* Puts the caption above what was added before it to its level. A failed call leaves it free-standing.
 * A plain caption that was not read from a template must get its pictures afterwards: with a folder it is refused. */
int32_t QZAddCaption(QZProject* hVirtualVideo, QZCaption* hCaption);
/* Destroys a caption, whether added or not, with its items, key frames and animations. */
int32_t QZDeleteCaption(QZCaption* hCaption);
int32_t QZClearCaptions(QZProject* hVirtualVideo);

/* Draws the caption into a scene's picture, so that it takes part in its transitions. NULL ends that. A caption or a
 * scene of another project fails with kind 17, and so does adding a caption to a project other than its scene's. */
int32_t QZCaptionBindScence(QZProject* hVirtualVideo, QZCaption* hCaption, QZScene* hScene);
/* Every caption and scene starts at level 0; higher levels are drawn later. */
int32_t QZUpdateCaptionLevel(QZCaption* hCaption, int32_t nLevel);
/* The same function. */
int32_t QZUpateCaptionLevel(QZCaption* hCaption, int32_t nLevel);
/* A caption that ends after the last scene lengthens the project. */
int32_t QZUpdateCaptionTimeline(QZCaption* hCaption, int64_t nStart, int64_t nEnd);
/* A tagged caption is among the draw elements of a preview frame. At most 1023 bytes, and not empty. */
int32_t QZSetCaptionTag(QZCaption* hCaption, const char* szTag);

/* The two JSON texts that QZGetCaptionParam points to belong to the caption and last until they are replaced. */
int32_t QZGetCaptionParam(QZCaption* hCaption, CaptionParam* pParam);
int32_t QZUpdateCaptionParam(QZCaption* hCaption, const CaptionParam* pParam);
int32_t QZSetCaptionBackGroundImage(QZCaption* hCaption, const CaptionBackgroundImage* pImage);
/* These set the fields of CaptionParam one by one, in its units. */
int32_t QZSetCaptionPosition(QZCaption* hCaption, QZPoint center);
int32_t QZSetCaptionSize(QZCaption* hCaption, QZSize size);
int32_t QZSetCaptionAngle(QZCaption* hCaption, float fAngle);
/* Before the caption has any size, the scale is kept for the first frame that draws it. */
int32_t QZSetCaptionScale(QZCaption* hCaption, float fScale);
/* Sets fOpacity: 1 is opaque. */
int32_t QZSetCaptionTransparency(QZCaption* hCaption, float fOpacity);
int32_t QZSetCaptionShow(QZCaption* hCaption, int32_t bShow);
int32_t QZSetCaptionStretch(QZCaption* hCaption, int32_t bStretch);
int32_t QZSetCaptionType(QZCaption* hCaption, int32_t nType);
/* Wraps the text at a fraction of the frame's width (of its height for vertical text); 0 ends that. Aligned left or
 * right, that edge of the caption stays where it is when its size changes. */
int32_t QZSetCaptionWordWarpSize(QZCaption* hCaption, float fMaxDimensions, int32_t nAlignment);
/* Sets bLockFontSize of every item; fails without items. */
int32_t QZSetCaptionLockFontSize(QZCaption* hCaption, int32_t bLock);

/* The size in pixels, before scale and rotation. An added caption answers with the last frame that drew it, or with
 * zeros; a free-standing one is measured as caption_measure.h describes. */
QZSize QZGetCaptionSize(QZCaption* hCaption);
/* The callback runs after each preview frame in which the caption's size or scale has changed, once the frame has been
 * handed over, with the size that the caption's draw element of that frame has. A change made meanwhile, even from the
 * frame's callback, is told with a later frame. Neither this nor QZDeleteCaption waits for a call that has begun. */
int32_t QZSetCaptionSizeChangeCallback(QZCaption* hCaption, QZCaptionSizeCallback callback, void* pUser);

/* These give 0 or NULL when there is no such item. */
int32_t QZCaptionGetItemCount(QZCaption* hCaption);
QZCaptionItem* QZCaptionGetItemCaption(QZCaption* hCaption, int32_t nIndex);
int32_t QZCaptionGetItemCaptionParam(QZCaption* hCaption, int32_t nIndex, CaptionItemParam* pParam);
/* The first item with this text, or else the first item. */
QZCaptionItem* QZGetCaptionItem(QZCaption* hCaption, const char* szText);

/* Key frames are interpolated between neighbours in time, in whatever order they were made. */
QZCaptionKeyFrame* QZCreateCaptionKeyFrameAniamtion(QZCaption* hCaption, const CaptionKeyFrame* pKeyFrame);
int32_t QZUpdateCaptionKeyFrameAniamtionParam(QZCaption* hCaption, QZCaptionKeyFrame* hKeyFrame,
                                              const CaptionKeyFrame* pKeyFrame);
int32_t QZDeleteCaptionKeyFrameAniamtion(QZCaption* hCaption, QZCaptionKeyFrame* hKeyFrame);
/* Returns 0 on success. */
int32_t QZClearCaptionKeyFrameAniamtion(QZCaption* hCaption);

/* Animates the caption's picture with a package's "config.json"; NULL clears the QZ_ANIMATION_SLOT_*, and another slot
 * fails with kind 17. The start counts from the caption's; an out animation with a start of 0 ends with the caption. A
 * file that is there but is no JSON object is refused. A NULL caption gives 1 whatever the slot, here and below; a
 * deleted one gives kind 17. */
int32_t QZSetCaptionStickerAnimation(QZCaption* hCaption, const char* szConfig, int32_t nSlot, int64_t nStart,
                                     int64_t nDuration);
/* The length of one round of the cycle animation. */
int32_t QZSetCaptionStickerAnimationCycleDuration(QZCaption* hCaption, int64_t nCycleDuration);

QZ_END_DECLS

#endif
