/* A camera module whose second camera sees red and green above, blue and yellow below. */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

enum { WIDTH = 64, HEIGHT = 36, BYTES_PER_PIXEL = 3 };

typedef struct {
    char name[256];
    int32_t width;
    int32_t height;
} CameraAttr;

int32_t GetCameraCount(void) {
    return 2;
}

int32_t GetCameraAttr(int32_t index, CameraAttr* attributes) {
    strcpy(attributes->name, index == 1 ? "quadrants" : "broken");
    attributes->width = WIDTH;
    attributes->height = HEIGHT;
    return 1;
}

/* Camera 0 is listed but never opens; camera 1 opens only at its own size with 24 bits per pixel. */
void* CameraOpen(int32_t index, int32_t width, int32_t height, int32_t bitsPerPixel) {
    /* The bytes run blue, green, red, so {0, 255, 255} is yellow. */
    static const uint8_t kBottomRowFirst[2][2][BYTES_PER_PIXEL] = {{{255, 0, 0}, {0, 255, 255}},
                                                                   {{0, 0, 255}, {0, 255, 0}}};
    if (index != 1 || width != WIDTH || height != HEIGHT || bitsPerPixel != 8 * BYTES_PER_PIXEL) return NULL;
    uint8_t* picture = malloc(WIDTH * HEIGHT * BYTES_PER_PIXEL);
    /* A failed allocation skips the loop and returns NULL, as a refusal does. */
    for (int i = 0; picture && i < WIDTH * HEIGHT; ++i) {
        /* Pixel 1184 is in row 18, column 32, so it takes [1][1], green. */
        memcpy(picture + i * BYTES_PER_PIXEL, kBottomRowFirst[i / WIDTH >= HEIGHT / 2][i % WIDTH >= WIDTH / 2],
               BYTES_PER_PIXEL);
    }
    return picture;
}

const uint8_t* CameraGetFrame(void* camera, int32_t* stride) {
    *stride = WIDTH * BYTES_PER_PIXEL;
    /* The handle is the picture itself, so frames stay readable only until CameraClose frees it. */
    return camera;
}

void CameraClose(void* camera) {
    free(camera);
}
