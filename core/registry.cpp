/*
 * Keeps one process-wide HandleTable per record type and uses a record's address as its handle.
 * Scenes, media and audio media are entered as they are made, while a project is made elsewhere
 * and registered afterwards. A lookup returns a shared pointer, so a record found just before its
 * release stays alive for as long as the caller holds it.
 */
#include "core/registry.h"

#include "core/handle_table.h"
#include "core/log.h"
#include "core/numeric.h"

namespace tervyn {
namespace {

template <typename Record>
std::shared_ptr<Record> newRecord() {
    auto record = std::make_shared<Record>();
    HandleTable<Record>::instance().add(record);
    return record;
}

}  // namespace

std::shared_ptr<VirtualVideoObj> findProject(const void* handle) {
    return HandleTable<VirtualVideoObj>::instance().find(handle);
}

std::shared_ptr<Scene> findScene(const void* handle) {
    return HandleTable<Scene>::instance().find(handle);
}

std::shared_ptr<Media> findMedia(const void* handle) {
    return HandleTable<Media>::instance().find(handle);
}

std::shared_ptr<AudioMedia> findAudioMedia(const void* handle) {
    return HandleTable<AudioMedia>::instance().find(handle);
}

std::shared_ptr<VirtualVideoObj> findLiveProject(const void* handle, const char* caller) {
    auto project = findProject(handle);
    if (!project) QZLogPrint(SdkLogLevel::Debug, "%s obj:%p destoryed\n", caller, handle);
    return project;
}

std::vector<std::shared_ptr<VirtualVideoObj>> liveProjects() {
    return HandleTable<VirtualVideoObj>::instance().all();
}

void registerProject(std::shared_ptr<VirtualVideoObj> project) {
    static std::atomic<int32_t> registered = 0;
    HandleTable<VirtualVideoObj>::instance().add(std::move(project));
    // The count only goes up: registering, unregistering and registering again logs 2.
    QZLogPrint(SdkLogLevel::Debug, "%s g_nVirtualObj:%d\n", "apiAddVirtualVideoObj", ++registered);
}

std::shared_ptr<VirtualVideoObj> unregisterProject(const void* handle) {
    return HandleTable<VirtualVideoObj>::instance().remove(handle);
}

std::shared_ptr<Scene> newScene(SceneKind kind, int64_t start, int64_t end) {
    auto scene = newRecord<Scene>();
    scene->kind = kind;
    // Bounding both ends to 2^58 either way keeps end - start within 2^59, so a host's "for ever"
    // cannot overflow the length.
    scene->start = boundedTime(start);
    scene->end = boundedTime(end);
    return scene;
}

std::shared_ptr<Media> newMedia(MediaKind kind, std::string path) {
    auto media = newRecord<Media>();
    media->kind = kind;
    media->path = std::move(path);
    return media;
}

std::shared_ptr<AudioMedia> newAudioMedia() {
    return newRecord<AudioMedia>();
}

void attachMedia(Scene& scene, std::shared_ptr<Media> media) {
    scene.media.push_back(std::move(media));
    // `media` was moved from and is null by now, so the record is reached through the list.
    scene.media.back()->scene = &scene;
}

void releaseScene(const Scene& scene) {
    for (const auto& media : scene.media) releaseMedia(*media);
    // Comes last because the table may hold the final pointer: `scene` and its media list may be
    // gone after this. The media above lose only their handles, since the list still holds the
    // records.
    HandleTable<Scene>::instance().remove(&scene);
}

void releaseMedia(const Media& media) {
    HandleTable<Media>::instance().remove(&media);
}

void releaseAudioMedia(const AudioMedia& audio) {
    HandleTable<AudioMedia>::instance().remove(&audio);
}

}  // namespace tervyn
