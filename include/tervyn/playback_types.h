/* Constants and callbacks that travel between the host and the media engine unchanged. */
#ifndef TERVYN_PLAYBACK_TYPES_H
#define TERVYN_PLAYBACK_TYPES_H

#include <stdint.h>

/* Message types of the message callback. */
enum {
    QZ_MESSAGE_SEEK_DONE = 1,       /* a seek that asked for notice has delivered its frame */
    QZ_MESSAGE_EXPORT_FINISHED = 2, /* the file is complete and in place */
    QZ_MESSAGE_EXPORT_FAILED = 3,   /* the progress is negative and the last error says why */
    QZ_MESSAGE_EXPORT_STOPPED = 4,  /* the export was stopped; no file was written, and the progress is negative */
    QZ_MESSAGE_MEDIA_FAILED = 5     /* the preview could not read a media and plays on without it */
};

/* Which frame a media snapshot takes. */
enum {
    QZ_SNAPSHOT_EXACT = 0,    /* the frame shown at the time */
    QZ_SNAPSHOT_KEY_FRAME = 1 /* the key frame at or before it: faster, good for thumbnails */
};

/* Formats of pushed audio; samples are interleaved by channel. */
enum { QZ_SAMPLE_S16 = 0, QZ_SAMPLE_S32 = 1, QZ_SAMPLE_FLOAT = 2 };

/* Sound effects. */
enum {
    QZ_AUDIO_EFFECT_NONE = 0,
    QZ_AUDIO_EFFECT_DEEP = 1,
    QZ_AUDIO_EFFECT_HIGH = 2,
    QZ_AUDIO_EFFECT_MONSTER = 3,
    QZ_AUDIO_EFFECT_CARTOON = 4,
    QZ_AUDIO_EFFECT_ROBOT = 5,
    QZ_AUDIO_EFFECT_ECHO = 6,
    QZ_AUDIO_EFFECT_ROOM = 7,
    QZ_AUDIO_EFFECT_HALL = 8,
    QZ_AUDIO_EFFECT_TELEPHONE = 9,
    QZ_AUDIO_EFFECT_CHORUS = 10,
    QZ_AUDIO_EFFECT_VIBRATO = 11,
    QZ_AUDIO_EFFECT_UNDERWATER = 12
};

/* Bands of the equaliser. Its first block holds their centre frequencies in Hz (0 stands for the
 * band's standard third-octave centre, 20 Hz to 20 kHz), its second their gains in dB. */
enum { QZ_EQ_BAND_COUNT = 31 };

/* Lets the host paint on a media's picture before it is drawn. Called on a render thread with
 * width x height BGRA pixels, top row first; mediaTime is the picture's time in its file (us). */
typedef void (*QZUserDrawCallback)(void* user, int32_t width, int32_t height, int32_t rotation, uint8_t* pixels,
                                   int64_t mediaTime);

#endif
