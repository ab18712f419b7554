/* demo_scenery SUBJECT WIDTH HEIGHT [FRAMES FPS]: paints the demo's footage, as raw RGBA on standard output.
 *
 * It stands in for a camera and does not use Tervyn. A picture is painted column by column, from the back to the
 * front. Both x and y count in picture heights from the top left corner; the numbers were chosen by eye. */
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "plough.h"

/* The size of the fixed pixel buffer in a column; main refuses greater heights, so no painter has
   to check. */
enum { kTallest = 2160 };
/* The painters know the height of the picture but not its width. What hangs on the right edge or
   the middle uses this ratio, so it fits 16:9 pictures only. */
static const float kWide = 16.0f / 9;

/* Premultiplied, from 0 to 1. */
typedef struct {
    float r, g, b, a;
} Color;

/* One buffer serves all columns in turn and is not emptied between them, so a painter must fill
   each row opaquely, or set it outright, before it blends anything over it. */
typedef struct {
    float x, time;
    int height;
    Color pixels[kTallest];
} Column;

/* ---- Numbers and colours ---- */

static float clamp01(float value) {
    return value < 0 ? 0 : value > 1 ? 1 : value;
}

/* Eases from 0 at `from` to 1 at `to`. */
static float ramp(float from, float to, float value) {
    /* `from` may be greater than `to`, which turns the slope round: ramp(0.052f, 0.047f, d) is 1
       inside a disc and 0 outside, with a soft rim. The two must differ, or this divides by zero. */
    const float t = clamp01((value - from) / (to - from));
    return t * t * (3 - 2 * t);
}

static float length(float x, float y) {
    return sqrtf(x * x + y * y);
}

/* 1 at a distance of 0, and a half at `reach`. */
static float falloff(float distance, float reach) {
    return reach * reach / (reach * reach + distance * distance);
}

/* A repeatable random number from 0 to 1, both included. It depends on nothing but the two
   integers, so separate columns and frames agree on where a tree or a star is. */
static float hash(int x, int y) {
    uint32_t bits = (uint32_t)x * 0x9E3779B1u ^ (uint32_t)y * 0x85EBCA77u;
    bits = (bits ^ bits >> 15) * 0xC2B2AE3Du;
    return (float)((bits ^ bits >> 13) & 0xFFFF) / 0xFFFF;
}

static float noise(float x, float y) {
    /* The cast rounds towards zero, so negative values need one less: -0.3 falls in cell -1, at
       0.7 of its width. A whole -2 gets cell -3 with a share of 1, which yields the same corner
       value. */
    const int cellX = (int)x - (x < 0), cellY = (int)y - (y < 0);
    const float u = ramp(0, 1, x - cellX), v = ramp(0, 1, y - cellY);
    return (hash(cellX, cellY) * (1 - u) + hash(cellX + 1, cellY) * u) * (1 - v) +
           (hash(cellX, cellY + 1) * (1 - u) + hash(cellX + 1, cellY + 1) * u) * v;
}

static float fractal(float x, float y, int octaves) {
    /* The weights add up to 1, so the result stays from 0 to 1; three octaves weigh 0.56, 0.246
       and 0.194. `octaves` must be at least 1, or the recursion misses its end. */
    return octaves == 1 ? noise(x, y) : 0.56f * noise(x, y) + 0.44f * fractal(2.1f * x + 5, 2.1f * y + 9, octaves - 1);
}

static Color rgb(uint32_t hex) {
    return (Color){(hex >> 16) / 255.0f, (hex >> 8 & 0xFF) / 255.0f, (hex & 0xFF) / 255.0f, 1};
}

static Color mix(Color from, Color to, float share) {
    /* Callers rely on this clamp and pass shares below 0 or above 1. Since colours are
       premultiplied, mixing an opaque one by half into a transparent pixel gives half of each
       channel and an alpha of 0.5, without a dark fringe. */
    const float t = clamp01(share), s = 1 - t;
    return (Color){s * from.r + t * to.r, s * from.g + t * to.g, s * from.b + t * to.b, s * from.a + t * to.a};
}

