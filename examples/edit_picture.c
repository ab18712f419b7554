/* edit_picture PHOTO LUT OUT.png: makes a postcard of a photo, without a window. */
#include <math.h>

#include "example.h"

enum { kHeartPoints = 64 };

/* Each image gets a scene of its own, so the backdrop and the card go into the picture separately,
   in the order main adds them. NEED ends the program on NULL, so callers can use the handle
   unchecked. */
static QZMedia* addImage(PEPicture* picture, const char* path) {
    QZScene* scene = NEED(PECreateScene());
    CHECK(PEAddScene(picture, scene));
    return NEED(PESceneAddImage(scene, path));
}

static void addBlurredBackdrop(PEPicture* picture, const char* photo) {
    QZMedia* image = addImage(picture, photo);
    CHECK(PESetImageBlur(image, &(QZBlur){.type = QZ_BLUR_GAUSSIAN, .strength = 1}));
    CHECK(PESetImageBright(image, -30));
}

static void addCard(PEPicture* picture, const char* photo, const char* lut) {
    QZMedia* image = addImage(picture, photo);
    CHECK(PESetImageDehaze(image, 0.15f));
    CHECK(PESetImageContrast(image, 8));
    CHECK(PESetImageLUT(image, lut, 0.7f));

    const QZMaskParam border = {.center = {0.5f, 0.5f},
                                .size = {0.98f, 0.98f},
                                .cornerRadius = 0.06f,
                                .edgeSize = 0.03f,
                                .edgeColor = {1, 1, 1, 1}};
    QZMask* mask = NEED(PEAddImageMaskFromConfig(image, PACKAGE("masks/rectangle/config.json")));
    CHECK(PEUpdateImageMaskParam(image, mask, &border));
    /* The card takes the middle 80% of each side, which keeps the photo's proportions and leaves
       the backdrop showing around it. */
    CHECK(PESetImageShowRect(image, &(QZRect){0.1f, 0.1f, 0.9f, 0.9f}));
    CHECK(PESetImageRotateAngle(image, -3));
}

/* The library reads a doodle's records whenever it draws, so they must outlive this function. */
static void addHeart(PEPicture* picture, float ratio) {
    /* Being static, these serve one heart per process: a second call would rewrite the points that
       the first doodle still refers to. */
    static DoodlePoint points[kHeartPoints];
    static DoodleOperation stroke = {.szBrushPreset = PACKAGE("brushes/pen/brush.json"),
                                     .nType = DOODLE_OP_STROKE,
                                     .nShapeType = DOODLE_SHAPE_FREEHAND,
                                     .pPoints = points,
                                     .fSize = 0.06f,
                                     .fOpacity = 1};
    static DoodleParam doodle = {.pBatchOps = &stroke, .fRight = 1, .fBottom = 1, .fScale = 1, .fAlpha = 1};

    for (int i = 0; i < kHeartPoints; ++i) {
        /* Dividing by 63 rather than 64 brings the last point back onto the first, which closes
           the outline. */
        const float turn = 6.2832f * i / (kHeartPoints - 1);
        /* Dividing by the ratio keeps the heart's shape in a picture that isn't square: at 1500 x
           1000 its half-width is 0.07 / 1.5 of 1500, or 70 pixels, as is 0.07 of the height. */
        points[i].fX = 0.22f + 0.07f * powf(sinf(turn), 3) / ratio;
        /* At turn 0 this gives 0.274, the notch, and half a turn later 0.37, the tip. */
        points[i].fY = 0.3f - 0.057f * cosf(turn) + 0.022f * cosf(2 * turn) + 0.009f * cosf(3 * turn);
        points[i].nState = i == 0 ? DOODLE_POINT_DOWN : DOODLE_POINT_MOVE;
        points[i].pNext = i + 1 < kHeartPoints ? &points[i + 1] : NULL;
    }
    CHECK(PEAddDoodle(picture, &doodle));
}

int main(int argc, char** argv) {
    if (argc != 4) {
        fputs("usage: edit_picture PHOTO LUT OUT.png\n", stderr);
        return EXIT_FAILURE;
    }
    QZVideoInfo photo;
    CHECK(QZGetMediaInfo(argv[1], NULL, NULL, &photo));
    /* Without the cast, 1500 / 1000 would be an integer division and give 1. */
    const float ratio = (float)photo.width / photo.height;

    PEPicture* picture = NEED(PEVirtualImageCreate());
    CHECK(PESetDisplayRatio(picture, ratio));
    addBlurredBackdrop(picture, argv[1]);
    addCard(picture, argv[1], argv[2]);
    addHeart(picture, ratio);
    CHECK(PEGetSnapShot2(picture, photo.width, photo.height, argv[3]));
    CHECK(PEVirtualImageDestory(picture));
    return EXIT_SUCCESS;
}
