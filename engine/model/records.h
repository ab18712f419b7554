// The objects of a timeline. They name each other by id, so that one may go while others remain.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/model/filter_list.h"
#include "engine/model/time_map.h"
#include "tervyn/playback_types.h"
#include "tervyn_base/timeline.h"

namespace tervyn::engine {

class PictureFeed;
class SampleFeed;

// Unique in the process and never used again; 0 is none. A handle is an id in disguise.
using Id = uintptr_t;
Id newId();

template <class Handle>
Handle* handleOf(Id id) {
    return reinterpret_cast<Handle*>(id);
}
inline Id idOf(const void* handle) {
    return reinterpret_cast<Id>(handle);
}

struct TimeRange {
    int64_t start = 0;
    int64_t end = 0;

    static TimeRange clamped(int64_t start, int64_t end) { return {clampTime(start), clampTime(end)}; }
    int64_t length() const { return end - start; }
    bool contains(int64_t time) const { return time >= start && time < end; }
};

enum class MediaKind { Video, Still, Fixed, Camera, Stream, Blank, GroupPicture, MainPicture };

// What a source shares with its twins.
struct Media {
    Id id = newId();
    MediaKind kind = MediaKind::Video;
    std::string path;
    TimeMap timing;
    int rotation = 0;
    int32_t mirror = 0;
    std::shared_ptr<const std::vector<ClipListEntry>> clipList;  // sorted by time, not empty
    std::string filterText;
    QZUserDrawCallback userDraw = nullptr;
    void* userDrawUser = nullptr;
    bool tryBigImage = false;
    bool openEarly = false;
    std::shared_ptr<PictureFeed> feed;  // of fixed pictures, cameras and streams
};

struct Source {
    std::shared_ptr<Media> media;
    FilterListPtr filters;
    bool isTwin = false;
};

// An ElementMoveParam with everything it points to.
struct Placement {
    MotionType motion = MotionType::Static;
    WipeShape wipe = WipeShape::Left;
    PixelRect clipStart{};
    PixelRect clipEnd{};
    PixelRect displayStart{};
    PixelRect displayEnd{};
    double rotationStart = 0;
    double rotationEnd = 0;
    double opacity = 1;
    int64_t fadeIn = 0;
    int64_t fadeOut = 0;
    double fadeInAmount = 0;
    double fadeOutAmount = 0;
    bool hasAlpha = false;
    std::string grayImagePath;
    bool grayImageIsMask = false;
    FilterListPtr effectFile;  // as an incoming-transition node
    std::optional<TransitionHalf> half;

    // Throws for a block that makes no sense.
    static Placement from(const ElementMoveParam& param, MediaKind kind);
};

struct Element {
    Id id = newId();
    Id source = 0;
    TimeRange range;  // inside the group; an end of 0 is the group's
    int64_t playedBefore = 0;
    Placement placement;
    bool hidden = false;

    void setTimeline(const ElementTimeline& timeline);
    TimeRange rangeIn(int64_t groupLength) const { return {range.start, range.end > 0 ? range.end : groupLength}; }
};

struct Group {
    Id id = newId();
    TimeRange range;
    std::vector<Element> elements;  // bottom first
    Id lastAdded = 0;
    bool repeat = false;
    bool hidden = false;
    Id replayed = 0;
    HeldFrame heldFrame = HeldFrame::First;
    Id tree = 0;
};

// An inner node of a composition tree, or a leaf.
struct Node {
    Id left = 0;
    Id right = 0;
    MixMode mix = MixMode::None;
    Id source = 0;
    bool ownsSource = false;
    TimeRange range;
    Placement placement;
    bool hidden = false;
    bool hasParent = false;

    bool isLeaf() const { return left == 0; }
};

// What shapes a sound before its volume. A change of any of it restarts its player.
struct SoundChain {
    std::string path;
    std::shared_ptr<SampleFeed> feed;  // in place of a path
    TimeMap timing;
    int32_t effect = QZ_AUDIO_EFFECT_NONE;
    int32_t noiseLevel = 0;
    std::array<float, QZ_EQ_BAND_COUNT> eqFrequencies{};
    std::array<float, QZ_EQ_BAND_COUNT> eqGains{};
    std::string filterText;

    bool operator==(const SoundChain&) const = default;
};

struct Sound {
    Id id = newId();
    SoundChain chain;
    bool silent = false;  // the file has no sound
    TimeRange range;      // an end of 0 is the end of one pass
    float volume = 1;
    int64_t fadeIn = 0;
    int64_t fadeOut = 0;

    int64_t end() const { return range.end > 0 ? range.end : range.start + chain.timing.playedLength(); }
    TimeRange heard() const;
};

}  // namespace tervyn::engine
