// The 1080p clip, previewed off-screen at 1280 x 720.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>
#include <vector>

#include "bench/workload.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Seconds. Every seek time and the expected number of frames must fit this length.
constexpr double kLength = 10;

std::atomic<int> frames = 0;
std::atomic<bool> finished = false;

// Each call counts, whatever its arguments. The notify wakes timeSeek, which may be blocked on the
// counter.
int32_t countFrame(int32_t, int32_t, int32_t, uint8_t*, void*) {
    ++frames;
    frames.notify_all();
    return QZ_OK;
}

void noteFinish(void*) {
    finished = true;
    finished.notify_all();
}

// From the call until the host has the frame.
double timeSeek(QZProject* project, double time) {
    // The count is read before the seek is asked for, so a frame that comes in before the wait
    // begins has already changed it, and the wait returns at once.
    const int before = frames;
    const auto start = Clock::now();
    check(QZPreviewSeek(project, seconds(time)));
    frames.wait(before);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The counter restarts after the first seek, so that its frame is not taken for playback. With 10
// s at 30 frames a second, 285 counted frames give 0.95, and surplus calls are capped at 1.
// `finished` is never set back, so call this once per process.
double shareOfFramesDrawn(QZProject* project) {
    timeSeek(project, 0);
    frames = 0;
    check(QZPreview(project));
    finished.wait(false);
    return std::min(1.0, frames / (kLength * kFps));
}

// bench/run.py gives ffmpeg the same times.
double medianSeek(QZProject* project) {
    std::vector<double> times;
    for (int i = 1; i <= 15; ++i) {
        std::this_thread::sleep_for(100ms);
        // Steps of 37 modulo 99 jump about without repeating: 3.7, 7.4, 1.2 and so on, never past
        // 9.8 s.
        times.push_back(timeSeek(project, i * 37 % 99 / 10.0));
    }
    std::ranges::sort(times);
    return times[times.size() / 2];
}

double coresUsedWhilePaused(QZProject* project) {
    constexpr auto kPause = 2s;
    check(QZPreviewSeek(project, 0));
    check(QZPreview(project));
    std::this_thread::sleep_for(500ms);
    check(QZPreviewPause(project));
    std::this_thread::sleep_for(500ms);
    // std::clock counts the processor time of the whole process: 0.5 s used during the 2 s pause
    // gives 0.25 cores.
    const std::clock_t start = std::clock();
    std::this_thread::sleep_for(kPause);
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC / kPause.count();
}

void preview(QZProject* project, const std::string&) {
    resize(project, 1280, 720);
    addClip(project, "a.mp4", 0, kLength);
    check(QZDisableAudioPlay(project));
    check(QZSetDrawVideoFrameCallback2(project, countFrame, nullptr));
    check(QZSetPreviewPlayFinishCallback(project, noteFinish, nullptr));
    check(QZPreviewInit(project));
    std::printf("drawn %f\n", shareOfFramesDrawn(project));
    std::printf("seek %f\n", medianSeek(project));
    std::printf("paused %f\n", coresUsedWhilePaused(project));
}

}  // namespace

Workloads previewWorkloads() {
    return {{"preview", preview}};
}

}  // namespace bench