/* A smooth way through four colours. */
static Color gradient(const uint32_t stops[4], float t) {
    const Color a = rgb(stops[0]), b = rgb(stops[1]), c = rgb(stops[2]), d = rgb(stops[3]);
    /* The ramps overlap and run past both ends, so no stop shows as a band. At t = 0 the second
       colour already has a share of 7%, and at t = 1 the last one has 96%. */
    return mix(mix(mix(a, b, ramp(-0.1f, 0.5f, t)), c, ramp(0.3f, 0.85f, t)), d, ramp(0.65f, 1.05f, t));
}

/* ---- Brushes ---- */

static float yOf(const Column* column, int row) {
    return (row + 0.5f) / column->height;
}

/* How much of a pixel is covered when it lies `depth` inside a shape. */
static float coverage(const Column* column, float depth) {
    /* `depth` becomes pixels here, so an edge is one pixel soft at any resolution: 0.5 when it
       runs through the pixel's centre, 1 from half a pixel inside. */
    return clamp01(depth * column->height + 0.5f);
}

/* Fills from `top` to `bottom`, with a colour that changes over the first `fade` of the way. */
static void paintSpan(Column* column, float top, float bottom, Color upper, Color lower, float fade) {
    /* Shapes end by this rule: away from a trunk or past the end of a shore, the computed top
       meets or passes the bottom and nothing is drawn. */
    if (bottom <= top) return;
    /* Clamping keeps the rows inside the picture, so shapes may stick out of it. With a height of
       100 and a top of 0.204, the first row is 20, whose centre lies 0.1 pixels inside, so it gets
       a cover of 0.6. */
    for (int row = (int)(clamp01(top) * column->height); row < clamp01(bottom) * column->height; ++row) {
        const float y = yOf(column, row);
        /* Subtracting what lies past the bottom softens that edge too, and makes a shape thinner
           than a pixel faint instead of letting it flicker. */
        const float cover = coverage(column, y - top) - coverage(column, y - bottom);
        column->pixels[row] = mix(column->pixels[row], mix(upper, lower, (y - top) / fade), cover);
    }
}

static void paintSolid(Column* column, float top, float bottom, Color color) {
    /* With equal colours the fade has no effect, but it must not be 0, because paintSpan divides
       by it. */
    paintSpan(column, top, bottom, color, color, 1);
}

/* The height of a mountain range, from 0 to 1. */
static float mountains(float x, float seed) {
    float height = 0, weight = 0.55f;
    for (int octave = 0; octave < 6; ++octave, x *= 2.13f, weight *= 0.45f) {
        /* Joining the random heights by straight lines, not by the eased curve of noise(), gives
           sharp ridges. The step of 17 keeps the octaves of ranges with neighbouring seeds on
           different rows of the hash. */
        const int cell = (int)floorf(x), line = (int)seed + 17 * octave;
        height += weight * (hash(cell, line) * (cell + 1 - x) + hash(cell + 1, line) * (x - cell));
    }
    return height;
}

static void paintPines(Column* column, float x, float ground, float tallest, Color color) {
    const float spacing = 0.22f * tallest;
    const int nearest = (int)floorf(x / spacing);
    /* A trunk stands anywhere within its slot and its boughs reach into the neighbouring ones, so
       each column looks two slots to either side. Trees further off are at least two spacings
       away, out of reach at the sizes used here. */
    for (int tree = nearest - 2; tree <= nearest + 2; ++tree) {
        /* The hash varies single trees from 35% to 100%, while the slow noise shrinks whole
           groups, down to nothing where it is below 0.25, which leaves clearings. */
        const float size = tallest * (0.35f + 0.65f * hash(tree, 3)) * ramp(0.25f, 0.6f, noise(tree * 0.13f, 4));
        const float fromTrunk = fabsf(x - (tree + hash(tree, 5)) * spacing);
        for (int tier = 0; tier < 6; ++tier) {
            /* Each tier starts lower and spreads wider than the one above, as its slope falls from
               2.8 to 1.4. */
            const float tip = ground - size * (1 - 0.14f * tier);
            paintSolid(column, tip + fromTrunk * (2.8f - 0.28f * tier), tip + 0.26f * size + 0.002f * tier, color);
        }
    }
    /* The lowest tier ends about 0.04 of the tree's size above the ground; this strip is as high
       as that for the tallest tree, so none of them floats. */
    paintSolid(column, ground - 0.04f * tallest, 1, color);
}

