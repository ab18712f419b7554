/* What probing tells about a media file. */
#ifndef TERVYN_MEDIA_INFO_H
#define TERVYN_MEDIA_INFO_H

#include <stdint.h>

/* The sound of a file; all zero when it has none. 528 bytes. */
typedef struct QZAudioInfo {
    int32_t reserved0;
    char codecName[128];
    int32_t channels;
    int32_t sampleRate; /* Hz */
    int32_t bitRate;    /* bits per second, 0 when unknown */
    uint8_t reserved1[384];
} QZAudioInfo;

/* The picture of a file; all zero when it has none. 552 bytes. */
typedef struct QZVideoInfo {
    int32_t reserved0;
    char codecName[128];
    int32_t width; /* pixels of the upright picture: the rotation below is already applied */
    int32_t height;
    int32_t bitRate;    /* bits per second, 0 when unknown */
    double frameRate;   /* frames per second, 0 for a still */
    double aspectRatio; /* displayed width / height; differs from width / height for non-square pixels */
    int32_t rotation;   /* clockwise degrees by which the stored frames are turned to stand upright: a video's
                           rotation metadata, or a still's EXIF orientation; a still that it mirrors is also read
                           mirrored, which no field tells */
    uint8_t reserved1[388];
} QZVideoInfo;

#endif
