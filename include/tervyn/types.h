/* Handles, results and the small types that every family of functions shares. */
#ifndef TERVYN_TYPES_H
#define TERVYN_TYPES_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define QZ_BEGIN_DECLS extern "C" {
#define QZ_END_DECLS }
#else
#define QZ_BEGIN_DECLS
#define QZ_END_DECLS
#endif

/* Opaque handles. Whatever has been added to a project is destroyed with it. */
typedef struct QZProject QZProject;
typedef struct QZScene QZScene;
typedef struct QZMedia QZMedia;
typedef struct QZAudioMedia QZAudioMedia;
typedef struct QZCaption QZCaption;
typedef struct QZCaptionItem QZCaptionItem;
typedef struct QZCaption QZCaptionMeasure; /* a measure is a caption */

/* An X11 Window on the display that $DISPLAY names; 0 is no window. */
typedef unsigned long QZWindow;

/* Edges as fractions of the frame or of a picture, from its top left corner. */
typedef struct QZRect {
    float left, top, right, bottom;
} QZRect;

/* Channels from 0 to 1. */
typedef struct QZColor {
    float red, green, blue, alpha;
} QZColor;

#define QZ_OK 1

/* One second in the unit of all times. */
#define QZ_SECOND INT64_C(1000000)

/* An error code is -(site * 65536 + kind): the site tells the failed checks apart, the kind names the cause. */
#define QZ_ERROR_KIND(code) ((code) < 0 ? (int32_t)((0u - (uint32_t)(code)) & 0xFFFFu) : 0)

enum QZErrorKind {
    QZ_ERROR_STEP_FAILED = 1,            /* a called step failed, such as starting a thread */
    QZ_ERROR_CANNOT_OPEN = 2,            /* a file or medium cannot be opened */
    QZ_ERROR_CAMERA_NOT_OPEN = 3,        /* the camera is not open */
    QZ_ERROR_CANNOT_DECODE = 4,          /* a medium opens but cannot be decoded */
    QZ_ERROR_UNKNOWN_CONTAINER = 5,      /* the output's extension names no container */
    QZ_ERROR_CANNOT_CREATE_OUTPUT = 6,   /* the output file cannot be created */
    QZ_ERROR_NO_VIDEO_ENCODER = 7,       /* there is no such video encoder */
    QZ_ERROR_VIDEO_ENCODER_REFUSED = 8,  /* the video encoder refuses the settings */
    QZ_ERROR_NO_AUDIO_ENCODER = 9,       /* there is no such audio encoder */
    QZ_ERROR_AUDIO_ENCODER_REFUSED = 10, /* the audio encoder refuses the settings */
    QZ_ERROR_CONTAINER_REFUSED = 11,     /* the container cannot hold these codecs */
    QZ_ERROR_ENCODING_FAILED = 12,       /* a frame cannot be encoded */
    QZ_ERROR_WRITING_FAILED = 13,        /* the output cannot be written, as on a full disk */
    QZ_ERROR_NOTHING_TO_EXPORT = 14,     /* the timeline or the exported range is empty */
    QZ_ERROR_OUT_OF_MEMORY = 16,
    QZ_ERROR_INVALID = 17,      /* an invalid handle, argument or state, or a failed build step */
    QZ_ERROR_SHADER_INPUT = 25, /* a shader lacks a uniform or an attribute */
    QZ_ERROR_GL_CONTEXT = 27    /* a GL context, window or render thread failed */
};

#endif
