// Workloads that end in a file: tervyn-NAME.mp4, or .jpg for the retouching ones.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

#include "bench/workload.h"

namespace bench {
namespace {

constexpr double kLength = 10;
constexpr float kCaptionCentreY = 931 / 1080.0f;
constexpr int kPhotoWidth = 4000;
constexpr int kPhotoHeight = 3000;
// The slideshow's: each photo shows for so long, the next fading in over its last second.
constexpr int kSlides = 8;
constexpr double kSlideLength = 3;
constexpr double kFadeLength = 1;
constexpr float kZoom = 1.2f;
// The faded clip's, in and out.
constexpr double kClipFade = 1;
constexpr int kHighFps = 60;
// When the timed caption shows.
constexpr double kCaptionStart = 2;
constexpr double kCaptionEnd = 8;
constexpr int kCaptionFontSize = 72;
constexpr float kCaptionStroke = 0.28f;

void exportMovie(QZProject* project, const std::string& name) {
    check(QZSetAudioBitrate(project, 128));
    check(QZSetOutPath(project, ("tervyn-" + name + ".mp4").c_str()));
    check(QZEditMedia(project));
    for (int32_t progress = 0; progress < 100; progress = QZEditProgress(project)) {
        check(progress >= 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace

QZCaptionItem* addOutlinedCaption(QZProject* project, const OutlinedCaption& outlined) {
    const CaptionParam caption{.nStartTime = seconds(outlined.start),
                               .nEndTime = seconds(outlined.end),
                               .bStretch = 1,
                               .fCenterX = 0.5f,
                               .fCenterY = outlined.centreY,
                               .fScale = 1,
                               .fOpacity = 1};
    CaptionItemParam item{.szText = "",
                          .fCenterX = 0.5f,
                          .fCenterY = 0.5f,
                          .fWidth = 1,
                          .fHeight = 1,
                          .fTextRight = 1,
                          .fTextBottom = 1,
                          .szFontName = "DejaVu Sans",
                          .nFontSize = outlined.fontSize,
                          .fAlpha = 1,
                          .nAlignment = QZ_ALIGN_CENTER,
                          .clrText = {1, 1, 1, 1}};
    outlined.text.copy(item.szText, sizeof item.szText - 1);
    const CaptionItemStroke outline{.fWidth = outlined.strokeWidth, .color = {0, 0, 0, 1}};
    QZCaption* handle = check(QZCreateCaption(&caption));
    QZCaptionItem* line = check(QZCreateCaptionItem(handle, &item));
    check(QZSetCaptionItemStroke(line, &outline));
    check(QZAddCaption(project, handle));
    return line;
}

namespace {

void addOutlinedCaption(QZProject* project, double start, double end, float centreY) {
    bench::addOutlinedCaption(project, OutlinedCaption{.text = "The quick brown fox",
                                                       .start = start,
                                                       .end = end,
                                                       .centreY = centreY,
                                                       .fontSize = kCaptionFontSize,
                                                       .strokeWidth = kCaptionStroke});
}

QZMedia* plain(QZProject* project) {
    return addClip(project, "a.mp4", 0, kLength).media;
}

constexpr char kCommonChain[] = "eq=contrast=1.2:saturation=1.3";
constexpr int kSetterRounds = 21;

void filtered(QZProject* project) {
    check(QZSetMediaFFmpegFilter(plain(project), kCommonChain));
}

// The middle of the times, in seconds.
double median(std::vector<double> times) {
    std::ranges::nth_element(times, times.begin() + std::ssize(times) / 2);
    return times[times.size() / 2];
}

double timedSetter(QZMedia* media) {
    const auto started = std::chrono::steady_clock::now();
    check(QZSetMediaFFmpegFilter(media, kCommonChain));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

// A host's first chain, set a while after it made its project: the worker that the project started ahead has loaded
// its libraries by then.
constexpr auto kHostsPause = std::chrono::milliseconds(500);

void filterSetter(QZProject*, const std::string&) {
    std::vector<double> times;
    for (int round = 0; round < kSetterRounds; ++round) {
        QZProject* project = check(QZVirtualVideoCreate());
        resize(project, 1920, 1080);
        QZMedia* media = plain(project);
        std::this_thread::sleep_for(kHostsPause);
        times.push_back(timedSetter(media));
        QZVirtualVideoDestory(project);
    }
    std::printf("setter %f\n", median(times));
}

// Each call tries the chain in a worker of its own, which the call before has only just started.
void filterSetterAgain(QZProject* project, const std::string&) {
    QZMedia* media = plain(project);
    std::vector<double> times;
    for (int round = 0; round < kSetterRounds; ++round) times.push_back(timedSetter(media));
    std::printf("setter %f\n", median(times));
}

// A clip of 60 frames a second, exported at its rate.
void sixty(QZProject* project) {
    check(QZSetFPS(project, kHighFps));
    addClip(project, "sixty.mp4", 0, kLength);
}

// A clip of 10 bits a sample, exported in 8.
void deep(QZProject* project) {
    addClip(project, "deep.mp4", 0, kLength);
}

// The clip with one outlined caption for a part of its time.
void timedCaption(QZProject* project) {
    plain(project);
    addOutlinedCaption(project, kCaptionStart, kCaptionEnd, kCaptionCentreY);
}

// A 3840 x 2160 clip in the 1920 x 1080 frame.
void downscaled(QZProject* project) {
    addClip(project, "uhd.mp4", 0, kLength);
}

// The centre of the 3840 x 2160 clip, at its own size, filling the 1920 x 1080 frame.
void cropped(QZProject* project) {
    QZRect centre{0.25f, 0.25f, 0.75f, 0.75f};
    check(QZSetMediaClip(addClip(project, "uhd.mp4", 0, kLength).media, &centre));
}

// A phone's 1080 x 1920 clip fitted into the 1920 x 1080 frame, with black on either side; `path` may store it
// turned, with a tag that turns it upright.
void portrait(QZProject* project, const char* path) {
    addClip(project, path, 0, kLength);
}

void faded(QZProject* project) {
    check(QZSetMediaViewFadeTime(plain(project), seconds(kClipFade), seconds(kClipFade)));
}

// Phone photos that fill the frame, each zoomed in towards its centre while it shows, and cross-fading into the next.
void slideshow(QZProject* project) {
    QZScene* previous = nullptr;
    const float grown = (kZoom - 1) / 2;
    const QZKeyFrame start{.showRect = {0, 0, 1, 1}, .alpha = 1};
    const QZKeyFrame end{.time = seconds(kSlideLength), .showRect = {-grown, -grown, 1 + grown, 1 + grown}, .alpha = 1};
    for (int i = 0; i < kSlides; ++i) {
        const double from = i * (kSlideLength - kFadeLength);
        const std::string path = "photo-" + std::to_string(i + 1) + ".jpg";
        const Clip slide = addClip(project, path.c_str(), from, from + kSlideLength);
        check(QZSetMediaDisplayMode(slide.media, QZ_DISPLAY_CROP));
        check(QZMediaAddKeyFrameAnimation(slide.media, &start));
        check(QZMediaAddKeyFrameAnimation(slide.media, &end));
        if (previous) {
            check(QZSetSceneTransitionMode(project, previous, QZ_TRANSITION_OVERLAP));
            check(QZSetSceneTransition(project, previous, "overlap/config.json", seconds(kFadeLength)));
        }
        previous = slide.scene;
    }
}

// The adjustments are those that come nearest to the peers' formulas. The transition fades the sound too.
void edit(QZProject* project) {
    const Clip first = addClip(project, "a.mp4", 0, 5.5);
    const Clip second = addClip(project, "b.mp4", 4.5, kLength);
    for (QZMedia* media : {first.media, second.media}) {
        check(QZSetMediaBright(media, 8));
        check(QZSetMediaContrast(media, 10));
        check(QZSetMediaSaturation(media, 10));
        check(QZSetMediaLUT(media, "warm.cube", 1));
    }
    check(QZSetSceneTransitionMode(project, first.scene, QZ_TRANSITION_OVERLAP));
    check(QZSetSceneTransition(project, first.scene, "overlap/config.json", seconds(1)));

    QZScene* inset = check(QZCreatePIPScene(0, seconds(kLength)));
    QZMedia* media = check(QZSceneAddMedia(inset, "b.mp4"));
    QZRect place{1240 / 1920.0f, 40 / 1080.0f, 1880 / 1920.0f, 400 / 1080.0f};
    check(QZSetMediaShowRect(media, &place));
    check(QZSetMediaMute(media));
    check(QZAddScene(project, inset));
    addOutlinedCaption(project, 0, kLength, kCaptionCentreY);
}

// The export covers the first ten seconds, in which two of the captions show.
void withCaptions(QZProject* project, int count) {
    plain(project);
    for (int i = 0; i < count; ++i) {
        const double start = i < 2 ? 0 : kLength * i;
        addOutlinedCaption(project, start, start + kLength, i % 2 ? 0.1f : kCaptionCentreY);
    }
    check(QZEditSetLimitTime(project, 0, seconds(kLength)));
}

// A letter at (`centreX`, 0.5), for the first `length` seconds.
void addLetter(QZProject* project, double length, float centreX) {
    const CaptionParam caption{.nStartTime = 0,
                               .nEndTime = seconds(length),
                               .bStretch = 1,
                               .fCenterX = centreX,
                               .fCenterY = 0.5f,
                               .fScale = 1,
                               .fOpacity = 1};
    CaptionItemParam item{.szText = "A",
                          .szFontName = "DejaVu Sans",
                          .nFontSize = 24,
                          .fAlpha = 1,
                          .nAlignment = QZ_ALIGN_CENTER,
                          .clrText = {1, 1, 1, 1}};
    QZCaption* handle = check(QZCreateCaption(&caption));
    check(QZCreateCaptionItem(handle, &item));
    check(QZAddCaption(project, handle));
}

void inARow(QZProject* project, int clips, double length) {
    constexpr int kSourceLength = 100;
    resize(project, 640, 360);
    check(QZSetVideoBitrate(project, 1'000'000));
    for (int i = 0; i < clips; ++i) {
        addClip(project, "small.mp4", i * length, (i + 1) * length, std::fmod(i * length, kSourceLength));
    }
}

// The 1080p clip, whose key frames are 2 s apart, as consecutive scenes, each going on where the one before stops.
void takes(QZProject* project, int count) {
    const double length = kLength / count;
    for (int i = 0; i < count; ++i) addClip(project, "a.mp4", i * length, (i + 1) * length, i * length);
}

// Four seconds of a small clip, beside captions that show for all of them, each further to the right of the frame.
void offFrameCaptions(QZProject* project, int count) {
    constexpr double kShortLength = 4;
    constexpr float kFirstCentreX = 3;
    constexpr float kStep = 0.01f;
    inARow(project, 1, kShortLength);
    for (int i = 0; i < count; ++i) addLetter(project, kShortLength, kFirstCentreX + kStep * static_cast<float>(i));
}

void withEffect(QZProject* project, const char* package) {
    check(QZSetMediaSpecialEffect(plain(project), package, 0, seconds(kLength)));
}

// The library reads these blocks for as long as the doodle shows.
class Scribbles {
public:
    explicit Scribbles(int strokes) : operations_(strokes), points_(strokes * kPoints) {
        for (int i = 0; i < strokes; ++i) {
            DoodlePoint* point = &points_[i * kPoints];
            operations_[i] = {.fOpacity = 1,
                              .fSize = 0.05f,
                              .fRed = 1,
                              .fColorAlpha = 1,
                              .nShapeType = DOODLE_SHAPE_FREEHAND,
                              .nType = DOODLE_OP_STROKE,
                              .pPoints = point,
                              .pNext = i + 1 < strokes ? &operations_[i + 1] : nullptr};
            for (int k = 0; k < kPoints; ++k, ++point) {
                const bool last = k + 1 == kPoints;
                *point = {0.05f + 0.9f * k / kPoints, 0.5f + 0.45f * std::sin(i + 0.2f * k),
                          k == 0 ? DOODLE_POINT_DOWN
                          : last ? DOODLE_POINT_UP
                                 : DOODLE_POINT_MOVE,
                          last ? nullptr : point + 1};
            }
        }
        block.pBatchOps = operations_.data();
    }

    DoodleParam block{.fRight = 1, .fBottom = 1, .fScale = 1, .fAlpha = 1};

private:
    static constexpr int kPoints = 40;
    std::vector<DoodleOperation> operations_;
    std::vector<DoodlePoint> points_;
};

// Only the frames after the first, which paints the strokes, are timed. They are not encoded: the encoder would have
// more to do with more strokes.
void doodleFrames(QZProject* project, int strokes) {
    constexpr int kFrames = 100;
    plain(project);
    Scribbles scribbles(strokes);
    check(QZAddDoodle(project, &scribbles.block));
    std::vector<uint8_t> pixels(1920 * 1080 * 4);
    check(QZGetSnapShotLite(project, 0, 1920, 1080, pixels.data()));
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 1; frame <= kFrames; ++frame)
        check(QZGetSnapShotLite(project, frame * QZ_SECOND / kFps, 1920, 1080, pixels.data()));
    std::printf("frame %f\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kFrames);
    check(QZClearDoodle(project, &scribbles.block));
}

double timeSnapshot(QZProject* project, double time, std::vector<uint8_t>& pixels) {
    const auto start = std::chrono::steady_clock::now();
    check(QZGetSnapShot(project, seconds(time), 640, 360, pixels.data()));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A frame near the end of a long animated sticker against one near its start, each the first that a new sticker
// shows.
void gifSticker(QZProject* project, const std::string&) {
    constexpr double kGifLength = 20;
    resize(project, 640, 360);
    addClip(project, "small.mp4", 0, kGifLength);
    std::vector<uint8_t> pixels(640 * 360 * 4);
    for (const auto& [name, time] : {std::pair{"late", kGifLength - 0.5}, {"early", 0.5}}) {
        QZCaption* sticker = check(QZCreateCaptionFromConfigure("long.gif", QZ_TEMPLATE_STICKER));
        check(QZUpdateCaptionTimeline(sticker, 0, seconds(kGifLength)));
        check(QZAddCaption(project, sticker));
        std::printf("%s %f\n", name, timeSnapshot(project, time, pixels));
        check(QZDeleteCaption(sticker));
    }
}

template <typename Build, typename... Arguments>
auto movie(Build build, Arguments... arguments) {
    return [=](QZProject* project, const std::string& name) {
        check(QZSetVideoBitrate(project, 8'000'000));
        build(project, arguments...);
        exportMovie(project, name);
    };
}

template <typename Retouch, typename Argument>
auto photo(Retouch retouch, Argument argument) {
    return [=](QZProject* project, const std::string& name) {
        resize(project, kPhotoWidth, kPhotoHeight);
        check(retouch(addClip(project, "photo.jpg", 0, 1).media, argument));
        check(QZGetSnapShot2(project, 0, kPhotoWidth, kPhotoHeight, ("tervyn-" + name + ".jpg").c_str()));
    };
}

}  // namespace

Workloads exportWorkloads() {
    return {
        {"plain", movie(plain)},
        {"edit", movie(edit)},
        {"downscaled", movie(downscaled)},
        {"cropped", movie(cropped)},
        {"portrait", movie(portrait, "portrait.mp4")},
        {"tagged", movie(portrait, "tagged.mp4")},
        {"faded", movie(faded)},
        {"sixty", movie(sixty)},
        {"deep", movie(deep)},
        {"caption", movie(timedCaption)},
        {"filtered", movie(filtered)},
        {"filter-setter", filterSetter},
        {"filter-setter-again", filterSetterAgain},
        {"slideshow", movie(slideshow)},
        {"captions-1", movie(withCaptions, 1)},
        {"captions-1000", movie(withCaptions, 1000)},
        {"off-frame-0", movie(offFrameCaptions, 0)},
        {"off-frame-998", movie(offFrameCaptions, 998)},
        {"clips-500", movie(inARow, 500, 1.0)},
        {"clips-5", movie(inARow, 5, 100.0)},
        {"short", movie(inARow, 1, 50.0)},
        {"takes-1", movie(takes, 1)},
        {"takes-300", movie(takes, 300)},
        {"shader", movie(withEffect, "shader/config.json")},
        {"scripted", movie(withEffect, "scripted/config.json")},
        {"doodle-1", [](QZProject* project, const std::string&) { doodleFrames(project, 1); }},
        {"doodle-200", [](QZProject* project, const std::string&) { doodleFrames(project, 200); }},
        {"gif-sticker", gifSticker},
        {"dehaze", photo(QZSetMediaDehaze, 1.0f)},
        {"erase", photo(QZSetMediaErasure, "hole.png")},
    };
}

}  // namespace bench
