/*
 * Turns a host's handle into a record that is held and locked until the edit ends. The project is
 * found first, then locked, then checked for exiting. Nested edits on one thread share the
 * recursive lock and are counted, so that only the outermost one resumes playback.
 */
#include "api/guard.h"

#include <utility>

#include "tervyn_base/preview.h"

namespace tervyn {

Edit::Edit(QZProject* handle) {
    valid_ = lockProject(handle);
}

Edit::Edit(QZScene* handle) {
    valid_ = lockScene(handle);
}

// A record may be deleted while this thread waits for the lock, so each is looked up again under it.
Edit::Edit(QZMedia* handle) : media_(findMedia(handle)) {
    valid_ = media_ && (!media_->scene || (lockScene(media_->scene) && findMedia(handle)));
}

Edit::Edit(QZAudioMedia* handle) : audio_(findAudioMedia(handle)) {
    valid_ = audio_ && lockProject(audio_->project) && findAudioMedia(handle);
}

Edit::~Edit() {
    // Without a lock there may be no project either, so lock_ is tested first.
    if (!lock_ || --project_->editDepth > 0) return;
    // exchange() clears the mark even when playback is not resumed.
    if (std::exchange(project_->pausedForEdit, false) && project_->playing && !project_->exiting && !failed_) {
        apiPrewConintue(project_->slide);
    }
}

bool Edit::lockProject(const void* handle) {
    project_ = findProject(handle);
    if (!project_) return false;
    lock_ = std::unique_lock(project_->editLock);
    // Counted before the exiting test, because the destructor counts down whenever the lock is
    // held.
    ++project_->editDepth;
    return !project_->exiting;
}

bool Edit::lockScene(const void* handle) {
    scene_ = findScene(handle);
    return scene_ && (!scene_->project || (lockProject(scene_->project) && findScene(handle)));
}

void pauseForEdit(VirtualVideoObj& project) {
    if (apiGetSlidePlayStatus(project.slide) != kSlidePlaying) return;
    apiPrewPause(project.slide);
    project.pausedForEdit = true;
}

}  // namespace tervyn
