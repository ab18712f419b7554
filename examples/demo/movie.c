/* demo_movie FOOTAGE MOVIE [HEIGHT FPS]: edits "One day", which goes from dawn to night.
 * FOOTAGE is the folder that make-footage has filled. */
#include <poll.h>

#include "../example.h"
#include "plough.h"

#define SECONDS(count) ((int64_t)((count)*QZ_SECOND))

static const double kLength = 23; /* seconds */
static const double kEighthNote = 0.3125;

typedef struct {
    QZProject* project;
    const char* footage;
    int height;
} Movie;

typedef struct {
    QZScene* scene;
    QZMedia* media;
    double start, end; /* seconds */
} Shot;

/* ---- Building blocks ---- */

/* Valid until the next call, which is enough: the library copies every path. */
static const char* footage(const Movie* movie, const char* name) {
    static char path[2048];
    snprintf(path, sizeof path, "%s/%s", movie->footage, name);
    return path;
}

static Shot addShot(const Movie* movie, const char* file, double start, double end) {
    QZScene* scene = NEED(QZCreateScene(SECONDS(start), SECONDS(end)));
    QZMedia* media = NEED(QZSceneAddMedia(scene, footage(movie, file)));
    CHECK(QZAddScene(movie->project, scene));
    return (Shot){scene, media, start, end};
}

/* The transition fills the time in which the two shots overlap. */
static void join(const Movie* movie, Shot from, Shot to, const char* transition) {
    CHECK(QZSetSceneTransitionMode(movie->project, from.scene, QZ_TRANSITION_OVERLAP));
    CHECK(QZSetSceneTransition(movie->project, from.scene, transition, SECONDS(from.end - to.start)));
}

/* `time` counts from the start of the media's scene. */
static void addKeyFrame(QZMedia* media, double time, QZRect place, float angle, float opacity) {
    const QZKeyFrame key = {.time = SECONDS(time), .showRect = place, .angle = angle, .alpha = opacity};
    NEED(QZMediaAddKeyFrameAnimation(media, &key));
}

typedef struct {
    const char* font;
    float size;   /* a fraction of the frame's height */
    double delay; /* seconds into the shot */
} Type;

static const Type kHeadline = {"Noto Serif Display", 0.11f, 0.6};
static const Type kSubline = {"Noto Sans", 0.042f, 1.1};

/* A caption that is bound to its shot leaves with it, in the transition. */
static void addLine(const Movie* movie, Shot shot, Type type, QZPoint center, const char* text) {
    QZCaption* caption = NEED(QZCreateCaption(&(CaptionParam){.nStartTime = SECONDS(shot.start + type.delay),
                                                              .nEndTime = SECONDS(shot.end),
                                                              .bStretch = 1,
                                                              .fCenterX = center.x,
                                                              .fCenterY = center.y,
                                                              .fScale = 1,
                                                              .fOpacity = 1}));
    CaptionItemParam line = {.nFontSize = (int)(type.size * movie->height),
                             .nAlignment = QZ_ALIGN_CENTER,
                             .clrText = {1, 0.98f, 0.94f, 1},
                             .fAlpha = 1};
    snprintf(line.szFontName, sizeof line.szFontName, "%s", type.font);
    snprintf(line.szText, sizeof line.szText, "%s", text);
    QZCaptionItem* item = NEED(QZCreateCaptionItem(caption, &line));
    CHECK(QZSetCaptionItemAnimation(item, PACKAGE("animations/letter_rise/config.json"), QZ_ANIMATION_SLOT_IN, 0,
                                    SECONDS(1.4)));
    CHECK(QZAddCaption(movie->project, caption));
    CHECK(QZCaptionBindScence(movie->project, caption, shot.scene));
}

static void addTitle(const Movie* movie, Shot shot, QZPoint center, const char* headline, const char* subline) {
    addLine(movie, shot, kHeadline, center, headline);
    addLine(movie, shot, kSubline, (QZPoint){center.x, center.y + 0.115f}, subline);
}

