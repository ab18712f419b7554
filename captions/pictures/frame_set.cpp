/*
 * Works out which picture files make up a caption and which of them shows at a time. Loading tries
 * the listed frames, then numbered files, then a single picture, and ends with either a list of
 * frames or one animation that supplies its own. Selection maps the time since the caption's start
 * to a frame, either by even shares of a cycle or through ranges that can form an intro, a loop
 * and an outro. Loading must come first, and its result is kept in the caption.
 */
#include "captions/pictures/frame_set.h"

#include <algorithm>
#include <initializer_list>

#include "captions/templates/template_values.h"
#include "core/numeric.h"

namespace tervyn {
namespace {

// In microseconds, as are the frame times.
constexpr int64_t kDefaultFrameInterval = 100'000;

using Suffixes = std::initializer_list<std::string_view>;

// The first file that is the caption's image name, then `number`, then one of the suffixes; else an empty path.
std::string findPicture(const Caption& caption, const std::string& number, Suffixes suffixes) {
    // The order of the suffixes is their priority. An empty suffix stands for an image name that
    // already has its extension.
    const std::string folder = withForwardSlashes(caption.param.szResourcePath);
    for (const std::string_view suffix : suffixes) {
        const auto path = pathInside(folder, caption.param.szImageName + number + std::string(suffix));
        if (path && fileExists(*path)) return *path;
    }
    return {};
}

std::string findSinglePicture(const Caption& caption) {
    if (!caption.pictureFile.empty()) return caption.pictureFile;
    // For the name "a" this tries a.gif, a0.png, a.png, a.jpg and a itself, and only then the
    // rarer kinds.
    std::string path = findPicture(caption, "", {".gif", "0.png", ".png", ".jpg", ""});
    return !path.empty() ? path : findPicture(caption, "", {".webp", ".jpeg", ".apng", "0.webp", "0.jpg"});
}

// True for [] alone; a list that is absent or not an array is not an empty one.
bool isEmptyList(Json json) {
    return json.isArray() && !json.at(0);
}

int64_t nextDefaultTime(const CaptionFrameSet& set) {
    return static_cast<int64_t>(set.frames.size()) * kDefaultFrameInterval;
}

// False when a listed picture is missing, which ends the list.
bool addListedFrames(CaptionFrameSet& set, const Caption& caption, Json list) {
    for (const Json element : list.children()) {
        CaptionFrame frame{.time = readTime(element["time"])};
        // A frame without a usable time follows the ones before it at the default interval: the
        // fourth, with three in the set, begins at 300000.
        if (frame.time <= 0) frame.time = nextDefaultTime(set);
        if (element["pic"]) {
            const std::string number = std::to_string(element["pic"].intOr(0));
            frame.path = findPicture(caption, number, {".png", ".webp", ".jpg", ".jpeg"});
            // An evenly played set keeps a missing picture as a frame with an empty path, so that
            // the others keep their share of the cycle. An element without "pic" is such a blank
            // frame in either kind of set.
            if (frame.path.empty() && !set.playsEvenly) return false;
        }
        set.frames.push_back(std::move(frame));
    }
    return !set.frames.empty();
}

// Its frames are taken as they are asked for, so that none waits for those before it.
void addGifFrames(CaptionFrameSet& set, const std::string& path) {
    set.animation = AnimatedImage::open(path);
    // An animation and a list of frames exclude each other, as SelectCaptionFrame() asks the
    // animation only when the list is empty. Numbered pictures found before the GIF are therefore
    // dropped.
    set.frames.clear();
    if (!set.animation) set.frames.push_back({path});
}

void addNumberedFrames(CaptionFrameSet& set, const Caption& caption) {
    while (true) {
        // Counting goes on from the frames already there. If a list broke off after two pictures,
        // the search resumes with number 2.
        const std::string number = std::to_string(set.frames.size());
        const std::string path = findPicture(caption, number, {".png", ".jpg", ".jpeg", ".webp", ".gif"});
        if (path.empty()) return;
        if (fileExtension(path) == ".gif") return addGifFrames(set, path);
        set.frames.push_back({path, nextDefaultTime(set)});
    }
}

void addSequence(CaptionFrameSet& set, const Caption& caption, Json list) {
    if (addListedFrames(set, caption, list) || set.playsEvenly) return;
    addNumberedFrames(set, caption);
    if (!set.frames.empty()) return;
    const std::string path = findPicture(caption, "", {".png", ".jpg", ".jpeg", ".webp", ".gif"});
    // Any other single picture is left to settleSinglePicture(), which runs when fewer than two
    // frames were found.
    if (fileExtension(path) == ".gif") addGifFrames(set, path);
}

void addRanges(CaptionFrameSet& set, Json list) {
    for (const Json range : list.children()) {
        set.ranges.push_back({readTime(range["beginTime"]), readTime(range["endTime"])});
    }
    // Without ranges the whole sequence loops. The last frame is given as long as the first: times
    // 0, 100000 and 200000 make a range that ends at 300000. With fewer than two frames there is
    // no interval to go by.
    if (!set.ranges.empty() || set.frames.size() < 2) return;
    const int64_t interval = set.frames[1].time - set.frames[0].time;
    set.ranges.push_back({0, set.frames.back().time + interval});
}

// A single picture may be an animation in itself.
void settleSinglePicture(CaptionFrameSet& set, const Caption& caption) {
    const bool listed = !set.frames.empty() && !set.frames.front().path.empty();
    // A copy, because the list that holds it is cleared next.
    const std::string path = listed ? set.frames.front().path : findSinglePicture(caption);
    set.frames.clear();
    set.animation = AnimatedImage::open(path);
    if (!set.animation) set.frames.push_back({path});
}

int64_t wrapped(int64_t time, int64_t length) {
    return length > 0 ? time % length : 0;
}

// Two ranges are an intro and a loop, and three add an outro. With any other number, only the end
// of the first range counts.
bool isPlainLoop(const std::vector<CaptionFrameRange>& ranges) {
    return ranges.size() != 2 && ranges.size() != 3;
}

// Where in the sequence the ranges are at a time since the caption's start.
int64_t sequenceTime(const std::vector<CaptionFrameRange>& ranges, int64_t elapsed, int64_t span) {
    if (ranges.empty()) return elapsed;
    const int64_t introEnd = ranges.front().end;
    if (isPlainLoop(ranges)) return introEnd > 0 ? elapsed % introEnd : elapsed;
    // The intro goes before the outro, even in a caption too short for both.
    if (elapsed <= introEnd) return elapsed;

    const CaptionFrameRange& loop = ranges[1];
    const int64_t outroStart = span - ranges.back().length();
    // With ranges of 0 to 1, 1 to 3 and 3 to 4 seconds and a span of 10, the outro starts at 9, so
    // 9.5 gives 3.5. At 6 the loop is 5 seconds in, which wraps to 1 and gives 2.
    if (ranges.size() == 3 && elapsed >= outroStart) return loop.end + elapsed - outroStart;
    return loop.begin + wrapped(elapsed - introEnd, loop.length());
}

// In a plain loop, the last frame of the round before stays until the first one begins.
const CaptionFrame& sequenceFrame(const CaptionFrameSet& set, int64_t elapsed, int64_t span) {
    const int64_t time = sequenceTime(set.ranges, elapsed, span);
    // With an intro and a loop, frameShownAt() gives the first frame even before its time.
    const bool beforeFirst = isPlainLoop(set.ranges) && time < set.frames.front().time;
    return beforeFirst ? set.frames.back() : frameShownAt(set.frames, time);
}

const CaptionFrame& SelectFrameArrayImage(const CaptionFrameSet& set, int64_t elapsed, int64_t cycle) {
    // For example, 290000 of a cycle of 1000000 with 100 frames gives 28.999999999999996, which
    // would be cut to 28 instead of 29. As the margin can also push the index past the end, it is
    // limited below.
    const double share = cycle > 0 ? static_cast<double>(wrapped(elapsed, cycle)) / static_cast<double>(cycle) : 0;
    // Without the margin, a frame that is due exactly now could be missed by a rounding error.
    const auto index = truncated<size_t>(share * static_cast<double>(set.frames.size()) + 1e-9);
    return set.frames[std::min(index, set.frames.size() - 1)];
}

}  // namespace

std::shared_ptr<CaptionFrameSet> LoadCaptionFrames(const Caption& caption) {
    auto set = std::make_shared<CaptionFrameSet>();
    if (!caption.namesPicture()) return set;
    const JsonDocument frameList = JsonDocument::parse(caption.frameArray.value_or(""));
    const JsonDocument rangeList = JsonDocument::parse(caption.timeArray.value_or(""));
    const bool isSticker = caption.param.nType == QZ_CAPTION_STICKER;
    set->playsEvenly = !isSticker && caption.param.nType != QZ_CAPTION_TEXT;
    const bool hasEmptyList = isEmptyList(frameList.root()) || isEmptyList(rangeList.root());
    // An evenly played caption with an empty list shows nothing, so the search for a single
    // picture must not run.
    if (set->playsEvenly && caption.frameArray && hasEmptyList) return set;

    // A picture file set on the caption takes precedence over any sequence.
    if (caption.pictureFile.empty() && (caption.frameArray || caption.timeArray || isSticker)) {
        addSequence(*set, caption, frameList.root());
    }
    if (set->frames.size() < 2 && !set->animation) settleSinglePicture(*set, caption);
    // Comes last, since the default range is derived from the final list of frames.
    addRanges(*set, rangeList.root());
    return set;
}

std::string SelectCaptionFrame(const CaptionFrameSet& set, const CaptionParam& caption, int64_t time) {
    const int64_t start = boundedTime(caption.nStartTime);
    const int64_t span = boundedTime(caption.nEndTime) - start;
    if (set.frames.empty()) {
        return set.animation ? set.animation->frameAt(sequenceTime(set.ranges, time - start, span)) : std::string();
    }
    if (set.frames.size() == 1) return set.frames.front().path;
    if (!set.playsEvenly) return sequenceFrame(set, time - start, span).path;
    const int64_t cycle = truncated<int64_t>(caption.fCycleDuration);
    // A cycle that truncates to 0 means one round over the whole caption. A negative one stays on
    // the first frame.
    return SelectFrameArrayImage(set, time - start, cycle != 0 ? cycle : span).path;
}

std::string stretchPicturePath(const Caption& caption) {
    return findPicture(caption, "0", {".png"});
}

std::vector<std::string> captionPictureFiles(Caption& caption) {
    if (caption.param.bStretch) return {stretchPicturePath(caption)};
    if (!caption.frames) caption.frames = LoadCaptionFrames(caption);
    std::vector<std::string> files;
    // Names the animated file itself, not the temporary files unpacked from it.
    if (caption.frames->animation) files.push_back(caption.frames->animation->path());
    // Paths may repeat, and blank frames add empty ones.
    for (const CaptionFrame& frame : caption.frames->frames) files.push_back(frame.path);
    return files;
}

}  // namespace tervyn
