/* export_host CLIP OUTPUT: exports the first second of a clip and prints the kinds of QZEditMedia's result and of the
 * export's last progress, 0 for none. */
#define _POSIX_C_SOURCE 200809L

#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include "tervyn.h"

enum { POLL_MILLISECONDS = 10, MOST_POLLS = 6000 };

static int32_t kindOf(int32_t result) {
    return result < 0 ? QZ_ERROR_KIND(result) : 0;
}

int main(int argc, char** argv) {
    if (argc != 3) return EXIT_FAILURE;
    QZProject* project = QZVirtualVideoCreate();
    QZSetFrameSize(project, 128, 72);
    QZScene* scene = QZCreateScene(0, QZ_SECOND);
    QZSceneAddMedia(scene, argv[1]);
    QZAddScene(project, scene);
    QZSetOutPath(project, argv[2]);

    const int32_t started = QZEditMedia(project);
    int32_t progress = 0;
    const struct timespec poll = {0, POLL_MILLISECONDS * 1000000L};
    for (int polls = 0; started > 0 && progress >= 0 && progress < 100 && polls < MOST_POLLS; ++polls) {
        nanosleep(&poll, NULL);
        progress = QZEditProgress(project);
    }
    printf("%d %d", kindOf(started), kindOf(progress));
    return QZVirtualVideoDestory(project) == QZ_OK ? EXIT_SUCCESS : EXIT_FAILURE;
}
