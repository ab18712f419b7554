/* snapshot_host PICTURE CAMERA-NAME: saves what a camera sees, and exits without destroying its project. */
#include <stdlib.h>

#include "tervyn.h"

int main(int argc, char** argv) {
    if (argc != 3) return EXIT_FAILURE;
    QZProject* project = QZVirtualVideoCreate();
    QZScene* scene = QZCreateScene(0, QZ_SECOND);
    QZSetFrameSize(project, 128, 72);
    QZSceneAddMediaHandle(scene, QZSceneCreateCameraMedia(-1, argv[2], 0, 0));
    QZAddScene(project, scene);
    const int32_t result = QZGetSnapShot2(project, 0, 128, 72, argv[1]);
    return QZ_ERROR_KIND(result);
}
