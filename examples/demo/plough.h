/* The seven stars that the night picture shows and the movie's doodle joins, in fractions of the picture. */
#ifndef DEMO_PLOUGH_H
#define DEMO_PLOUGH_H

enum { kPloughStars = 7, kPloughBowlStart = 3 };

static const struct {
    float x, y;
} kPlough[kPloughStars] = {{0.590f, 0.175f}, {0.665f, 0.125f}, {0.715f, 0.165f}, {0.780f, 0.210f},
                           {0.795f, 0.310f}, {0.890f, 0.320f}, {0.910f, 0.195f}};

#endif
