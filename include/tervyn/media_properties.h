/* The timing, placement, sound and look of a media. A value may be set at any time; one set while previewing shows in
 * the next frame unless its comment says otherwise. */
#ifndef TERVYN_MEDIA_PROPERTIES_H
#define TERVYN_MEDIA_PROPERTIES_H

#include "tervyn/media_blocks.h"
#include "tervyn/playback_types.h"
#include "tervyn/types.h"

QZ_BEGIN_DECLS

/* ---- Timing ---- */

/* The part of the source that plays. An end of 0 is the length of the media's scene. */
int32_t QZSetMediaCutTime(QZMedia* hMedia, int64_t nStart, int64_t nEnd);

/* When the media shows, from the start of its scene. An end of 0 is the end of the scene. */
int32_t QZSetMediaTimeLine(QZMedia* hMedia, int64_t nStart, int64_t nEnd);

/* A factor from 0.001 to 1000 for picture and sound; the pitch is kept. */
int32_t QZSetMediaPlaySpeed(QZMedia* hMedia, double fSpeed);

/* Whether a source that is shorter than its span starts again. Files do by default. */
int32_t QZSetMediaRepeat(QZMedia* hMedia, int32_t nRepeat);

typedef struct QZSpeedPoint {
    double position; /* 0 to 1, through the media as cut */
    double speed;    /* 0.001 to 1000 */
} QZSpeedPoint;

/* Eases the speed from point to point. The points are copied; none remove the curve. */
int32_t QZSetMediaCurvePoint(QZMedia* hMedia, const QZSpeedPoint* pCurvePointList, int32_t nCount);

/* How long the media plays along its speed curve; 0 without one. */
int64_t QZGetMediaCurveDuration(QZMedia* hMedia);

/* Asks for the source to be opened ahead of its time. */
int32_t QZSetMediaPrePreview(QZMedia* hMedia);

/* ---- Placement ---- */

/* Where the media lies, in fractions of the frame. Right and bottom both 0 become 1, in rtShow too. */
int32_t QZSetMediaShowRect(QZMedia* hMedia, QZRect* rtShow);
int32_t QZGetMediaShowRect(QZMedia* hMedia, QZRect* rtShow);

/* The part that shows, in fractions of the upright picture. Crossed edges are swapped and an empty rectangle becomes
 * the whole picture, in rtClip too. */
int32_t QZSetMediaClip(QZMedia* hMedia, QZRect* rtClip);

enum {
    QZ_DISPLAY_FIT = 0,
    QZ_DISPLAY_FIT_OVER_BLUR = 1, /* in main-track scenes, over a blurred copy that fills the frame */
    QZ_DISPLAY_CROP = 2,
    QZ_DISPLAY_STRETCH = 3
};

/* How the picture goes into its rectangle. Every mode but QZ_DISPLAY_FIT drops the colour behind. */
int32_t QZSetMediaDisplayMode(QZMedia* hMedia, int32_t nMode);

/* A colour behind a fitted media of a main-track scene, as 0xRRGGBB00. */
int32_t QZSetMediaBkColor(QZMedia* hMedia, uint32_t nColor);

/* The strength, 0 to 1, of the blur of QZ_DISPLAY_FIT_OVER_BLUR; in another mode the result is 0. */
int32_t QZSetMediaBackGroundGaussBlurIntensity(QZMedia* hMedia, float fIntensity);

/* Turns the source clockwise by 90, 180 or 270 degrees, counted modulo 360, before it is placed. Any other angle of 0
 * or more, such as 45, is taken and leaves the source as it is; a negative one fails with kind 17. */
int32_t QZSetMediaRotateAngle(QZMedia* hMedia, int32_t nAngle);

/* Turns the placed picture about its centre, in degrees. */
int32_t QZSetMediaAnimationAngle(QZMedia* hMedia, int32_t nAngle);

enum { QZ_FLIP_NONE = 0, QZ_FLIP_HORIZONTAL = 1, QZ_FLIP_VERTICAL = 2 };

int32_t QZSetMediaFlip(QZMedia* hMedia, int32_t nFlip);

/* Stored, but has no effect on the picture. */
int32_t QZSetMediaQuadRangle(QZMedia* hMedia, const QZQuadRangle* pQuad);

/* 0 hides the media and any other value shows it. Success is 1 until the media has been built, and 0 from then on. */
int32_t QZSetMediaStatus(QZMedia* hMedia, int32_t nStatus);

/* Fades of the picture. They apply when the media is next placed. */
int32_t QZSetMediaViewFadeTime(QZMedia* hMedia, int64_t nFadeIn, int64_t nFadeOut);

