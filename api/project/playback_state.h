// What a project keeps for its preview, its exports and its snapshots.
#pragma once

#include <shared_mutex>

#include "api/preview/preview_state.h"
#include "core/project.h"
#include "doodle/doodle_list.h"

namespace tervyn {

struct CaptionList;

struct AudioFormat {
    int32_t channels;
    int32_t sampleRate;
};

struct ExportState {
    RenderThread renderThread;          // serves exports and off-screen snapshots
    AudioFormat audioFormat{2, 44100};  // under the project's edit lock
};

struct PlaybackState {
    PreviewState preview;
    ExportState exporting;
    std::shared_ptr<CaptionList> captions;
    const std::shared_ptr<DoodleList> doodles = std::make_shared<DoodleList>();  // every render object draws it
    std::mutex snapshotLock;                                                     // one off-screen snapshot at a time
    std::shared_mutex slideUsers;
};

PlaybackState& playbackOf(VirtualVideoObj& project);

inline PreviewState& previewOf(VirtualVideoObj& project) {
    return playbackOf(project).preview;
}

inline ExportState& exportOf(VirtualVideoObj& project) {
    return playbackOf(project).exporting;
}

// Keeps a project's slide open for a call that must not hold the edit lock, because it waits for a thread that may be
// inside a host callback which edits. It is false once the project is being destroyed.
class SlideUse {
public:
    explicit SlideUse(VirtualVideoObj& project) : lock_(playbackOf(project).slideUsers), open_(!project.exiting) {}
    explicit operator bool() const { return open_; }

private:
    std::shared_lock<std::shared_mutex> lock_;
    bool open_;
};

// Moves a preview between playing and paused. It never looks unstarted in between.
void setPlaying(VirtualVideoObj& project, bool playing);

// Gives a new render object what it draws of the project besides the engine's frames.
void attachRenderObject(VirtualVideoObj& project, OpenglCtx& object);

// Tells a render object, before each frame, how far the project's layers reach.
void publishLayerLimits(const VirtualVideoObj& project, OpenglCtx& object);

}  // namespace tervyn
