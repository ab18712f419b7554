// Projects that draw side by side in one process: exports of different rich edits at once, and a preview beside
// another project's export.
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/workload.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr double kLength = 3;
constexpr double kTransition = 1;
constexpr int kProjects = 4;
constexpr auto kPreviewTime = 8s;
// Not a divisor of kLength, so each round through the edit lands on other moments than the one
// before.
constexpr double kSeekStep = 0.37;
// How long a seek may go without a frame before the loop moves on.
constexpr auto kFramePatience = 2s;
constexpr int kCaptionFontSize = 48;
constexpr float kCaptionStroke = 0.2f;

struct Size {
    int width;
    int height;
};

constexpr Size kSmall{320, 180};
constexpr Size kLarge{1280, 720};

void addCaption(QZProject* project, const std::string& text, float centreY, const char* animation) {
    QZCaptionItem* line = addOutlinedCaption(project, {.text = text,
                                                       .start = 0,
                                                       .end = kLength,
                                                       .centreY = centreY,
                                                       .fontSize = kCaptionFontSize,
                                                       .strokeWidth = kCaptionStroke});
    check(QZAddCaptionItemAnimation(line, animation, 0, seconds(kLength)));
}

// The shift moves the PNG and the GIF to the right and the sparkle to the left. At the largest
// variant, 3, it is 0.15: the PNG then spans 0.2 to 0.35 of the width and the sparkle sits at
// 0.55, so all stay in the frame.
void addStickers(QZProject* project, float shift) {
    QZRect still{0.05f + shift, 0.05f, 0.2f + shift, 0.25f};
    check(QZAddSticker(project, "sticker.png", 0, seconds(kLength), &still));
    QZRect moving{0.05f + shift, 0.6f, 0.25f + shift, 0.85f};
    check(QZAddSticker(project, "sticker.gif", 0, seconds(kLength), &moving));
    QZCaption* sparkle = check(QZCreateCaptionFromConfigure("sparkle/config.json", QZ_TEMPLATE_STICKER));
    check(QZUpdateCaptionTimeline(sparkle, 0, seconds(kLength)));
    check(QZSetCaptionPosition(sparkle, {0.7f - shift, 0.7f}));
    check(QZAddCaption(project, sparkle));
}

// The scene gets its media, place and mask first and joins the project last, as a complete inset.
void addInset(QZProject* project) {
    QZScene* inset = check(QZCreatePIPScene(0, seconds(kLength)));
    QZMedia* media = check(QZSceneAddMedia(inset, "small.mp4"));
    QZRect place{0.6f, 0.05f, 0.95f, 0.4f};
    check(QZSetMediaShowRect(media, &place));
    check(QZSetMediaMute(media));
    check(QZAddMediaMaskFromConfig(media, "linear/config.json"));
    check(QZAddScene(project, inset));
}

