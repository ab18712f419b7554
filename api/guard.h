// What every export starts with: no exception leaves it, its handle is checked, and it runs under
// the edit lock of the project that the handle belongs to.
//
// A body returns a result code, a handle, a 64-bit value or nothing (which is success). When the
// export fails around the body, these become the code, null with the code in the last-error slot,
// 0, and the code.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <source_location>
#include <type_traits>
#include <utility>

#include "core/error.h"
#include "core/registry.h"

namespace tervyn {

// The sizes of a host's texts, with their terminating zero. Longer ones are refused.
inline constexpr size_t kPathSize = 2048;
inline constexpr size_t kTextSize = 1024;

inline bool isEmpty(const char* text) {
    return !text || !*text;
}
// Null fits.
inline bool fits(const char* text, size_t size) {
    return !text || strnlen(text, size) < size;
}
inline const char* orEmpty(const char* text) {
    return text ? text : "";
}

// Whether the edges are numbers that stay finite when they are scaled to pixels. False for null.
inline bool isRect(const QZRect* rect) {
    constexpr float kFarthestEdge = 1e20f;
    const auto isEdge = [](float edge) { return std::abs(edge) <= kFarthestEdge; };
    return rect && isEdge(rect->left) && isEdge(rect->top) && isEdge(rect->right) && isEdge(rect->bottom);
}

// For exports that return a handle: `return failWithNull(invalidError());`
inline std::nullptr_t failWithNull(int32_t code) {
    setLastError(code);
    return nullptr;
}

// Holds a record, its owners and their project's edit lock. It is false when the handle is not valid.
class Edit {
public:
    explicit Edit(QZProject* handle);
    explicit Edit(QZScene* handle);
    explicit Edit(QZMedia* handle);
    explicit Edit(QZAudioMedia* handle);
    Edit(const Edit&) = delete;
    Edit& operator=(const Edit&) = delete;
    // The outermost edit continues a playback that pauseForEdit() paused, unless it failed.
    ~Edit();

    explicit operator bool() const { return valid_; }
    void markFailed() { failed_ = true; }

    VirtualVideoObj& record(QZProject*) const { return *project_; }
    Scene& record(QZScene*) const { return *scene_; }
    Media& record(QZMedia*) const { return *media_; }
    AudioMedia& record(QZAudioMedia*) const { return *audio_; }

private:
    bool lockProject(const void* handle);
    bool lockScene(const void* handle);

    std::shared_ptr<VirtualVideoObj> project_;
    std::unique_lock<std::recursive_mutex> lock_;
    std::shared_ptr<Scene> scene_;
    std::shared_ptr<Media> media_;
    std::shared_ptr<AudioMedia> audio_;
    bool valid_ = false;
    bool failed_ = false;
};

// Pauses playback, if there is any, until the running export ends.
void pauseForEdit(VirtualVideoObj& project);

namespace guard_detail {

template <typename Result>
Result failure([[maybe_unused]] int32_t code) {
    if constexpr (std::is_pointer_v<Result>) {
        return failWithNull(code);
    } else if constexpr (std::is_same_v<Result, int64_t>) {
        return 0;
    } else {
        return static_cast<Result>(code);
    }
}

template <typename Body, typename... Arguments>
auto resultOf(Body& body, Arguments&... arguments) {
    if constexpr (std::is_void_v<std::invoke_result_t<Body&, Arguments&...>>) {
        body(arguments...);
        return kOk;
    } else {
        return body(arguments...);
    }
}

}  // namespace guard_detail

// Runs the body of an export, a callback or a thread, turning an exception into a failure.
template <typename Body>
auto guarded(Body&& body) noexcept {
    using Result = decltype(guard_detail::resultOf(body));
    try {
        return guard_detail::resultOf(body);
    } catch (const std::bad_alloc&) {
        return guard_detail::failure<Result>(errorCode(ErrorKind::OutOfMemory));
    } catch (...) {
        return guard_detail::failure<Result>(errorCode(ErrorKind::StepFailed));
    }
}

// Runs `body` with the record behind a project, scene, media or audio handle; `invalid` is the
// failure for a handle that has none. Exports may call each other: the lock is recursive.
template <typename Handle, typename Body>
auto withRecord(Handle* handle, Body&& body, int32_t invalid = invalidError(std::source_location::current())) noexcept {
    return guarded([&] {
        Edit edit(handle);
        using Result = decltype(guard_detail::resultOf(body, edit.record(handle)));
        if (!edit) return guard_detail::failure<Result>(invalid);
        const Result result = guard_detail::resultOf(body, edit.record(handle));
        if constexpr (std::is_same_v<Result, int32_t>) {
            if (result < 0) edit.markFailed();
        }
        return result;
    });
}

template <typename Body>
auto withProject(QZProject* handle, Body&& body, int32_t invalid = invalidError(std::source_location::current())) {
    return withRecord(handle, body, invalid);
}

template <typename Body>
auto withScene(QZScene* handle, Body&& body, int32_t invalid = invalidError(std::source_location::current())) {
    return withRecord(handle, body, invalid);
}

template <typename Body>
auto withMedia(QZMedia* handle, Body&& body, int32_t invalid = invalidError(std::source_location::current())) {
    return withRecord(handle, body, invalid);
}

template <typename Body>
auto withAudio(QZAudioMedia* handle, Body&& body, int32_t invalid = invalidError(std::source_location::current())) {
    return withRecord(handle, body, invalid);
}

}  // namespace tervyn
