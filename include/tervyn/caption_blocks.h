/* The parameter blocks of captions and their items. Switches are 0 or non-zero; reserved fields should be 0. */
#ifndef TERVYN_CAPTION_BLOCKS_H
#define TERVYN_CAPTION_BLOCKS_H

#include "tervyn/types.h"

enum QZCaptionType {
    QZ_CAPTION_PLAIN = 0,  /* text boxes, optionally over a picture */
    QZ_CAPTION_TEXT = 1,   /* made from a text template */
    QZ_CAPTION_STICKER = 2 /* a picture or a sequence of pictures without text */
};

/* For vertical text these are top, middle and bottom. */
enum QZCaptionAlignment { QZ_ALIGN_LEFT = 0, QZ_ALIGN_CENTER = 1, QZ_ALIGN_RIGHT = 2 };

enum QZCaptionAnimationSlot { QZ_ANIMATION_SLOT_IN = 0, QZ_ANIMATION_SLOT_OUT = 1, QZ_ANIMATION_SLOT_CYCLE = 2 };

/* What the start and the end of a range of text count. */
enum QZTextRangeUnit {
    QZ_RANGE_UTF8 = 0,     /* bytes; a range that runs past the text is ignored */
    QZ_RANGE_UTF16 = 1,    /* 16-bit units, likewise */
    QZ_RANGE_CODE_PAGE = 2 /* bytes of the system's code page, which is UTF-8; the range takes each character that it
                              reaches into, and ends with the text at most */
};

typedef struct QZPoint {
    float x, y;
} QZPoint;

typedef struct QZSize {
    float width, height;
} QZSize;

typedef struct CaptionParam {
    int64_t nStartTime, nEndTime; /* on the timeline; the caption shows at both */
    char szResourcePath[1024];    /* the folder of its pictures, ending in a slash */
    char szImageName[1024];       /* their name without number and extension */
    const char* pTimeArray;       /* JSON: the ranges of a frame sequence, or NULL */
    const char* pFrameArray;      /* JSON: the frames of a sequence, or NULL */
    float fCycleDuration;         /* microseconds of one pass through the frames; 0 is the caption's span */
    int32_t nBlendType;           /* stored only */
    int32_t bHorizontalMirror, bVerticalMirror;
    int32_t nType;                     /* QZ_CAPTION_* */
    int32_t bStretch;                  /* the caption takes the size of its text, and its picture stretches around it */
    float fCenterX, fCenterY;          /* fractions of the frame */
    float fWidth, fHeight;             /* fractions of the frame, with the scale in them; 0 is not set */
    float fDesignWidth, fDesignHeight; /* pixels; the first frame that draws the caption makes them fractions */
    float fAngle;                      /* degrees, counter-clockwise */
    float fScale;
    float fOpacity; /* 0 to 1 */
    int32_t nReserved;
} CaptionParam;

/* The part of CaptionParam that QZSetCaptionBackGroundImage replaces. */
typedef struct CaptionBackgroundImage {
    char szResourcePath[1024];
    char szImageName[1024];
    const char* pTimeArray;
    const char* pFrameArray;
    float fCycleDuration;
    int32_t nBlendType;
    int32_t bHorizontalMirror, bVerticalMirror;
} CaptionBackgroundImage;

typedef struct CaptionItemParam {
    int64_t nStartTime, nDuration; /* from the caption's start; stored only */
    QZColor clrBackground;         /* a box behind each line, unless a CaptionItemBackground is set */
    char szText[2048];
    /* The text box: fractions of the caption, or pixels of a design size given in pixels. */
    float fCenterX, fCenterY, fWidth, fHeight;
    /* Where the text lies in the picture of a stretching caption, as fractions of that picture. */
    float fTextLeft, fTextTop, fTextRight, fTextBottom;
    char szFontName[1024];
    char szFontPath[2048]; /* preferred over the name */
    int32_t nFontSize;     /* pixels, but 0.58 % of the frame's width in a stretching picture; 0 fits the box */
    int32_t bLockFontSize; /* stored only */
    float fLineSpacing, fWordSpacing;
    int32_t bBold, bItalic, bUnderline, bVertical;
    float fAngle;       /* stored only */
    float fAlpha;       /* 0 to 1 */
    int32_t nAlignment; /* QZ_ALIGN_* */
    QZColor clrText;
    QZColor clrKaraoke; /* for animation scripts: the colour of what has been sung */
    QZColor clrStroke;  /* unless all zero, replaces the colour of the CaptionItemStroke */
    QZColor clrShadow;  /* unless all zero, replaces the colour of the CaptionItemShadow */
    int32_t bMask;      /* the picture below shows only through the text */
} CaptionItemParam;

/* Drawn unless its colour and its three numbers are all 0. */
typedef struct CaptionItemShadow {
    int32_t bAutoColor; /* stored only */
    QZColor color;
    float fDistance;
    float fAngle; /* degrees */
    float fBlur;
} CaptionItemShadow;

/* Drawn unless its colour and its width are all 0. */
typedef struct CaptionItemStroke {
    int32_t nReserved;
    float fWidth;
    int32_t nReserved2[3];
    QZColor color;
    float fReserved3;
} CaptionItemStroke;

/* Drawn while its colour has an alpha above 0. */
typedef struct CaptionItemBackground {
    int32_t nType; /* 0: one box around the text; otherwise a box for each line */
    QZColor color;
    float fCornerRadius;
    float fAdditionalWidth, fAdditionalHeight; /* padding */
    float fOffsetX, fOffsetY;
} CaptionItemBackground;

/* With items: a timeline time and pixels. Without: a time from the caption's start and fractions of the frame. */
typedef struct CaptionKeyFrame {
    int64_t nTime;
    float fRotation;
    QZRect rect;
    float fTransparency; /* per cent */
    int32_t nReserved;
    float fScale;
} CaptionKeyFrame;

/* The look of the text from nStart up to, but without, nEnd. */
typedef struct CaptionTextStyle {
    int32_t nRangeUnit; /* QZ_RANGE_* */
    int32_t nStart, nEnd;
    int32_t nReserved;
    QZColor color;
    char szFont[2048]; /* a family or a file; empty keeps the item's */
    float fFontSize;   /* in units of 0.58 % of the frame's width; 0 keeps the item's */
    int32_t bBold, bItalic, bUnderline;
    char szEffectConfig[2052]; /* a text-effect file; empty keeps the item's */
    QZColor shadowColor;
    float fShadowDistance; /* above 0 for a shadow */
    float fShadowAngle, fShadowBlur;
    int32_t nReserved2;
    float fStrokeWidth; /* above 0 for a stroke */
    int32_t nReserved3[3];
    QZColor strokeColor;
    int32_t nReserved4;
} CaptionTextStyle;

/* A highlight behind the text from nStart up to, but without, nEnd. */
typedef struct CaptionTextSelect {
    int32_t nRangeUnit; /* QZ_RANGE_* */
    int32_t nStart, nEnd;
    QZColor color;
} CaptionTextSelect;

#endif