/* A picture in the picture, with round corners and a white edge, that slides in from below and fades away. */
static void addCard(const Movie* movie, const char* file, double start, double end, QZRect place, float angle) {
    QZScene* scene = NEED(QZCreatePIPScene(SECONDS(start), SECONDS(end)));
    QZMedia* card = NEED(QZSceneAddMedia(scene, footage(movie, file)));
    const QZMaskParam edge = {.center = {0.5f, 0.5f},
                              .size = {0.97f, 0.97f},
                              .cornerRadius = 0.12f,
                              .featherStep = 0.014f,
                              .edgeSize = 0.03f,
                              .edgeColor = {1, 1, 1, 1}};
    QZMask* mask = NEED(QZAddMediaMaskFromConfig(card, PACKAGE("masks/rectangle/config.json")));
    CHECK(QZUpdateMediaMaskParam(card, mask, &edge));

    /* Key frames are joined by straight lines, so a few of them make the motion ease out. */
    for (int step = 0; step <= 8; ++step) {
        const float left = (8 - step) / 8.0f, below = 0.45f * left * left * left;
        addKeyFrame(card, 0.1 * step, (QZRect){place.left, place.top + below, place.right, place.bottom + below},
                    angle * (1 - 4 * below), 1);
    }
    addKeyFrame(card, end - start - 0.4, place, angle, 1);
    addKeyFrame(card, end - start, place, angle, 0);
    CHECK(QZAddScene(movie->project, scene));
}

/* A drawing of one more line between the stars than that of the star before. The library reads a doodle's records
 * whenever it draws, so they must outlive this function. */
static const DoodleParam* starChart(int star) {
    static DoodlePoint ends[kPloughStars][2];
    static DoodleOperation lines[kPloughStars];
    static DoodleParam charts[kPloughStars];
    const int next = star + 1 < kPloughStars ? star + 1 : kPloughBowlStart;
    ends[star][0] = (DoodlePoint){kPlough[star].x, kPlough[star].y, DOODLE_POINT_DOWN, &ends[star][1]};
    ends[star][1] = (DoodlePoint){kPlough[next].x, kPlough[next].y, DOODLE_POINT_UP, NULL};
    lines[star] = (DoodleOperation){.szBrushPreset = PACKAGE("brushes/airbrush/brush.json"),
                                    .nType = DOODLE_OP_STROKE,
                                    .nShapeType = DOODLE_SHAPE_LINE,
                                    .pPoints = ends[star],
                                    .fSize = 0.05f,
                                    .fOpacity = 1,
                                    .fRed = 1,
                                    .fGreen = 0.8f,
                                    .fBlue = 0.45f,
                                    .fColorAlpha = 1,
                                    .pNext = star > 0 ? &lines[star - 1] : NULL};
    charts[star] = (DoodleParam){.pBatchOps = &lines[star], .fRight = 1, .fBottom = 1, .fScale = 1, .fAlpha = 1};
    return &charts[star];
}

/* ---- The shots ---- */

/* A video that fades in. */
static Shot addMorning(const Movie* movie) {
    const Shot shot = addShot(movie, "dawn.mp4", 0, 5.5);
    CHECK(QZSetMediaViewFadeTime(shot.media, SECONDS(1.2), 0));
    addTitle(movie, shot, (QZPoint){0.3f, 0.18f}, "Good morning", "おはよう  ·  Καλημέρα  ·  صباح الخير");
    return shot;
}

/* A slow zoom into a still, and a sticker that drifts over it. */
static Shot addAfternoon(const Movie* movie) {
    const Shot shot = addShot(movie, "dunes.png", 4.5, 10.5);
    addKeyFrame(shot.media, 0, (QZRect){0, 0, 1, 1}, 0, 1);
    addKeyFrame(shot.media, 6, (QZRect){-0.1f, -0.05f, 1.02f, 1.07f}, 0, 1);

    QZRect low = {0.58f, 0.36f, 0.76f, 0.68f};
    QZScene* sticker =
        NEED(QZAddSticker(movie->project, footage(movie, "balloon.png"), SECONDS(5.4), SECONDS(9.9), &low));
    QZMedia* balloon = NEED(QZGetStickerMedia(sticker));
    CHECK(QZSetMediaAnimation(balloon, PACKAGE("animations/pop_in/config.json"), QZ_ANIMATION_IN, 0, SECONDS(0.8)));
    addKeyFrame(balloon, 0, low, -3, 1);
    addKeyFrame(balloon, 4, (QZRect){0.66f, 0.06f, 0.885f, 0.46f}, 3, 1);
    addKeyFrame(balloon, 4.5, (QZRect){0.67f, 0.0225f, 0.9f, 0.4325f}, 3.75f, 0);

    addTitle(movie, shot, (QZPoint){0.32f, 0.16f}, "Good afternoon", "下午好  ·  Добрый день  ·  नमस्ते");
    return shot;
}

