/* first_movie CLIP PHOTO MOVIE: five seconds of a clip in richer colours, with a photo in its corner. */
#include <poll.h>
#include <stdio.h>
#include <tervyn.h>

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    QZProject* project = QZVirtualVideoCreate();

    QZScene* scene = QZCreateScene(0, 5 * QZ_SECOND);
    QZMedia* clip = QZSceneAddMedia(scene, argv[1]);
    QZSetMediaSaturation(clip, 30);
    QZSetMediaViewFadeTime(clip, QZ_SECOND, QZ_SECOND);
    QZAddScene(project, scene);

    QZScene* corner = QZCreatePIPScene(QZ_SECOND, 4 * QZ_SECOND);
    QZMedia* photo = QZSceneAddMedia(corner, argv[2]);
    QZSetMediaShowRect(photo, &(QZRect){0.65f, 0.05f, 0.95f, 0.35f});
    QZAddScene(project, corner);

    QZSetOutPath(project, argv[3]);
    int result = clip && photo ? QZEditMedia(project) : -QZ_ERROR_CANNOT_OPEN;
    while (result >= 0 && result < 100) {
        poll(NULL, 0, 50); /* the export runs on threads of its own */
        result = QZEditProgress(project);
    }
    if (result < 0) fprintf(stderr, "failed with an error of kind %d\n", QZ_ERROR_KIND(result));
    QZVirtualVideoDestory(project);
    return result < 0;
}
