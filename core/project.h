// The record behind a project handle.
//
// Locking: `editLock` guards the project's plain fields and all its scenes, media and audio media.
// Exports hold it while they run (see api/guard.h). Engine and render threads never take it, so an
// export may wait for them; they read only the atomics and the members with a lock of their own.
//
// Lifetime: a thread that uses a project holds the pointer that findProject() gave it. Frames in
// flight keep no scene or media alive, because they need none: their filter nodes are copies, and a
// record's address in a node is an identity that is compared but never followed.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/big_image.h"
#include "core/level_registry.h"
#include "core/scene.h"
#include "tervyn/project.h"

namespace tervyn {

struct PlaybackState;

struct VirtualVideoObj : std::enable_shared_from_this<VirtualVideoObj> {
    static constexpr int32_t kDefaultFrameWidth = 1280;
    static constexpr int32_t kDefaultFrameHeight = 720;

    std::recursive_mutex editLock;
    int32_t editDepth = 0;       // how many exports hold the lock, one inside the other
    bool pausedForEdit = false;  // the outermost of them has to continue playback

    Slide* slide = nullptr;  // set from creation until teardown
    std::vector<std::shared_ptr<Scene>> scenes;
    std::vector<std::shared_ptr<Scene>> imageCaptions;
    std::vector<std::shared_ptr<AudioMedia>> music;

    // Even numbers of pixels; 0 until set.
    std::atomic<int32_t> frameWidth = 0;
    std::atomic<int32_t> frameHeight = 0;
    std::atomic<float> displayRatio = 16.0f / 9.0f;
    std::atomic<QZWindow> previewWindow = 0;
    std::atomic<int32_t> audioChannels = 2;
    std::atomic<int32_t> sampleRate = 44100;
    std::string outputPath;  // as the host last set it
    bool audioOnlyOutput = false;

    std::atomic<bool> previewBuilt = false;  // edits reach the engine at once
    std::atomic<bool> paused = false;
    std::atomic<bool> playing = false;
    std::atomic<bool> exiting = false;
    std::atomic<bool> fullScreen = false;
    std::atomic<bool> imageCacheOff = false;

    // The counter numbers layered scenes and captions in the order they were added.
    std::atomic<int32_t> layerOrderCounter = 0;
    std::atomic<int32_t> highestLevel = 0;
    LevelRegistry levels;
    BigImageIndex bigImages;

    // Made on first use by playbackOf(), in api/project/playback_state.h.
    std::shared_ptr<PlaybackState> playback;
    std::once_flag playbackMade;

    QZErrorCallback errorCallback = nullptr;
    std::string loadFailedPath;

    // Unlike `previewBuilt` this outlasts an export, for as long as the preview stays open.
    bool isPreviewing() const { return paused || playing; }
    // The size that is rendered, also when none was set.
    PixelSize renderSize() const;
};

// Moves one item from one layer level to another (0 stands for none) and raises the highest level. Always 1.
int32_t QZUpdateLevelRef(VirtualVideoObj* project, int32_t newLevel, int32_t oldLevel);

}  // namespace tervyn