// Three scenes of the 640 x 360 clip with two transitions, a LUT and bloom, mosaics, a picture in the picture with a
// mask, a PNG and a GIF sticker, the sparkle template, two animated captions and music. Each variant moves its stickers
// and says other words, so that no two projects draw alike.
void richEdit(QZProject* project, Size size, int variant) {
    resize(project, size.width, size.height);
    const double third = kLength / 3;
    // Each clip reaches half a transition past its third, so neighbours overlap for exactly
    // kTransition. With thirds of 1 s they run 0 to 1.5, 0.5 to 2.5 and 1.5 to 3. The last
    // argument is where the file is cut: variant 3 plays it from 3 s and from 7 s, up to 8.5 s, so
    // small.mp4 must be at least that long.
    const Clip clips[] = {addClip(project, "small.mp4", 0, third + kTransition / 2),
                          addClip(project, "small.mp4", third - kTransition / 2, 2 * third + kTransition / 2, variant),
                          addClip(project, "small.mp4", 2 * third - kTransition / 2, kLength, 4 + variant)};
    for (const Clip& clip : clips) {
        check(QZSetMediaLUT(clip.media, "warm.cube", 1));
        check(QZSetMediaSpecialEffect(clip.media, "bloom/config.json", 0, 0));
        check(QZSetMediaMute(clip.media));
    }
    // Only the first two scenes have a successor to blend into.
    for (int i = 0; i < 2; ++i) {
        check(QZSetSceneTransitionMode(project, clips[i].scene, QZ_TRANSITION_OVERLAP));
        check(QZSetSceneTransition(project, clips[i].scene, "overlap/config.json", seconds(kTransition)));
    }
    const QZRect region{0.1f, 0.1f, 0.3f, 0.3f};
    check(QZMediaAddMosaic(clips[0].media, &region));
    const QZRect corner{0.7f, 0.45f, 0.95f, 0.6f};
    check(QZAddMosaic(project, &corner, 0.05f, 0, seconds(kLength)));
    addInset(project);
    const float shift = 0.05f * static_cast<float>(variant);
    addStickers(project, shift);
    addCaption(project, "Side by side " + std::to_string(variant), 0.85f, "letter_wave/config.json");
    addCaption(project, "Project " + std::to_string(variant), 0.15f, "letter_wave/config.json");
    // The clips and the inset are muted, so the sound comes from this track alone.
    check(QZAddAudioMedia(project, "small.mp4", 1, 0, 0, 0, seconds(kLength)));
    check(QZSetAudioBitrate(project, 128));
}

// Only starts the export. The caller polls exportDone and must keep the project alive until that
// returns true.
void startExport(QZProject* project, const std::string& name) {
    check(QZSetOutPath(project, ("tervyn-" + name + ".mp4").c_str()));
    check(QZEditMedia(project));
}

// A negative progress is an error code, and check turns it into an exception, so a failed export
// ends the polling loops instead of keeping them waiting for 100.
bool exportDone(QZProject* project) {
    const int32_t progress = QZEditProgress(project);
    check(progress >= 0);
    return progress == 100;
}

using Project = std::unique_ptr<QZProject, decltype(&QZVirtualVideoDestory)>;

// The project is owned from its creation on, so a failure in a later step still destroys it. It
// has no frame size yet; richEdit sets that.
Project newProject() {
    Project project(check(QZVirtualVideoCreate()), QZVirtualVideoDestory);
    check(QZSetFPS(project.get(), kFps));
    return project;
}

// One project's export: run.py starts four of these at once, in four processes.
void exportAlone(QZProject* project, const std::string& name, Size size, int variant) {
    richEdit(project, size, variant);
    startExport(project, name);
    while (!exportDone(project)) std::this_thread::sleep_for(5ms);
}

// The same four exports in one process, at once.
void exportTogether(QZProject* first, const std::string& name, Size size) {
    std::vector<Project> others;
    // The first project belongs to the caller, the rest to `others`. Growing that vector moves the
    // owners but not the projects, so these raw pointers stay valid.
    std::vector<QZProject*> projects{first};
    for (int i = 1; i < kProjects; ++i) projects.push_back(others.emplace_back(newProject()).get());
    // Variants 0 to 3 are the ones that the four separate processes export, which keeps the two
    // ways comparable. Each export starts as soon as its edit is built, so the first already runs
    // while the later ones are put together.
    for (int i = 0; i < kProjects; ++i) {
        richEdit(projects[i], size, i);
        startExport(projects[i], name + "-" + std::to_string(i));
    }
    // Waiting for one after another takes as long as the slowest. All must be done before `others`
    // destroys its projects.
    for (QZProject* project : projects) {
        while (!exportDone(project)) std::this_thread::sleep_for(5ms);
    }
}

std::atomic<int> previewFrames = 0;

// Calls without pixels are not counted, so they neither end a wait nor raise the rate. Only the
// previewed project has this callback; frames of an export beside it stay out of the count.
int32_t countFrame(int32_t, int32_t, int32_t, uint8_t* pixels, void*) {
    if (pixels) {
        ++previewFrames;
        previewFrames.notify_all();
    }
    return QZ_OK;
}