static void paintBirds(Column* column, float x, float y, Color color) {
    for (int bird = 0; bird < 7; ++bird) {
        const float span = 0.010f + 0.006f * hash(bird, 1);
        /* The distance from the body in wing lengths, 0 at the body and 1 at the tip. The flapping
           grows with it, and the phase of 2 per bird keeps the flock out of step. */
        const float out = fabsf(column->x - x - 0.045f * bird) / span;
        const float wing = span * (0.55f * sinf(7 * column->time + 2.0f * bird) * out - 0.3f * sinf(3 * out));
        const float at = y + 0.09f * hash(bird, 2) - 0.006f * bird + wing;
        if (out < 1) paintSolid(column, at, at + 0.26f * span * (1.15f - out), color);
    }
}

/* ---- Subjects ---- */

static void paintDawn(Column* column) {
    static const uint32_t kSky[] = {0x2B3F7A, 0x8A74A8, 0xF5A38C, 0xFFDDA0};
    static const uint32_t kRanges[] = {0xD98F9A, 0x9A6B9A, 0x554A80, 0x26284F};
    const float x = column->x, time = column->time;
    const float sunX = 1.27f, sunY = 0.53f - 0.022f * time;
    /* The sky can stop at 0.7 because the farthest range starts at 0.66 or higher and fills
       everything below. The overlap leaves sky behind its soft edge. */
    for (int row = 0; row < 0.7f * column->height; ++row) {
        const float y = yOf(column, row), fromSun = length(x - sunX, y - sunY);
        const float cloud = ramp(0.52f, 0.8f, fractal(1.6f * x + 0.03f * time, 15 * y, 3)) * ramp(0.02f, 0.4f, y);
        Color color = mix(gradient(kSky, y / 0.6f), rgb(0xFFC9A8), 0.55f * cloud);
        color = mix(color, rgb(0xFFE9B8), 0.85f * falloff(fromSun, 0.13f));
        column->pixels[row] = mix(color, rgb(0xFFFBEA), ramp(0.052f, 0.047f, fromSun));
    }
    paintBirds(column, 0.98f + 0.045f * time, 0.3f - 0.012f * time, rgb(0x463A68));

    const float sunlight = falloff(x - sunX, 0.4f);
    for (int range = 0; range < 5; ++range) {
        /* Nearer ranges slide faster, from 0.003 to 0.033 picture heights a second, and the pines
           at 0.055, which looks like a camera moving sideways. */
        const float near = range / 4.0f, along = x + time * (0.003f + 0.03f * near * near);
        const float top = 0.66f + 0.28f * near - 0.23f * mountains(along * (3.4f - 1.6f * near), 11.0f + range);
        const Color rock = mix(gradient(kRanges, 0.85f * near), rgb(0xFFC48E), 0.55f * sunlight * (1 - 0.8f * near));
        const Color mist = mix(rock, mix(rgb(0xE9B2B4), rgb(0xFFD9AC), sunlight), 0.6f - 0.35f * near);
        paintSpan(column, top, 1, rock, mist, 0.17f);
    }
    const float along = x + 0.055f * time;
    /* Trees and ground must use the same shifted position, or the wood would slide over its hill. */
    paintPines(column, along, 1.01f - 0.08f * noise(1.3f * along, 7), 0.2f, rgb(0x15172F));
}

