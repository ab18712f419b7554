/* Parameter blocks that describe the look of a media. All of them are byte-packed. */
#ifndef TERVYN_MEDIA_BLOCKS_H
#define TERVYN_MEDIA_BLOCKS_H

#include "tervyn/types.h"

#pragma pack(push, 1)

/* Four corners of a picture. */
typedef struct QZQuadRangle {
    struct {
        float x, y;
    } corners[4];
} QZQuadRangle;

/* The shift of one band of colours; zeros change nothing. */
typedef struct QZHslBand {
    float hue, saturation, lightness;
} QZHslBand;

typedef struct QZHsl {
    QZHslBand red, orange, yellow, green, blue, purple, magenta, cyan;
} QZHsl;

/* A control point of a tone curve, both values from 0 to 1, and the next one or NULL. */
typedef struct QZCurvePoint {
    float x, y;
    const struct QZCurvePoint* next;
} QZCurvePoint;

/* Four tone curves; NULL leaves a channel as it is. */
typedef struct QZRgbCurve {
    const QZCurvePoint* red;
    const QZCurvePoint* luma;
    const QZCurvePoint* green;
    const QZCurvePoint* blue;
} QZRgbCurve;

/* Toning: one of the tints 0 to 5 and its strength from 0 (none) to 1, for highlights and shadows. */
typedef struct QZHighLightShadow {
    int32_t lightMode;
    float lightStrength;
    int32_t shadowMode;
    float shadowStrength;
} QZHighLightShadow;

/* Every colour adjustment at once. The values are truncated to whole numbers. */
typedef struct QZFilterAdjustment {
    float bright;
    float saturation;
    float contrast;
    float vignette;
    float sharpness;
    float whiteBalance;
    float tint;
    float shadow;
    float graininess;
    float highlight;
    float lightSensation;
    float fade;
    float exposure;
    const QZHsl* hsl;        /* or NULL */
    const QZRgbCurve* curve; /* or NULL */
    QZHighLightShadow highLightShadow;
} QZFilterAdjustment;

enum { QZ_BLUR_RADIAL = 1, QZ_BLUR_GAUSSIAN = 2, QZ_BLUR_RADIAL_2 = 3 };

/* A blur of the whole media, applied while its strength is above 0. */
typedef struct QZBlur {
    int32_t type; /* QZ_BLUR_* */
    float strength;
    float centerX, centerY; /* radial: fractions of the picture */
    float radius;           /* radial: what stays sharp, as a fraction of the shorter side */
    char maskPath[4096];    /* Gaussian: an image that limits the blur, or empty */
} QZBlur;

/* The shape of a face; zeros change nothing. */
typedef struct QZFaceBeauty {
    int32_t faceWidth, forehead, chinWidth, chinHeight;
    int32_t eyeWidth, eyeHeight, eyeSlant, eyeDistance;
    int32_t noseWidth, noseHeight;
    int32_t mouthWidth, lipUpper, lipLower, smile;
} QZFaceBeauty;

#pragma pack(pop)

#endif
