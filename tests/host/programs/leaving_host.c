/* leaving_host WAY FRAMES CLIP PACKAGE OUTPUT: plays and exports a long project, and leaves without cleaning up once
 * the preview has drawn so many frames. It ends with code 42, by the WAY "main", "thread" or "finish" (from the
 * play-finish callback); "kill" ends it with SIGKILL once the export is also writing frames, or fails when it never
 * does. */
#define _POSIX_C_SOURCE 200809L

#include <dirent.h>
#include <libgen.h>
#include <limits.h>
#include <poll.h>
#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tervyn.h"

enum { OWN_EXIT_CODE = 42 };
static const int64_t kLength = 3600 * QZ_SECOND;

/* More than the headers of a movie: some frames are in the file. */
enum { WRITTEN_BYTES = 32 * 1024 };
enum { POLL_MILLISECONDS = 10, MOST_POLLS = 12000 };

static sem_t drawn;

static int32_t onFrame(int32_t format, int32_t width, int32_t height, uint8_t* pixels, void* user) {
    (void)format, (void)width, (void)height, (void)pixels, (void)user;
    return sem_post(&drawn);
}

static void onFinish(void* user) {
    (void)user;
    exit(OWN_EXIT_CODE);
}

static void* leave(void* user) {
    (void)user;
    exit(OWN_EXIT_CODE);
}

static QZProject* createProject(const char* clip, const char* package) {
    QZProject* project = QZVirtualVideoCreate();
    QZSetFrameSize(project, 320, 180);
    QZScene* scene = QZCreateScene(0, kLength);
    QZSetMediaSpecialEffect(QZSceneAddMedia(scene, clip), package, 0, 0);
    QZAddScene(project, scene);

    const CaptionParam block = {
        .nEndTime = kLength, .bStretch = 1, .fCenterX = 0.5f, .fCenterY = 0.5f, .fScale = 1, .fOpacity = 1};
    CaptionItemParam item = {.szText = "Goodbye", .szFontName = "DejaVu Sans", .nFontSize = 30, .fAlpha = 1};
    QZCaption* caption = QZCreateCaption(&block);
    QZCreateCaptionItem(caption, &item);
    QZAddCaption(project, caption);
    return project;
}

static int startPreviewAndExport(QZProject* project, const char* output) {
    QZDisableAudioPlay(project);
    QZSetDrawVideoFrameCallback2(project, onFrame, NULL);
    QZSetPreviewPlayFinishCallback(project, onFinish, NULL);
    QZSetOutPath(project, output);
    return QZPreviewInit(project) > 0 && QZPreview(project) > 0 && QZEditMedia(project) > 0;
}

/* Whether a file that is not OUTPUT, in OUTPUT's folder, has grown beyond WRITTEN_BYTES: the export's own. */
static int exportIsWriting(const char* output) {
    char copy[PATH_MAX];
    if (snprintf(copy, sizeof copy, "%s", output) >= (int)sizeof copy) return 0;
    const char* folder = dirname(copy);
    const char* name = strrchr(output, '/') ? strrchr(output, '/') + 1 : output;
    DIR* entries = opendir(folder);
    int writing = 0;
    for (struct dirent* entry; entries && !writing && (entry = readdir(entries));) {
        char path[PATH_MAX];
        struct stat file;
        writing = snprintf(path, sizeof path, "%s/%s", folder, entry->d_name) < (int)sizeof path &&
                  strcmp(entry->d_name, name) != 0 && stat(path, &file) == 0 && S_ISREG(file.st_mode) &&
                  file.st_size > WRITTEN_BYTES;
    }
    if (entries) closedir(entries);
    return writing;
}

static int waitUntilTheExportWrites(const char* output) {
    for (int polls = 0; polls < MOST_POLLS; ++polls) {
        if (exportIsWriting(output)) return 1;
        poll(NULL, 0, POLL_MILLISECONDS);
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc != 6 || sem_init(&drawn, 0, 0) != 0) return EXIT_FAILURE;
    const char* way = argv[1];
    QZProject* project = createProject(argv[3], argv[4]);
    if (!startPreviewAndExport(project, argv[5])) return EXIT_FAILURE;
    for (int frames = atoi(argv[2]); frames > 0; --frames) sem_wait(&drawn);

    pthread_t thread;
    if (strcmp(way, "main") == 0) return OWN_EXIT_CODE;
    if (strcmp(way, "kill") == 0) {
        if (!waitUntilTheExportWrites(argv[5])) return EXIT_FAILURE;
        raise(SIGKILL);
    }
    if (strcmp(way, "thread") == 0) pthread_create(&thread, NULL, leave, NULL);
    if (strcmp(way, "finish") == 0) QZPreviewSeek(project, kLength - QZ_SECOND / 10);
    for (;;) pause();
}