/* Counts the summits of a row of dunes. */
static float summits(float x, int dune) {
    return x * (2.0f - 0.33f * dune) + 0.37f * dune + 0.5f * noise(1.5f * x + 4, 3.0f * dune);
}

static float duneTop(float x, int dune) {
    /* The sine is 0 at every whole number of summits(), and y counts downwards, so those are the
       highest points, with broad hollows between. The 0.02 under the root blunts what would be a
       sharp peak. */
    const float swell = sinf(3.14159f * summits(x, dune));
    return 0.55f + 0.02f * dune + 0.013f * dune * dune +
           (0.035f + 0.024f * dune) * (sqrtf(swell * swell + 0.02f) - 0.4f);
}

static void paintDunes(Column* column) {
    static const uint32_t kSky[] = {0x1670B5, 0x45A5D6, 0xA8DCE6, 0xFBEBCF};
    const float x = column->x;
    for (int row = 0; row < column->height; ++row) {
        const float y = yOf(column, row);
        const float cloud = ramp(0.55f, 0.85f, fractal(2.2f * x + 2 * y, 11 * y, 6)) * ramp(0.1f, 0.45f, y);
        Color color = mix(gradient(kSky, y / 0.6f), rgb(0xFFFFFF), 0.75f * cloud);
        for (int dune = 0; dune < 5; ++dune) {
            const float depth = y - duneTop(x, dune);
            /* Skips dunes that start below this pixel. The slack of 0.01 leaves room for the half
               pixel of soft edge in any picture of 50 rows or more. */
            if (depth < -0.01f) continue;
            /* The crest winds down from each summit, and what slopes away from the sun lies in shade. */
            const float crest = x + (0.012f + 0.014f * dune) * sinf(depth * (70 - 11.0f * dune)) - 0.5f * depth;
            /* The way from one summit to the next, from 0 to 1. Shade sets in right behind a
               summit, is full up to 0.1 and has gone by 0.62. */
            const float beyond = summits(crest, dune) - floorf(summits(crest, dune));
            const float shade = ramp(0, 0.003f, beyond) * ramp(0.62f, 0.1f, beyond);
            const float ripple = sinf(520 * depth + 60 * x + 22 * noise(9 * x, 14 * y)) * 0.004f * dune * dune;
            Color sand = mix(rgb(0xFBC678), rgb(0xE98F48), 4 * depth + 0.08f * dune + ripple);
            /* Haze pales the far dunes: its share falls from 0.6 to 0.09 at the fourth, and is
               clamped to 0 at the nearest. */
            sand = mix(mix(sand, rgb(0xA8513D), 0.85f * shade), rgb(0xF7DDC0), 0.6f - 0.17f * dune);
            color = mix(color, sand, coverage(column, depth));
        }
        column->pixels[row] = color;
    }
}

static const float kSeaHorizon = 0.6f;
static const float kSeaSunX = 1.08f;

static Color eveningSky(float x, float y, float time) {
    static const uint32_t kSky[] = {0x2E3470, 0x8C4F8C, 0xEE7A6C, 0xFFBE6B};
    const float fromSun = length(x - kSeaSunX, y - 0.48f - 0.012f * time);
    const Color sky = mix(gradient(kSky, y / kSeaHorizon), rgb(0xFFD488), 0.8f * falloff(fromSun, 0.15f));
    return mix(sky, rgb(0xFFF4D2), ramp(0.074f, 0.069f, fromSun));
}

static void paintSailboat(Column* column, float x, float waterline, Color color) {
    const float along = (column->x - x) / 0.05f;
    if (fabsf(along) > 1) return;
    const float deck = waterline - 0.011f + 0.003f * along * sinf(1.7f * column->time);
    /* Testing `along` first keeps the base of powf positive, as a negative one would give NaN.
       Behind -0.8 the height turns negative, and paintSpan draws nothing. */
    const float sail = along < 0.05f ? 0.125f * (1 - powf((0.05f - along) / 0.85f, 1.4f)) : 0.12f * (1 - along);
    paintSolid(column, deck, deck + 0.014f * (1 - powf(along, 6)), color);
    if (along < 0.05f || along > 0.11f) paintSolid(column, deck - sail, deck - 0.006f, color);
    if (fabsf(along - 0.03f) < 0.025f) paintSolid(column, deck - 0.13f, deck, color);
}

