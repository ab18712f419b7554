// The slide behind a handle, and the steps that the interface's functions share.
#pragma once

#include "engine/base/failure.h"
#include "engine/control/export.h"
#include "engine/control/preview.h"
#include "engine/control/snapshots.h"

namespace tervyn {

struct Slide {
    std::shared_ptr<engine::SlideState> state = std::make_shared<engine::SlideState>();
    std::shared_ptr<engine::Preview> preview = std::make_shared<engine::Preview>(state);
    engine::Snapshots snapshots{*state};
    engine::Guarded<engine::ExportSettings> exportSettings;
    engine::Job exportJob;
};

namespace engine {

// Longer paths do not fit the fields that carry them.
inline constexpr size_t kMaxPathLength = 2047;

std::string checkedPath(const char* path, std::source_location where = std::source_location::current());
inline std::string textOrEmpty(const char* text) {
    return text ? text : "";
}

// A source for a file, an address or one of the two special names. Asks the owner, so not under the lock.
Media describeMedia(Slide& slide, const std::string& path);

// Disconnects the cameras of removed sources, which waits for their callbacks, so not under the lock.
void releaseDroppedFeeds(Slide& slide);

// The body runs on the record behind a handle that must not be null.
template <class Handle, class Body>
auto withHandle(Handle* handle, Body&& body) {
    return guarded([&] {
        require(handle);
        return body(*handle);
    });
}

template <class Body>
auto withSlide(Slide* slide, Body&& body) {
    return withHandle(slide, std::forward<Body>(body));
}

// A setter of a handle's settings: the value is checked first, then the settings change under their lock.
template <class Handle, class Settings, class Change>
int32_t changeSettingsOf(Handle* handle, Guarded<Settings> Handle::*settings, bool valid, Change&& change,
                         std::source_location where) {
    return withHandle(handle, [&](Handle& owner) {
        require(valid, where);
        change(*(owner.*settings).lock());
    });
}

// The body runs under the timeline's lock.
template <class Body>
auto withTimeline(Slide* slide, Body&& body) {
    return withSlide(slide, [&](Slide& owner) { return body(*owner.state->timeline.lock()); });
}

// For edits that may remove sources.
template <class Body>
int32_t removing(Slide* slide, Body&& body) {
    return withSlide(slide, [&](Slide& owner) {
        body(*owner.state->timeline.lock());
        releaseDroppedFeeds(owner);
    });
}

}  // namespace engine
}  // namespace tervyn
