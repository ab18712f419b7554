// Sticker templates: a sequence of pictures, alone or as an entry of a pack that places and animates it.

#include <filesystem>

#include "captions/pictures/frame_set.h"
#include "captions/templates/template_values.h"
#include "captions/templates/templates.h"

namespace tervyn {
namespace {

constexpr int32_t kStickerPipType = 4;
constexpr int32_t kFrameArrayType = 1;
constexpr int32_t kOutAnimationType = 1;

// An empty "stickers" array has no first entry and does not count as a list, which leaves the
// decision to "pipList".
bool listsStickers(Json root) {
    return root["stickers"].at(0) || root["pipList"];
}

// Used for a lone sequence and for the pictures of a pack's entry. `path` is the config file that
// lies beside the pictures, since its folder becomes the resource path. False means that the
// folder or the name does not fit its field.
bool readSequence(Caption& caption, Json root, const std::string& path) {
    caption.param.fCycleDuration = static_cast<float>(readTime(root["duration"]));
    readFrameTexts(caption, root);
    return setFieldText(caption.param.szResourcePath, folderOf(path)) &&
           setFieldText(caption.param.szImageName, root["name"].stringOr());
}

std::shared_ptr<Caption> ParseFrameArrayTemplate(Json root, const std::string& path) {
    auto caption = newTemplateCaption(path, QZ_CAPTION_STICKER);
    CaptionParam& param = caption->param;
    param.fDesignWidth = static_cast<float>(root["width"].intOr(0));
    param.fDesignHeight = static_cast<float>(root["height"].intOr(0));
    // A centre of 0 is taken as not given, so the caption stays at the 0.5 that newTemplateCaption
    // sets.
    if (const float x = root["centerX"].floatOr(0); x != 0) param.fCenterX = x;
    if (const float y = root["centerY"].floatOr(0); y != 0) param.fCenterY = y;
    // The order counts: readSequence fills in the folder and the name before namesPicture is asked
    // about the caption. A missing "type" passes as a frame array.
    const bool complete = root["type"].intOr(kFrameArrayType) == kFrameArrayType &&
                          isPositive({param.fDesignWidth, param.fDesignHeight}) && readSequence(*caption, root, path) &&
                          caption->namesPicture();
    if (!complete) return nullptr;
    // Unpacking a long GIF would otherwise hold up the first frame that shows it.
    caption->frames = LoadCaptionFrames(*caption);
    return caption;
}

// Opacity, scale and centre keep the values of newTemplateCaption where the entry has none, while
// angle, size, blending and mirroring fall back to 0.
void readPlacement(CaptionParam& param, Json entry) {
    param.nStartTime = readTime(entry["timelineFrom"]);
    param.nEndTime = readTime(entry["timelineTo"]);
    param.fOpacity = entry["opacity"].floatOr(param.fOpacity);
    param.fScale = entry["scale"].floatOr(param.fScale);
    param.fAngle = entry["angle"].floatOr(0);
    param.fDesignWidth = entry["sizeF"]["width"].floatOr(0);
    param.fDesignHeight = entry["sizeF"]["height"].floatOr(0);
    param.fCenterX = entry["centerF"]["x"].floatOr(param.fCenterX);
    param.fCenterY = entry["centerF"]["y"].floatOr(param.fCenterY);
    param.nBlendType = entry["blendType"].intOr(0);
    param.bHorizontalMirror = entry["isHorizontalMirror"].intOr(0);
    param.bVerticalMirror = entry["isVerticalMirror"].intOr(0);
}

CaptionKeyFrame readKeyFrame(Json json) {
    const Json rect = json["showRectF"];
    const float left = rect["x"].floatOr(0);
    const float top = rect["y"].floatOr(0);
    // The file gives a corner and a size, the key frame holds four edges: x 0.25 with a width of
    // 0.5 becomes left 0.25 and right 0.75.
    return {.nTime = readTime(json["atTime"]),
            .fRotation = json["rotate"].floatOr(0),
            .rect = {left, top, left + rect["width"].floatOr(0), top + rect["height"].floatOr(0)},
            .fTransparency = json["alpha"].floatOr(0),
            .fScale = json["scale"].floatOr(0)};
}

// Fills one of the sticker's two slots used here. Type 1 goes to the out slot and any other type
// to the in slot, so a later animation for the same slot replaces the earlier one. False makes
// readEntry drop the whole entry, unlike in text templates, where an animation that is not found
// is skipped.
bool readCustomAnimation(Caption& caption, Json json, const std::string& folder) {
    const std::optional<std::string> path = configInside(folder, json["folderPath"].stringOr());
    if (!path || !fileExists(*path)) return false;
    const bool isOut = json["type"].intOr(0) == kOutAnimationType;
    AnimationSlot& slot = caption.stickerSlots[isOut ? QZ_ANIMATION_SLOT_OUT : QZ_ANIMATION_SLOT_IN];
    // An out animation gets no cycle, even when the file names one.
    slot = {.package = AnimationPackage::read(*path),
            .duration = readTime(json["duration"]),
            .cycleSeconds = isOut ? 0 : json["cycleDuration"].floatOr(0)};
    return !slot.package.malformed;
}

bool readPictures(Caption& caption, const std::string& subFolder, const std::string& folder) {
    const std::optional<std::string> path = configInside(folder, subFolder);
    if (!path) return false;
    const JsonDocument document = JsonDocument::load(*path);
    // The sub-folder's own config path is passed on, so the resource path becomes the folder of
    // the pictures and not that of the pack.
    return document && readSequence(caption, document.root(), *path);
}

// Builds the caption from placement, key frames, animations and pictures, in that order. Its
// source path is the file that holds the list. One animation or picture folder that cannot be read
// makes the result null.
std::shared_ptr<Caption> readEntry(Json entry, const std::string& path) {
    auto caption = newTemplateCaption(path, QZ_CAPTION_STICKER);
    const std::string folder = folderOf(path);
    readPlacement(caption->param, entry);
    for (const Json keyFrame : entry["animates"].children()) caption->keyFrames.push_back(readKeyFrame(keyFrame));
    for (const Json animation : entry["customAnimations"].children()) {
        if (!readCustomAnimation(*caption, animation, folder)) return nullptr;
    }
    const std::optional<std::string> pictures = entry["imageFolderPath"].string();
    // An entry without "imageFolderPath" is accepted and simply has no picture sequence, but one
    // that names a folder must be able to read it.
    return !pictures || readPictures(*caption, *pictures, folder) ? caption : nullptr;
}

// The first entry whose pictures lie in a folder that has `folderFilter` in its path.
std::shared_ptr<Caption> ParseStickerTemplate(Json root, const std::string& path, std::string_view folderFilter) {
    // "pipList" is looked at only when "stickers" has no first entry; the two lists are not
    // merged.
    const bool isPipList = !root["stickers"].at(0);
    for (const Json entry : root[isPipList ? "pipList" : "stickers"].children()) {
        if (isPipList && entry["pipType"].intOr(0) != kStickerPipType) continue;
        const std::string pictures = entry["imageFolderPath"].stringOr();
        // An empty filter is found in every path, so the first eligible entry is taken. An entry
        // that names no folder matches any filter. The search ends with this entry even when
        // readEntry then gives null.
        if (pictures.empty() || pictures.find(folderFilter) != std::string::npos) return readEntry(entry, path);
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<Caption> ParseStickerFile(Json root, const std::string& path) {
    // A file with its own list is final: if its entry cannot be read, neither a pack nor the plain
    // sequence is tried.
    if (listsStickers(root)) return ParseStickerTemplate(root, path, {});

    const std::string folder = folderOf(path);
    // The search starts two folders above the element. For "/pack/images/a/" it begins at
    // "/pack/", so a config file in "/pack/images/" is not considered.
    const std::string packPath = nearestConfigFile(parentOf(parentOf(folder)));
    const JsonDocument pack = JsonDocument::load(packPath);
    const std::string folderName = GetParentDirNameUtf8(std::filesystem::path(folder).lexically_normal().string());
    // The pack goes first because its entry also carries placement, key frames and animations.
    // When no entry matches, or the matching one cannot be read, the file itself is read as a
    // sequence.
    if (auto caption = ParseStickerTemplate(pack.root(), packPath, folderName)) return caption;
    return ParseFrameArrayTemplate(root, path);
}

}  // namespace tervyn