static void paintSea(Column* column) {
    const float x = column->x, time = column->time;
    for (int row = 0; row < column->height; ++row) {
        const float y = yOf(column, row), below = y - kSeaHorizon;
        if (below < 0) {
            const float cloud = ramp(0.5f, 0.75f, fractal(1.4f * x - 0.035f * time + 3, 19 * y, 3));
            const Color lit = mix(rgb(0x5A3F7E), rgb(0xFF9D78), 2.4f * y - 0.15f);
            column->pixels[row] = mix(eveningSky(x, y, time), lit, 0.7f * cloud);
            continue;
        }
        /* Perspective: waves shrink towards the horizon, where this is 14.3, against 2.1 at the
           bottom edge. The 0.07 keeps it finite at the horizon itself. */
        const float far = 1 / (below + 0.07f), across = (x - kWide / 2) * far;
        const float wave = 0.6f * noise(2.2f * across + 0.3f * time, 9 * far + 1.1f * time) +
                           0.4f * noise(5 * across - 0.5f * time, 24 * far + 0.6f * time);
        /* The water takes its colour from the sky higher up, shaken by the waves. Going back 25
           seconds puts the mirrored sun 0.3 higher, at 0.18 when the time is 0. */
        const Color mirrored = eveningSky(x, 0.4f - 0.5f * below + 0.45f * (wave - 0.5f), time - 25);
        const Color water = mix(mirrored, rgb(0x1B2350), 0.3f + 1.1f * below);
        const float path = falloff(x - kSeaSunX, 0.06f + 0.25f * below);
        /* Near the sun's path wave heights from 0.35 begin to glitter, far from it only those
           above 0.85, so the sparkle thins out sideways. */
        column->pixels[row] = mix(water, rgb(0xFFDC96), path * ramp(0.85f - 0.5f * path, 0.95f - 0.3f * path, wave));
    }
    const float farShore = 0.13f * mountains(4 * x, 5) * ramp(0.85f, 0.3f, x);
    const float nearShore = 0.26f * mountains(3 * x, 8) * ramp(0.52f, 0.05f, x);
    paintSpan(column, kSeaHorizon - farShore, kSeaHorizon, rgb(0x8A4C7C), rgb(0xB9657C), 0.08f);
    paintSpan(column, kSeaHorizon + 0.012f - nearShore, kSeaHorizon + 0.012f, rgb(0x3E2C5C), rgb(0x56356A), 0.1f);
    paintSailboat(column, 1.22f + 0.022f * time, 0.675f, rgb(0x2A2048));
}

static float starlight(float x, float y) {
    const float cells = 70;
    const int cellX = (int)(x * cells), cellY = (int)(y * cells);
    /* Each cell holds one star, between 0.2 and 0.8 of its width and height. Its glow ends at
       0.13, so it never crosses into a neighbour and one cell is enough to look at. */
    const float away = length(x * cells - cellX - 0.2f - 0.6f * hash(cellX, cellY + 100),
                              y * cells - cellY - 0.2f - 0.6f * hash(cellX + 200, cellY));
    /* The ninth power leaves most stars invisible: a hash of 0.9 gives 0.39, but 0.5 only 0.002. */
    float light = powf(hash(cellX, cellY), 9) * ramp(0.13f, 0.02f, away);
    for (int star = 0; star < kPloughStars; ++star) {
        /* The table counts x in picture widths, hence the factor. The movie draws its lines from
           the same table, so they meet these stars. */
        light += 2 * falloff(length(x - kPlough[star].x * kWide, y - kPlough[star].y), 0.003f);
    }
    return light;
}

