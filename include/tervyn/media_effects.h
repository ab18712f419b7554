/* Effects on one media: its LUT, opacity and blending, key frames, the flow effect and the doodle mosaic. */
#ifndef TERVYN_MEDIA_EFFECTS_H
#define TERVYN_MEDIA_EFFECTS_H

#include "tervyn/doodle.h"
#include "tervyn/types.h"

QZ_BEGIN_DECLS

typedef struct QZKeyFrameHandle QZKeyFrameHandle;

/* Any other mode draws the media in the ordinary way, except 2, which hides it. */
enum QZBlendMode {
    QZ_BLEND_NONE = 0,
    QZ_BLEND_NORMAL = 1,
    QZ_BLEND_DARKEN = 3,
    QZ_BLEND_SCREEN = 4,
    QZ_BLEND_OVERLAY = 5,
    QZ_BLEND_MULTIPLY = 6,
    QZ_BLEND_LIGHTEN = 7,
    QZ_BLEND_HARD_LIGHT = 8,
    QZ_BLEND_SOFT_LIGHT = 9,
    QZ_BLEND_LINEAR_BURN = 10,
    QZ_BLEND_COLOR_BURN = 11,
    QZ_BLEND_COLOR_DODGE = 12
};

/* Modes 2 to 4 hide the media. */
enum QZEffectMode {
    QZ_EFFECT_MODE_NONE = 0,
    QZ_EFFECT_MODE_MATTE = 1 /* the left half of the media is its colour, the right half its matte */
};

/* Any other repeat type is a plain loop. */
enum QZFlowRepeat { QZ_FLOW_CROSS_FADE = 0, QZ_FLOW_BACK_AND_FORTH = 1, QZ_FLOW_LOOP = 2 };

#pragma pack(push, 1)

/* The state of a media at one moment. Between two consecutive key frames the values change linearly; elsewhere the
 * media's own values hold. An adjustment follows the key frames only while the media's own value of it is not 0. */
typedef struct QZKeyFrame {
    int64_t time;    /* from the start of the media's scene */
    float angle;     /* degrees, clockwise */
    QZRect showRect; /* fractions of the frame, into which the display mode fits, crops or stretches the media as
                        into its own; zeros keep the media's own */
    QZRect clipRect; /* pixels of the source; zeros are all of it */
    float alpha;     /* opacity, 0 to 1 */
    int32_t bright;  /* -255 to 255; the other adjustments have the range of their setters */
    int32_t contrast;
    int32_t saturation;
    int32_t whiteBalance;
    int32_t sharpness;
    int32_t vignette;
    int32_t exposure;
    int32_t tint;
    int32_t shadow;
    int32_t graininess;
    int32_t highlight;
    int32_t lightSensation;
    int32_t fade;
    int32_t blurType; /* as in QZBlur; key frames replace the media's own blur */
    float blurStrength;
    float blurCenterX, blurCenterY;
    float blurRadius;
    uint8_t reserved[4108];
} QZKeyFrame;

#pragma pack(pop)

/* A point of a line, in fractions of the picture, and the next one or NULL. */
typedef struct QZFlowPoint {
    float x, y;
    const struct QZFlowPoint* next;
} QZFlowPoint;

/* A line along which the picture flows, and the next one or NULL. */
typedef struct QZFlowTrack {
    float radius; /* a fraction of the picture's width */
    float strength;
    float hardness;
    float spacing; /* a fraction of the radius */
    const QZFlowPoint* points;
    const struct QZFlowTrack* next;
} QZFlowTrack;

/* A line that holds the picture in place, and the next one or NULL. */
typedef struct QZFlowAnchorLine {
    const QZFlowPoint* points;
    const struct QZFlowAnchorLine* next;
} QZFlowAnchorLine;

/* Grades with a ".cube" file or a 512 x 512 lookup image, at an intensity from 0 to 1. A NULL or empty path keeps the
 * last one. A ".cube" file that cannot be read grades nothing; an unusable image fails. In both setters a negative
 * intensity fails with kind 17 and keeps the one that was there. */
int32_t QZSetMediaLUT(QZMedia* hMedia, const char* szPath, float fIntensity);
int32_t QZUpdateMediaLUTIntensity(QZMedia* hMedia, float fIntensity);
int32_t QZClearMediaLUT(QZMedia* hMedia);

/* The media's opacity: 1 is solid. */
int32_t QZSetMediaTransparency(QZMedia* hMedia, double fOpacity);
/* How the media combines with the picture below it: a QZBlendMode. Where nothing lies below, it shows as it is. */
int32_t QZSetMediaBlendMode(QZMedia* hMedia, int32_t nMode);
/* A QZEffectMode. The matte mode, too, shows the media as it is where nothing lies below. */
int32_t QZSetMediaEffectMode(QZMedia* hMedia, int32_t nMode);

/* Adds a key frame; they play in the order of their times. The handle lasts until the key frame is removed. */
QZKeyFrameHandle* QZMediaAddKeyFrameAnimation(QZMedia* hMedia, const QZKeyFrame* pKeyFrame);
int32_t QZMediaUpdateKeyFrameAnimation(QZMedia* hMedia, QZKeyFrameHandle* hKeyFrame, const QZKeyFrame* pKeyFrame);
int32_t QZMediaDeleteKeyFrameAnimation(QZMedia* hMedia, QZKeyFrameHandle* hKeyFrame);
int32_t QZMediaClearKeyFrameAnimation(QZMedia* hMedia);
/* Replaces all key frames with an array of them; NULL only clears. */
int32_t QZMediaSetKeyFrameAnimation(QZMedia* hMedia, const QZKeyFrame* pKeyFrames, int32_t nCount);

/* The flow effect animates a still while it has tracks. The tracks and anchor lines stay the host's and must outlive
 * the media. */
int32_t QZSetMediaFlowEffectTrack(QZMedia* hMedia, const QZFlowTrack* pTracks);
int32_t QZSetMediaFlowEffectAnchorPoints(QZMedia* hMedia, const QZFlowAnchorLine* pAnchorLines);
/* The length of one cycle; 3 seconds at first. */
int32_t QZSetMediaFlowEffectDuration(QZMedia* hMedia, int64_t nDuration);
/* A QZFlowRepeat. */
int32_t QZSetMediaFlowEffectRepeatType(QZMedia* hMedia, int32_t nRepeatType);
/* A grey image of what is held in place. A file that cannot be read as a picture fails with QZ_ERROR_CANNOT_OPEN. */
int32_t QZSetMediaFlowEffectMasImagekFilePath(QZMedia* hMedia, const char* szPath);

/* Paints a doodle whose strokes are filled from the media's own picture. The block and its operations stay the host's
 * and must live until they are replaced or cleared. */
int32_t QZAddMediaDoodleExMosaic(QZMedia* hMedia, const DoodleParam* pParam);
/* Announces a change of the block's own fields, which are copied, or replaces the block. */
int32_t QZUpdateMediaDoodleExMosaicParam(QZMedia* hMedia, const DoodleParam* pParam);
/* Takes the doodle off; its block is not read again. Succeeds also when there is none. */
int32_t QZClearMediaDoodleExMosaic(QZMedia* hMedia);

/* Appends a clip rectangle that the media reaches at a time; at most 1024. It applies when the media is next built. */
int32_t QZSetMediaDynamicClip(QZMedia* hMedia, int64_t nTime, const QZRect* pClip);

QZ_END_DECLS

#endif
