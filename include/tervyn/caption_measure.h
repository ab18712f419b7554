/* Measures: how large a text will be, without a project. The first use starts a thread that QZUnInit ends. */
#ifndef TERVYN_CAPTION_MEASURE_H
#define TERVYN_CAPTION_MEASURE_H

#include "tervyn/caption_blocks.h"
#include "tervyn/types.h"

QZ_BEGIN_DECLS

/* nFontSize is in pixels. The text must not be empty; the font may be NULL. */
QZCaptionMeasure* QZCreateCaptionMeasure(const char* szText, int32_t nFontSize, const char* szFontPathOrName);
/* With a frame width above 0, nFontSize counts 0.58 % of it, as in a caption with a stretching picture, and the
 * measure gives the size that the text has in such a frame. */
QZCaptionMeasure* QZCreateCaptionMeasure2(int32_t nFrameWidth, const char* szText, int32_t nFontSize,
                                          const char* szFontPathOrName);
int32_t QZDeleteCaptionMeasure(QZCaptionMeasure* hMeasure);

/* Pixels; zeros when it cannot be measured. */
QZSize QZCaptionGetMeasureSize(QZCaptionMeasure* hMeasure);

/* An empty text and a lone line break are refused. */
int32_t QZCaptionMeasureSetText(QZCaptionMeasure* hMeasure, const char* szText);
int32_t QZCaptionMeasureSetFontSize(QZCaptionMeasure* hMeasure, int32_t nFontSize);
/* Sets szFontName, which a font given at creation wins over. */
int32_t QZCaptionMeasureSetFontPathOrName(QZCaptionMeasure* hMeasure, const char* szFontPathOrName);
int32_t QZCaptionMeasureSetOrientation(QZCaptionMeasure* hMeasure, int32_t bVertical);
int32_t QZCaptionMeasureSetAlignment(QZCaptionMeasure* hMeasure, int32_t nAlignment);
int32_t QZCaptionMeasureSetWordSpacing(QZCaptionMeasure* hMeasure, float fSpacing);
int32_t QZCaptionMeasureSetLineSpacing(QZCaptionMeasure* hMeasure, float fSpacing);
/* As QZSetCaptionItemBackground. */
int32_t QZCaptionMeasureSetBackground(QZCaptionMeasure* hMeasure, int32_t nEnable,
                                      const CaptionItemBackground* pBackground);

QZ_END_DECLS

#endif