static Color nightSky(float x, float y) {
    static const uint32_t kSky[] = {0x060A22, 0x0C1840, 0x14325C, 0x23617A};
    Color color = gradient(kSky, y / 0.72f);
    for (int curtain = 0; curtain < 2; ++curtain) {
        const float hem = 0.3f + 0.13f * curtain + 0.12f * x + 0.055f * sinf(4.2f * x + 2.4f * curtain);
        const float above = hem - y, rays = fractal(26 * (x + 0.18f * y), 4.0f * curtain + 0.6f * y, 3);
        /* The light starts abruptly at the hem and dies away upwards, more slowly where the rays
           are strong, which makes the streaks uneven in length. */
        const float light = ramp(-0.03f, 0.025f, above) * expf(-fabsf(above) / (0.05f + 0.12f * rays));
        color = mix(color, mix(rgb(0x56F5B0), rgb(0x9A62E0), 4 * above),
                    light * (0.55f + 0.5f * rays) * ramp(1.75f, 0.5f - 0.5f * curtain, x));
    }
    return mix(color, rgb(0xF4F8FF), starlight(x, y));
}

static void paintNight(Column* column) {
    const float x = column->x, shore = 0.76f;
    for (int row = 0; row < column->height; ++row) column->pixels[row] = nightSky(x, yOf(column, row));
    paintSpan(column, shore - 0.2f * mountains(3.6f * x, 21), 1, rgb(0x12284A), rgb(0x1F4C66), 0.2f);
    paintSpan(column, shore + 0.02f - 0.13f * mountains(2.6f * x, 34), 1, rgb(0x0A1733), rgb(0x102844), 0.1f);
    paintPines(column, x, shore, 0.05f, rgb(0x060D20));
    /* The lake copies rows painted above, so it must come after the sky, mountains and far pines.
       The mirror climbs 1.6 times `below` and the ripple shifts it by at most 0.08 times, so water
       beneath the shoreline reads rows not yet overwritten; the bottom edge shows about 0.376. */
    for (int row = (int)(shore * column->height); row < column->height; ++row) {
        const float below = yOf(column, row) - shore;
        const float ripple = 0.16f * below * (noise(7 * x, 26 / (below + 0.2f)) - 0.5f);
        const int mirrored = (int)(clamp01(shore - 1.6f * below + ripple) * column->height);
        column->pixels[row] = mix(column->pixels[mirrored], rgb(0x050A1E), 0.35f + 1.5f * below);
    }
    /* Painted last, so that the lake does not mirror them. The ground sinks from 0.93 at the sides
       to 1.43 in the middle, where trees of 0.34 stay out of sight, so the pines frame the view. */
    paintPines(column, x + 3, 0.93f + 0.5f * ramp(0, 0.9f, fminf(x, kWide - x)), 0.34f, rgb(0x03060F));
}

/* For a square picture, with nothing around it. */
static void paintBalloon(Column* column) {
    const float x = column->x - 0.5f, radius = 0.31f, equator = 0.34f, mouth = 0.77f;
    for (int row = 0; row < column->height; ++row) {
        const float y = yOf(column, row), down = (y - equator) / (mouth - equator);
        /* A circle above the equator and a cosine taper below it; both give 0.31 there, so the
           outline has no step. fmaxf keeps the root real above the top of the balloon. */
        const float reach = down < 0 ? sqrtf(fmaxf(radius * radius - (y - equator) * (y - equator), 0))
                                     : 0.06f + (radius - 0.06f) * cosf(1.57f * powf(clamp01(down), 1.15f));
        Color color = {0};
        if (reach > 0 && y < mouth) {
            /* The angle around the balloon, which makes the stripes narrower towards its edge.
               Columns outside the outline would give asinf a value beyond 1, hence the clamp. */
            const float turn = asinf(fmaxf(fminf(x / reach, 1), -1));
            const Color cloth = mix(rgb(0xFFF3DC), rgb(0xEE5648), ramp(-0.08f, 0.08f, cosf(9 * turn)));
            const Color lit = mix(mix(cloth, rgb(0x1F6F8B), ramp(0.695f, 0.7f, y)), rgb(0x5A2A4A), 0.3f * turn + 0.1f);
            color = mix(color, lit, coverage(column, reach - fabsf(x)));
        } else if (y >= mouth && y < 0.86f) {
            color = mix(color, rgb(0x4A3028), coverage(column, 0.003f - fabsf(fabsf(x) - 0.055f + 0.2f * (y - mouth))));
        }
        column->pixels[row] = color;
    }
    if (fabsf(x) < 0.048f) paintSpan(column, 0.85f, 0.92f - 2e3f * x * x * x * x, rgb(0x9A6238), rgb(0x5E3A26), 0.07f);
}

