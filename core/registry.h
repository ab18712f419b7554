// The process-wide registries that turn handles into live records. Any thread may use them.
#pragma once

#include <memory>

#include "core/project.h"

namespace tervyn {

// Null for a handle that is null, destroyed or of another kind.
std::shared_ptr<VirtualVideoObj> findProject(const void* handle);
std::shared_ptr<Scene> findScene(const void* handle);
std::shared_ptr<Media> findMedia(const void* handle);
std::shared_ptr<AudioMedia> findAudioMedia(const void* handle);

// As findProject(), for callbacks and threads: it logs that `caller` came too late.
std::shared_ptr<VirtualVideoObj> findLiveProject(const void* handle, const char* caller);

std::vector<std::shared_ptr<VirtualVideoObj>> liveProjects();

void registerProject(std::shared_ptr<VirtualVideoObj> project);
// Null when the project was not registered, so that only one of two callers gets to destroy it.
std::shared_ptr<VirtualVideoObj> unregisterProject(const void* handle);

// New records whose handles are valid until they are released.
std::shared_ptr<Scene> newScene(SceneKind kind, int64_t start, int64_t end);
std::shared_ptr<Media> newMedia(MediaKind kind, std::string path);
std::shared_ptr<AudioMedia> newAudioMedia();

// Puts a free-standing media on top of a scene's others.
void attachMedia(Scene& scene, std::shared_ptr<Media> media);

// End a record's handle; a scene takes its media along. The record goes with its last pointer.
void releaseScene(const Scene& scene);
void releaseMedia(const Media& media);
void releaseAudioMedia(const AudioMedia& audio);

inline QZProject* handleOf(VirtualVideoObj& project) {
    return reinterpret_cast<QZProject*>(&project);
}
inline QZScene* handleOf(Scene& scene) {
    return reinterpret_cast<QZScene*>(&scene);
}
inline QZMedia* handleOf(Media& media) {
    return reinterpret_cast<QZMedia*>(&media);
}
inline QZAudioMedia* handleOf(AudioMedia& audio) {
    return reinterpret_cast<QZAudioMedia*>(&audio);
}

}  // namespace tervyn