/* How a media or an image caption enters. */
enum {
    QZ_ENTER_NONE = 0,
    QZ_ENTER_FROM_RIGHT = 1,
    QZ_ENTER_FROM_LEFT = 2,
    QZ_ENTER_FROM_BOTTOM = 3,
    QZ_ENTER_FROM_TOP = 4,
    QZ_ENTER_WIPE_FROM_LEFT = 5,
    QZ_ENTER_GROW = 6,
    QZ_ENTER_SHRINK = 7,
    QZ_ENTER_SPIN = 8,
    QZ_ENTER_SPIN_BACK = 9,
    QZ_ENTER_WIPE_FROM_TOP = 10,
    QZ_ENTER_WIPE_FROM_RIGHT = 11,
    QZ_ENTER_WIPE_FROM_BOTTOM = 12,
    QZ_ENTER_WIPE_FROM_CENTER_COLUMN = 13,
    QZ_ENTER_WIPE_FROM_CENTER_ROW = 14,
    QZ_ENTER_SLIDE_OUT_OF_LEFT = 15,
    QZ_ENTER_SLIDE_OUT_OF_RIGHT = 16,
    QZ_ENTER_SLIDE_OUT_OF_TOP = 17,
    QZ_ENTER_RISE_MIRRORED = 18
};

/* The entrance (QZ_ENTER_*) and its length, one second unless set. A media with an entrance shows its whole picture,
 * without clip, angle, transparency or mask. A NULL media gives 1, a deleted one kind 17. */
int32_t QZSetMediaCaptionAnimation(QZMedia* hMedia, int32_t nKind);
int32_t QZSetMediaCaptionAnimationTime(QZMedia* hMedia, int64_t nTime);

/* ---- Sound of a video ---- */

/* Leaves the video's sound out of the next export, or playback from a stop. It cannot be undone. */
int32_t QZSetMediaMute(QZMedia* hMedia);

/* Volume, 0 to 5; another factor fails with kind 17. */
int32_t QZSetMediaAudioFactor(QZMedia* hMedia, float fFactor);
int32_t QZSetMediaAudioFadeTime(QZMedia* hMedia, int64_t nFadeIn, int64_t nFadeOut);

/* A QZ_AUDIO_EFFECT_ value, and noise suppression from 1 to 4; 0 for none. Another value fails with kind 17. */
int32_t QZSetMediaAudioEffect(QZMedia* hMedia, uint32_t nEffect);
int32_t QZSetMediaAudioNsLevel(QZMedia* hMedia, uint32_t nLevel);

/* As QZSetAudioMediaEQ. */
int32_t QZSetMediaAudioMediaEQ(QZMedia* hMedia, const float* pFrequencies, const float* pGains);

/* An FFmpeg audio filter chain of at most 1023 bytes; NULL removes it. It may use the filters and options of
 * resource/ffmpeg-filters.txt, and its numbers are read in the C locale ("0.5") whatever the process's locale. It is
 * tried on a tone in a worker process of the engine's (docs/filters.md): one that the engine refuses, that crashes,
 * fails or takes longer than 2 s to set up or a few seconds on a block, or that gives no samples at all for ten minutes
 * of the tone, fails with kind 17 (one too slow to tell in two seconds is taken); silent samples count, so "volume=0"
 * is taken. One that no longer fits the project's channels or rate is left out. An export whose chain is ended later
 * fails with kind 1, and the log names the chain and the cause. */
int32_t QZSetMediaAudioFFmpegFilter(QZMedia* hMedia, const char* szFilter);

/* ---- Colour ---- */

/* Adjustments from -100 to 100; 0 changes nothing. Vignette and exposure have no effect. */
int32_t QZSetMediaBright(QZMedia* hMedia, int32_t nValue);
int32_t QZSetMediaContrast(QZMedia* hMedia, int32_t nValue);
int32_t QZSetMediaSaturation(QZMedia* hMedia, int32_t nValue);
int32_t QZSetMediaVignette(QZMedia* hMedia, int32_t nValue);
int32_t QZSetMediaExposure(QZMedia* hMedia, int32_t nValue);
int32_t QZSetMediaTint(QZMedia* hMedia, int32_t nValue);
int32_t QZSetMediaShadow(QZMedia* hMedia, int32_t nValue);
int32_t QZSetMediaGraininess(QZMedia* hMedia, int32_t nValue);
int32_t QZSetMediaHighlight(QZMedia* hMedia, int32_t nValue);
int32_t QZSetMediaLightSensation(QZMedia* hMedia, int32_t nValue);
int32_t QZSetMediaFade(QZMedia* hMedia, int32_t nValue);
int32_t QZSetMediaSharp(QZMedia* hMedia, int32_t nValue);
int32_t QZSetMediaWhiteBalance(QZMedia* hMedia, int32_t nValue);