/* ---- The program ---- */

typedef void (*Painter)(Column* column);

/* Returns NULL for an unknown name, which main answers with the usage text. */
static Painter painterNamed(const char* name) {
    static const struct {
        const char* name;
        Painter paint;
    } kSubjects[] = {{"dawn", paintDawn},
                     {"dunes", paintDunes},
                     {"sea", paintSea},
                     {"night", paintNight},
                     {"balloon", paintBalloon}};
    for (size_t i = 0; i < sizeof kSubjects / sizeof *kSubjects; ++i) {
        if (strcmp(name, kSubjects[i].name) == 0) return kSubjects[i].paint;
    }
    return NULL;
}

static void paintFrame(Painter paint, int width, int height, float time, uint8_t* frame) {
    /* Static because it is large for a stack, so two calls must not run at the same time. */
    static Column column;
    column.height = height;
    column.time = time;
    for (int x = 0; x < width; ++x) {
        /* Dividing by the height, not the width, keeps the units square, so circles stay round. */
        column.x = (x + 0.5f) / height;
        paint(&column);
        for (int y = 0; y < height; ++y) {
            const Color color = column.pixels[y];
            /* Division by alpha undoes the premultiplication for the output. The scale is 254 so
               that the dither, up to 1, cannot overflow a byte. A value of 100.3 becomes 101 in
               about 30% of the pixels, which hides bands in smooth skies. */
            const float scale = color.a > 0 ? 254 / color.a : 0, dither = hash(x, y);
            uint8_t* pixel = frame + 4 * ((size_t)y * width + x);
            pixel[0] = (uint8_t)(color.r * scale + dither);
            pixel[1] = (uint8_t)(color.g * scale + dither);
            pixel[2] = (uint8_t)(color.b * scale + dither);
            pixel[3] = (uint8_t)(color.a * 255 + 0.5f);
        }
    }
}

int main(int argc, char** argv) {
    const Painter paint = argc == 4 || argc == 6 ? painterNamed(argv[1]) : NULL;
    /* Without a painter both sizes become 0, so the one check below catches a wrong count of
       arguments, an unknown subject and bad sizes alike. */
    const int width = paint ? atoi(argv[2]) : 0, height = paint ? atoi(argv[3]) : 0;
    const int frames = argc == 6 ? atoi(argv[4]) : 1, fps = argc == 6 ? atoi(argv[5]) : 1;
    if (width <= 0 || height <= 0 || height > kTallest || fps <= 0) {
        fputs("usage: demo_scenery dawn|dunes|sea|night|balloon WIDTH HEIGHT [FRAMES FPS]\n", stderr);
        return EXIT_FAILURE;
    }
    const size_t size = 4 * (size_t)width * height;
    uint8_t* frame = malloc(size);
    int written = 0;
    for (; frame && written < frames; ++written) {
        /* Time comes from the frame's index, not from a running sum, so no error builds up: frame
           45 at 30 frames a second is at 1.5. */
        paintFrame(paint, width, height, (float)written / fps, frame);
        if (fwrite(frame, size, 1, stdout) != 1) break;
    }
    free(frame);
    /* Counts whole frames only, so a failed allocation or a broken pipe reports failure. A count
       of 0 writes nothing and succeeds. */
    return written == frames ? EXIT_SUCCESS : EXIT_FAILURE;
}
