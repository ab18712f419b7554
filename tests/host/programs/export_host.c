/* export_host CLIP OUTPUT: exports the first second of a clip and prints the kinds of QZEditMedia's result and of the
 * export's last progress, 0 for none. */
#define _POSIX_C_SOURCE 200809L

#include <stdio.h>
#include <stdlib.h>

#include "export_wait.h"
#include "tervyn.h"

int main(int argc, char** argv) {
    if (argc != 3) return EXIT_FAILURE;
    QZProject* project = QZVirtualVideoCreate();
    QZSetFrameSize(project, 128, 72);
    QZScene* scene = QZCreateScene(0, QZ_SECOND);
    QZSceneAddMedia(scene, argv[1]);
    QZAddScene(project, scene);
    QZSetOutPath(project, argv[2]);

    const ExportOutcome outcome = exportToEnd(project);
    printf("%d %d", kindOf(outcome.started), kindOf(outcome.progress));
    return QZVirtualVideoDestory(project) == QZ_OK ? EXIT_SUCCESS : EXIT_FAILURE;
}