// Seeks to the next moment as soon as the frame of the last seek is in, so that the preview draws as fast as it can;
// the frames that the host is handed a second.
double previewRate(QZProject* project, const std::function<void()>& meanwhile) {
    check(QZDisableAudioPlay(project));
    check(QZSetDrawVideoFrameCallback2(project, countFrame, nullptr));
    check(QZPreviewInit(project));
    // Polls instead of blocking on the counter, because `meanwhile` needs its turns and a missing
    // frame must not hang the benchmark. The count is read before the seek, so a frame that
    // arrives during the call is noticed too.
    const auto seekAndWait = [&](double time) {
        const int before = previewFrames;
        check(QZPreviewSeek(project, seconds(time)));
        const auto asked = Clock::now();
        while (previewFrames == before && Clock::now() - asked < kFramePatience) {
            if (meanwhile) meanwhile();
            std::this_thread::sleep_for(1ms);
        }
    };
    // Nine seeks, from 0 to 2.96 s, outside the measured time.
    for (double time = 0; time < kLength; time += kSeekStep) seekAndWait(time);  // builds what later frames keep
    const int before = previewFrames;
    const auto start = Clock::now();
    // Past the end the time wraps: 2.96 + 0.37 = 3.33 becomes 0.33, so the second round starts
    // there and not at 0.
    for (double time = 0; Clock::now() - start < kPreviewTime; time = std::fmod(time + kSeekStep, kLength)) {
        seekAndWait(time);
    }
    // The last seek may run past kPreviewTime, so the rate divides by the time really taken: 246
    // frames in 8.2 s make 30.
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    return (previewFrames - before) / elapsed;
}

void previewAlone(QZProject* project, Size size) {
    richEdit(project, size, 0);
    std::printf("rate %f\n", previewRate(project, nullptr));
}

// Another project exports, over and over, while the preview draws.
void previewBesideExport(QZProject* project, const std::string& name, Size size) {
    richEdit(project, size, 0);
    // Declared outside the lambda below, which refers to it and is called throughout previewRate.
    const Project exporter = newProject();
    richEdit(exporter.get(), size, 1);
    startExport(exporter.get(), name);
    const auto keepExporting = [&] {
        // The output path stays set, so each new round exports to the same file.
        if (exportDone(exporter.get())) check(QZEditMedia(exporter.get()));
    };
    // The rate is printed first; the export that is still running then finishes before its project
    // is destroyed.
    std::printf("rate %f\n", previewRate(project, keepExporting));
    while (!exportDone(exporter.get())) std::this_thread::sleep_for(5ms);
}

// Adds seven workloads for a size: for "320" these are alone-320-0 to alone-320-3, together-320,
// preview-320 and preview-beside-320. The lambdas run after this function has returned, so they
// capture by value.
void addSized(Workloads& workloads, const std::string& suffix, Size size) {
    for (int variant = 0; variant < kProjects; ++variant) {
        workloads["alone-" + suffix + "-" + std::to_string(variant)] =
            [=](QZProject* project, const std::string& name) { exportAlone(project, name, size, variant); };
    }
    workloads["together-" + suffix] = [=](QZProject* project, const std::string& name) {
        exportTogether(project, name, size);
    };
    workloads["preview-" + suffix] = [=](QZProject* project, const std::string&) { previewAlone(project, size); };
    workloads["preview-beside-" + suffix] = [=](QZProject* project, const std::string& name) {
        previewBesideExport(project, name, size);
    };
}

}  // namespace

Workloads sideBySideWorkloads() {
    Workloads workloads;
    // This suffix is the frame's width, while the next one is the frame's height.
    addSized(workloads, "320", kSmall);
    addSized(workloads, "720", kLarge);
    return workloads;
}

}  // namespace bench
