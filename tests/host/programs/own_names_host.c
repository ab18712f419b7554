/* own_names_host CLIP PICTURE SNAPSHOT MOVIE: a host whose own functions bear names that the media engine exports too.
 * It saves the first frame of the clip to SNAPSHOT, then exports to MOVIE a second of the clip with the picture as a
 * sticker over it and a second of the picture alone, and prints what each step gave. Its own functions only say that
 * they were called. It is linked to export all of its functions, as a host that loads plug-ins is. */
#define _POSIX_C_SOURCE 200809L

#include <stdio.h>
#include <stdlib.h>

#include "export_wait.h"
#include "tervyn.h"

enum { WIDTH = 128, HEIGHT = 72 };

void* MediaOpen(const char* path) {
    (void)path;
    puts("the host's MediaOpen was called");
    return NULL;
}

int32_t MediaGetInfo(void* reader, void* audio, void* video) {
    (void)reader, (void)audio, (void)video;
    puts("the host's MediaGetInfo was called");
    return 0;
}

void* pngLoad(const char* path) {
    (void)path;
    puts("the host's pngLoad was called");
    return NULL;
}

int32_t apiEditMedia(void* slide) {
    (void)slide;
    puts("the host's apiEditMedia was called");
    return -QZ_ERROR_INVALID;
}

/* The engine frees with it what the library gives it. */
void QZMemFree(void* block) {
    (void)block;
    puts("the host's QZMemFree was called");
}

static void saveFrame(const char* clip, const char* snapshot) {
    QZMediaReader* reader = QZMediaSnapshotOpen(clip);
    QZVideoInfo video = {0};
    if (reader) QZMediaSnapshotGetInfo(reader, NULL, &video);
    printf("reader %s, %dx%d\n", reader ? "open" : "none", video.width, video.height);
    printf("snapshot %d\n", QZMediaSnapshot(reader, QZ_SNAPSHOT_EXACT, 0, WIDTH, HEIGHT, snapshot));
    QZMediaSnapshotClose(reader);
}

static QZProject* createProject(const char* clip, const char* picture) {
    QZProject* project = QZVirtualVideoCreate();
    QZSetFrameSize(project, WIDTH, HEIGHT);
    QZScene* first = QZCreateScene(0, QZ_SECOND);
    QZSceneAddMedia(first, clip);
    QZAddScene(project, first);
    QZScene* second = QZCreateScene(QZ_SECOND, 2 * QZ_SECOND);
    QZSceneAddMedia(second, picture);
    QZAddScene(project, second);

    QZCaption* sticker = QZCreateCaptionFromConfigure(picture, QZ_TEMPLATE_STICKER);
    printf("sticker %s\n", sticker ? "made" : "none");
    QZUpdateCaptionTimeline(sticker, 0, QZ_SECOND);
    QZAddCaption(project, sticker);
    return project;
}

int main(int argc, char** argv) {
    if (argc != 5) return EXIT_FAILURE;
    saveFrame(argv[1], argv[3]);

    QZProject* project = createProject(argv[1], argv[2]);
    QZSetOutPath(project, argv[4]);
    const ExportOutcome outcome = exportToEnd(project);
    printf("export %d %d\n", kindOf(outcome.started), kindOf(outcome.progress));
    return QZVirtualVideoDestory(project) == QZ_OK ? EXIT_SUCCESS : EXIT_FAILURE;
}