/* All adjustments at once. Everything the block points to is copied. */
int32_t QZSetMediaFilterAdjustment(QZMedia* hMedia, const QZFilterAdjustment* pParam);

/* These two keep the pointer: the block must live until it is replaced, removed with NULL, or the media is deleted. */
int32_t QZSetMediaHSL(QZMedia* hMedia, const QZHsl* pHSL);
int32_t QZSetMediaRGBCurve(QZMedia* hMedia, const QZRgbCurve* pRGBCurve);

int32_t QZSetMediaHighLightShadow(QZMedia* hMedia, const QZHighLightShadow* pParam);

/* ---- Effects ---- */

int32_t QZSetMediaBlur(QZMedia* hMedia, const QZBlur* pBlur);

/* Makes a colour transparent. The three settings are percentages; mode 3 keys with a refined edge. */
int32_t QZSetMediaChromaKey(QZMedia* hMedia, int32_t nEnable, uint8_t nRed, uint8_t nGreen, uint8_t nBlue,
                            int32_t nSetting1, int32_t nSetting2, int32_t nSetting3, int32_t nMode);

/* Skin smoothing, brightening and tone, 0 to 100. An intensity outside that range fails with kind 17 and changes
 * nothing. */
int32_t QZSetMediaBeautyBlurIntensity(QZMedia* hMedia, int32_t nIntensity);
int32_t QZSetMediaBeautyBrightIntensity(QZMedia* hMedia, int32_t nIntensity);
int32_t QZSetMediaBeautyToneIntensity(QZMedia* hMedia, int32_t nIntensity);

/* Reshape the first face of the picture; intensities are 0 to 100, and down to -100 for smaller eyes and a wider
 * face. An intensity outside -100 to 100 fails with kind 17 and changes nothing. */
int32_t QZSetMediaBigEyeIntensity(QZMedia* hMedia, int32_t nIntensity);
int32_t QZSetMediaThinFaceIntensity(QZMedia* hMedia, int32_t nIntensity);
int32_t QZSetMediaFaceBeautyParam(QZMedia* hMedia, const QZFaceBeauty* pParam);

/* Cuts the subject out through the matting module. The configuration is 1 to 4095 bytes. */
int32_t QZSetMediaAIMatting(QZMedia* hMedia, int32_t nEnable, int32_t nMode, const char* szConfig);

/* Turns HDR toning on. Only the value 1 is accepted, and not for videos. */
int32_t QZSetMediaHDR(QZMedia* hMedia, float fValue);

/* Runs an effect package from nStart to nEnd (0 for the media's end); NULL removes it. */
int32_t QZSetMediaSpecialEffect(QZMedia* hMedia, const char* szConfig, int64_t nStart, int64_t nEnd);

enum { QZ_ANIMATION_IN = 0, QZ_ANIMATION_OUT = 1, QZ_ANIMATION_COMBINED = 2 };

/* Runs an animation package in one of the three slots; NULL empties the slot, and another slot fails with kind 17. */
int32_t QZSetMediaAnimation(QZMedia* hMedia, const char* szConfig, int32_t nType, int64_t nStartTime,
                            int64_t nDuration);

/* Empties the QZ_ANIMATION_IN slot. */
int32_t QZDeleteMediaAnimation(QZMedia* hMedia);

/* The length of one round of the combined animation. */
int32_t QZSetMediaAnimationCycleDuration(QZMedia* hMedia, int64_t nDuration);

/* An FFmpeg video filter chain of at most 64 KiB for the decoded frames; NULL removes it. It may use the filters and
 * options of resource/ffmpeg-filters.txt, and its numbers are read in the C locale ("1.2") whatever the process's
 * locale. It runs in a worker process of the engine's, with at least 1 GiB of memory (docs/filters.md), and is tried
 * on one picture of the media's size: one that does not parse, uses other filters or options, is longer, has more than
 * 256 filters or asks one filter for more than 64 pads, or crashes, fails or takes longer than 2 s to set up or a few
 * seconds on the picture, fails with kind 17; one that does not fit the pictures, as a crop larger than they are, is
 * left out of them. An export, preview or snapshot whose chain is ended later (a crash, a frame that takes longer than
 * its limit) fails with kind 1, and the log names the chain and the cause; QZEditStop ends such an export at once. */
int32_t QZSetMediaFFmpegFilter(QZMedia* hMedia, const char* szFilter);

/* The callback applies when the media is next placed. */
int32_t QZSetMediaUserDraw(QZMedia* hMedia, QZUserDrawCallback cbUserDraw, void* pUser);

/* The current picture of a built media, without effects, as nWidth x nHeight BGRA pixels. */
int32_t QZGetMediaSnapshot(QZMedia* hMedia, int32_t nWidth, int32_t nHeight, uint8_t* pBuffer);

QZ_END_DECLS

#endif
