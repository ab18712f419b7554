// workload NAME: runs one benchmark. bench/run.py makes its files and times it.
#include "bench/workload.h"

#include <iostream>

namespace bench {

void resize(QZProject* project, int width, int height) {
    check(QZSetFrameSize(project, width, height));
}

// The scene joins the project only once its media is in place and cut. The cut is as long as the
// scene: a start of 0.5, an end of 2.5 and a cutStart of 3 play the file from 3 to 5 s. With a
// cutStart of 0 no cut is set.
Clip addClip(QZProject* project, const char* path, double start, double end, double cutStart) {
    QZScene* scene = check(QZCreateScene(seconds(start), seconds(end)));
    QZMedia* media = check(QZSceneAddMedia(scene, path));
    if (cutStart > 0) check(QZSetMediaCutTime(media, seconds(cutStart), seconds(cutStart + end - start)));
    check(QZAddScene(project, scene));
    return {scene, media};
}

}  // namespace bench

// The try block covers all of main, so a failed check anywhere in a workload prints its file and
// line and gives a failing exit status.
int main(int argc, char** argv) try {
    bench::Workloads workloads = bench::exportWorkloads();
    // merge leaves out names that the map already has, so workload names must differ between the
    // files.
    workloads.merge(bench::previewWorkloads());
    workloads.merge(bench::sideBySideWorkloads());
    if (argc != 2 || !workloads.contains(argv[1])) {
        for (const auto& workload : workloads) std::cerr << "usage: workload " << workload.first << '\n';
        return EXIT_FAILURE;
    }
    QZProject* project = bench::check(QZVirtualVideoCreate());
    bench::resize(project, 1920, 1080);
    bench::check(QZSetFPS(project, bench::kFps));
    workloads[argv[1]](project, argv[1]);
    QZVirtualVideoDestory(project);
} catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return EXIT_FAILURE;
}
