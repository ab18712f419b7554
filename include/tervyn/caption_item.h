/* Caption items: the styled text boxes of a caption. An item lives as long as its caption. */
#ifndef TERVYN_CAPTION_ITEM_H
#define TERVYN_CAPTION_ITEM_H

#include "tervyn/caption_blocks.h"
#include "tervyn/types.h"

QZ_BEGIN_DECLS

typedef struct QZCaptionItemAnimation QZCaptionItemAnimation;

/* What the value of QZSetCaptionItemAnimationScriptParam points to. */
enum QZScriptParamType {
    QZ_SCRIPT_PARAM_INT = 0,    /* an int32_t */
    QZ_SCRIPT_PARAM_STRING = 1, /* a text */
    QZ_SCRIPT_PARAM_OPTION = 2  /* an int32_t too */
};

/* Needs a font name or path. Without a duration, or with a negative start, the item spans the caption, and the
 * caller's block is changed to say so. */
QZCaptionItem* QZCreateCaptionItem(QZCaption* hCaption, CaptionItemParam* pParam);
int32_t QZCaptionGetItemCaptionParam2(QZCaptionItem* hCaptionItem, CaptionItemParam* pParam);
/* In both, a different text drops the styled and the selected ranges. A text of more than 2047 bytes is cut. */
int32_t QZUpdateCaptionItemParam(QZCaptionItem* hCaptionItem, const CaptionItemParam* pParam);
int32_t QZUpdateCaptionItemText(QZCaptionItem* hCaptionItem, const char* szText);
/* A size with a fraction; above 0 it wins over nFontSize until a block with a size is set. */
int32_t QZUpdateCaptionItemFontSize(QZCaptionItem* hCaptionItem, float fFontSize);
int32_t QZUpdateCaptionItemColor(QZCaptionItem* hCaptionItem, float fRed, float fGreen, float fBlue, float fAlpha);

int32_t QZSetCaptionItemShadow(QZCaptionItem* hCaptionItem, const CaptionItemShadow* pShadow);
int32_t QZGetCaptionItemShadow(QZCaptionItem* hCaptionItem, CaptionItemShadow* pShadow);
int32_t QZSetCaptionItemStroke(QZCaptionItem* hCaptionItem, const CaptionItemStroke* pStroke);
int32_t QZGetCaptionItemStroke(QZCaptionItem* hCaptionItem, CaptionItemStroke* pStroke);
/* Clearing needs no block. The getter returns 0 when no background is set. */
int32_t QZSetCaptionItemBackground(QZCaptionItem* hCaptionItem, int32_t nEnable,
                                   const CaptionItemBackground* pBackground);
int32_t QZGetCaptionItemBackground(QZCaptionItem* hCaptionItem, CaptionItemBackground* pBackground);

/* A text-effect file with gradients, textures, strokes and shadows; NULL clears it. */
int32_t QZSetCaptionItemEffectConfigure(QZCaptionItem* hCaptionItem, const char* szConfig);
/* Writes the path, if there is one, into a buffer of 1024 bytes. Always returns 0. */
int32_t QZGetCaptionItemEffectConfigure(QZCaptionItem* hCaptionItem, char* szConfig);

/* Each replaces its whole list; NULL clears it. */
int32_t QZSetCaptionItemTextStyle(QZCaptionItem* hCaptionItem, const CaptionTextStyle* pTextStyleList, int32_t nCount);
int32_t QZSetCaptionItemSelectText(QZCaptionItem* hCaptionItem, const CaptionTextSelect* pTextSelectList,
                                   int32_t nCount);

/* Animates the text with a package's "config.json"; NULL clears the QZ_ANIMATION_SLOT_*, and another slot fails with
 * kind 17. The start counts from the caption's, and a duration of 0 lasts until its end. An out animation always ends
 * with the caption. A file that is there but is no JSON object is refused, as by QZAddCaptionItemAnimation. */
int32_t QZSetCaptionItemAnimation(QZCaptionItem* hCaptionItem, const char* szConfig, int32_t nSlot, int64_t nStart,
                                  int64_t nDuration);
/* Returns 0 for an empty slot. Each output may be NULL; szConfig is a buffer of 2048 bytes. */
int32_t QZGetCaptionItemAnimation(QZCaptionItem* hCaptionItem, int32_t nSlot, char* szConfig, int64_t* pStart,
                                  int64_t* pDuration);
/* The length of one round of the cycle animation; one second unless set. */
int32_t QZSetCaptionItemAnimationCycleDuration(QZCaptionItem* hCaptionItem, int64_t nCycleDuration);
int64_t QZGetCaptionItemAnimationCycleDuration(QZCaptionItem* hCaptionItem);

/* Any number of further animations, which act on the text together, each from its start to its end. Their times count
 * from the caption's start. */
QZCaptionItemAnimation* QZAddCaptionItemAnimation(QZCaptionItem* hCaptionItem, const char* szConfig, int64_t nStart,
                                                  int64_t nEnd);
int32_t QZUpdateCaptionItemAnimationTime(QZCaptionItemAnimation* hAnimation, int64_t nStart, int64_t nEnd);
/* Sets a value that the script reads with getConfiguration(szName). nType is a QZ_SCRIPT_PARAM_*. */
int32_t QZSetCaptionItemAnimationScriptParam(QZCaptionItemAnimation* hAnimation, int32_t nType, const char* szName,
                                             const void* pValue);
/* A deleted animation no longer runs; its handle stays valid as long as the item. */
int32_t QZDeleteCaptionItemAnimation(QZCaptionItemAnimation* hAnimation);
int32_t QZClearCaptionItemAnimation(QZCaptionItem* hCaptionItem);

QZ_END_DECLS

#endif