/* A graded video, with the day so far as pictures in the picture. */
static Shot addEvening(const Movie* movie) {
    const Shot shot = addShot(movie, "sea.mp4", 9.5, 15.5);
    CHECK(QZSetMediaLUT(shot.media, footage(movie, "golden.cube"), 0.8f));
    CHECK(QZSetMediaContrast(shot.media, 6));
    addCard(movie, "dawn.mp4", 11.25, 14.8, (QZRect){0.04f, 0.65f, 0.29f, 0.9f}, -5);
    addCard(movie, "dunes.png", 11.85, 14.8, (QZRect){0.255f, 0.68f, 0.505f, 0.93f}, 4);
    addTitle(movie, shot, (QZPoint){0.3f, 0.18f}, "Good evening", "こんばんは  ·  Bonsoir  ·  ערב טוב");
    return shot;
}

/* A doodle of the project would cover every frame. That of a media comes and goes with it, so the
 * stars are joined by copies of the still that fade in, one for each line. */
static Shot addNight(const Movie* movie) {
    const Shot shot = addShot(movie, "night.png", 14.5, 20.5);
    for (int star = 0; star < kPloughStars; ++star) {
        const double start = 1.75 + star * kEighthNote;
        const double end = star + 1 < kPloughStars ? start + 2 * kEighthNote : shot.end - shot.start;
        QZMedia* copy = NEED(QZSceneAddMedia(shot.scene, footage(movie, "night.png")));
        CHECK(QZSetMediaTimeLine(copy, SECONDS(start), SECONDS(end)));
        CHECK(QZSetMediaViewFadeTime(copy, SECONDS(kEighthNote), 0));
        CHECK(QZAddMediaDoodleExMosaic(copy, starChart(star)));
    }
    addTitle(movie, shot, (QZPoint){0.5f, 0.8f}, "Good night", "잘 자요  ·  ราตรีสวัสดิ์  ·  Buenas noches  🌙");
    return shot;
}

static Shot addClosingTitle(const Movie* movie) {
    const Shot shot = addShot(movie, "night.png", 19.5, kLength);
    CHECK(QZSetMediaBlur(shot.media, &(QZBlur){.type = QZ_BLUR_GAUSSIAN, .strength = 0.8f}));
    CHECK(QZSetMediaBright(shot.media, -25));
    addTitle(movie, shot, (QZPoint){0.5f, 0.45f}, "One day", "made with Tervyn");
    return shot;
}

/* ---- The program ---- */

static void edit(const Movie* movie) {
    const Shot morning = addMorning(movie);
    const Shot afternoon = addAfternoon(movie);
    const Shot evening = addEvening(movie);
    const Shot night = addNight(movie);
    const Shot title = addClosingTitle(movie);
    join(movie, morning, afternoon, PACKAGE("transitions/left/config.json"));
    join(movie, afternoon, evening, PACKAGE("transitions/ripple/config.json"));
    join(movie, evening, night, PACKAGE("transitions/overlap/config.json"));
    join(movie, night, title, PACKAGE("transitions/overlap/config.json"));

    QZAudioMedia* music =
        NEED(QZAddAudioMedia(movie->project, footage(movie, "tune.wav"), 1, 0, 0, 0, SECONDS(kLength)));
    CHECK(QZSetAudioMediaFadeTime(music, 0, SECONDS(1)));
}

static void exportTo(QZProject* project, const char* path) {
    static const char kBar[] = "########################################";
    const int barLength = sizeof kBar - 1;
    CHECK(QZSetOutPath(project, path));
    CHECK(QZSetVideoBitrate(project, 4000000));
    CHECK(QZEditMedia(project));
    int percent = 0;
    for (int shown = -1; percent >= 0 && shown < 100; poll(NULL, 0, 100)) {
        percent = QZEditProgress(project);
        if (percent >= 0 && percent != shown) {
            fprintf(stderr, "\r[%-*.*s] %3d%%", barLength, barLength * percent / 100, kBar, percent);
        }
        shown = percent;
    }
    fputc('\n', stderr);
    checkResult(percent, "the export");
}

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) {
        fputs("usage: demo_movie FOOTAGE MOVIE [HEIGHT FPS]\n", stderr);
        return EXIT_FAILURE;
    }
    const int height = argc == 5 ? atoi(argv[3]) : 720;
    const Movie movie = {NEED(QZVirtualVideoCreate()), argv[1], height};
    CHECK(QZSetFrameSize(movie.project, height * 16 / 9, height));
    CHECK(QZSetFPS(movie.project, argc == 5 ? atof(argv[4]) : 30));
    edit(&movie);
    exportTo(movie.project, argv[2]);
    CHECK(QZVirtualVideoDestory(movie.project));
    return EXIT_SUCCESS;
}
