#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/audio_media.h"
#include "core/filter_list.h"
#include "core/media_effects.h"
#include "core/media_look.h"
#include "core/media_retouch.h"
#include "core/owner_link.h"
#include "platform/files.h"
#include "tervyn/media_properties.h"
#include "tervyn_base/timeline.h"

namespace tervyn {

class Camera;
struct BigImage;
struct Scene;

enum class MediaKind : int32_t { MainPicture = 0, Image = 3, Stream = 4, Camera = 5, Audio = 9, Video = 16 };

enum class DisplayMode : int32_t { Fit = 0, FitOverBlur = 1, Crop = 2, Stretch = 3 };

inline constexpr QZRect kWholeRect{0, 0, 1, 1};

// An element of an engine group with the source that it shows. Null stands for not built.
struct PlacedSource {
    SlideSource* source = nullptr;
    SlideElement* element = nullptr;
};

// What stands for a media in the engine's timeline. Null stands for not built.
struct MediaHandles {
    SlideSource* source = nullptr;
    SlideElement* element = nullptr;
    SlideElement* entrance = nullptr;
    PlacedSource mirror;
    PlacedSource blurBackground;
    PlacedSource colorBackground;
    PlacedSource fadeIn;  // the fades of an image caption
    PlacedSource fadeOut;

    // A media with a mask video, or one that is blended over the picture, has a tree in place of `element`.
    SlideNode* tree = nullptr;
    SlideGroup* treeGroup = nullptr;

    // What the engine was last given.
    TimeSpan span;
    uint32_t backgroundColor = 0;
    std::string videoFilterText;
};

// How a media enters: one of the QZ_ENTER_* kinds, and for how many microseconds.
struct Entrance {
    static constexpr int64_t kDefaultLength = QZ_SECOND;

    int32_t kind = QZ_ENTER_NONE;
    int64_t length = 0;
};

// One source inside a scene. The project's edit lock guards it; engine and render threads never read it.
struct Media {
    OwnerLink<Scene> scene;
    AudioMedia* audio = nullptr;  // its sound in the project's music list, once built

    // The source.
    std::string path;
    MediaKind kind = MediaKind::MainPicture;
    int32_t width = 0;
    int32_t height = 0;
    double aspectRatio = 0;                  // as displayed; 0 when unknown
    std::optional<FileStamp> describedFile;  // the file that size and aspect ratio are of
    ElementKind streamFormat = ElementKind::Bgra;
    int32_t cameraIndex = 0;
    std::string cameraName;
    std::shared_ptr<Camera> camera;
    std::shared_ptr<BigImage> bigImage;
    bool prePreview = false;
    std::string videoFilterText;
    QZUserDrawCallback userDraw = nullptr;
    void* userDrawValue = nullptr;

    // Timing, in microseconds.
    TimeSpan timeline;     // inside the scene; an end of 0 is the scene's end
    TimeSpan captionSpan;  // of an image caption: the span that its scene gets
    TimeSpan cut;          // of the source; an end of 0 is the source's end
    int64_t duration = 0;  // of the source as cut
    double speed = 1;
    bool repeat = false;
    std::vector<SpeedCurvePoint> speedCurve;
    int64_t curveDuration = 0;

    // Placement.
    QZRect showRect = kWholeRect;  // fractions of the frame
    QZRect clipRect{};             // fractions of the upright picture; zeros are all of it
    DisplayMode displayMode = DisplayMode::Fit;
    int32_t rotation = 0;
    int32_t animationAngle = 0;
    int32_t flip = 0;
    double opacity = 1;
    bool hidden = false;
    int32_t bottomMostRank = 0;    // above 0 once sent to the bottom of its scene; the highest lies lowest
    uint32_t backgroundColor = 0;  // 0xRRGGBB00
    float backgroundBlur = 0;
    Fades viewFades;
    Entrance entrance;
    std::string maskImage;
    std::string maskVideo;
    bool placementChanged = false;
    bool entranceChanged = false;

    bool muted = false;
    SoundSettings sound;

    // The look, from which the filter lists are built.
    Adjustments adjustments;
    HostBlock<QZHsl> hsl;
    ToneCurves curves;
    QZHighLightShadow highLightShadow{};
    QZBlur blur{};
    Beauty beauty;
    ChromaKey chromaKey;
    AiMatting matting;
    float hdr = 0;
    std::optional<QZQuadRangle> quadrangle;
    Regions regions;
    Animations animations;
    SpecialEffect specialEffect;
    MediaEffects effects;
    Retouch retouch;

    FilterList filters;
    FilterList secondFilters;  // of the blurred background
    // What the list in the engine's hands refers to. An export goes on with that list, whatever is changed meanwhile.
    std::vector<std::shared_ptr<const void>> appliedObjects;
    MediaHandles built;

    bool isBuilt() const { return built.source != nullptr; }
    bool isQuarterTurned() const { return rotation == 90 || rotation == 270; }
    // How much wider than high a pixel of the upright picture is shown. A display aspect ratio this close to the
    // picture's own is not applied to a part of the picture.
    double pixelShape(bool clipped) const {
        constexpr double kAspectTolerance = 0.1;
        const double stored = static_cast<double>(width) / height;
        if (!(aspectRatio > 0) || (clipped && std::abs(aspectRatio - stored) <= kAspectTolerance)) return 1;
        return isQuarterTurned() ? stored / aspectRatio : aspectRatio / stored;
    }
    bool isStill() const { return kind <= MediaKind::Camera; }

    // Tells the next QZBuildGroupElement to place the media again.
    void markPlacementChanged() {
        placementChanged = true;
        entranceChanged |= entrance.kind != QZ_ENTER_NONE;
    }
};

}  // namespace tervyn
