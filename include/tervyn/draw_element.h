/* Where the tagged scenes and captions of a preview frame lie. */
#ifndef TERVYN_DRAW_ELEMENT_H
#define TERVYN_DRAW_ELEMENT_H

#include "tervyn/types.h"

#define QZ_DRAW_ELEMENT_TAG_SIZE 1024

typedef struct QZDrawElement {
    int32_t kind;                       /* a scene's layer level, or a caption's element kind */
    char tag[QZ_DRAW_ELEMENT_TAG_SIZE]; /* zero-terminated */
    int32_t rotation;                   /* whole degrees */
    float left, top, right, bottom;     /* fractions of the frame, before the rotation */
} QZDrawElement;

#endif
