/*
 * Turns the raw paths and JSON values of templates into the engine's units, and prepares captions
 * and items with visible defaults. Readers first get a caption from newTemplateCaption, then
 * overwrite what their file specifies, and may end with canBeLaidOut. Folder strings end in a
 * slash throughout, which lets file names be appended directly. No state is kept between calls.
 */
#include "captions/templates/template_values.h"

#include <filesystem>

#include "core/numeric.h"
#include "platform/units.h"

namespace tervyn {

std::string folderOf(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // Appending an empty name yields the closing slash. If no absolute path can be made, the path
    // is used as it was given.
    return (error ? std::filesystem::path(path) : absolute).parent_path() / "";
}

std::string parentOf(const std::string& folder) {
    return (std::filesystem::path(folder) / "..").lexically_normal();
}

std::string nearestConfigFile(std::string folder) {
    constexpr int kMostSteps = 3;
    // From "/a/b/c/d/" it tests d, c and b, then returns "/a/config.json" untested, so the caller
    // must still cope with a missing file.
    for (int step = 0; step < kMostSteps && !fileExists(folder + kConfigFileName); ++step) folder = parentOf(folder);
    return folder + kConfigFileName;
}

std::optional<std::string> configInside(const std::string& folder, const std::string& subFolder) {
    return pathInside(folder, "./" + subFolder + "/" + kConfigFileName);
}

int64_t readTime(Json seconds) {
    // Rounding comes before the cut to an integer, so a product just under a whole microsecond
    // does not lose one. 1.5 becomes 1,500,000.
    return boundedTime(truncated<int64_t>(std::round(seconds.doubleOr(0) * kMicrosecondsPerSecond)));
}

QZColor readColor(Json array, QZColor fallback) {
    const auto channel = [&](size_t index, float missing) {
        // Each channel falls back on its own, also when its element is not a number; 51 becomes
        // 0.2.
        return array.at(index).isNumber() ? array.at(index).floatOr(0) / 255 : missing;
    };
    return {channel(0, fallback.red), channel(1, fallback.green), channel(2, fallback.blue),
            channel(3, fallback.alpha)};
}

QZColor readOpaqueColor(Json array, QZColor fallback) {
    // Only exactly three elements change the fallback. A missing colour keeps the fallback's
    // alpha, so it does not turn opaque.
    if (array.children().size() == 3) fallback.alpha = 1;
    return readColor(array, fallback);
}

void readFrameTexts(Caption& caption, Json object) {
    if (const Json frames = object["frameArray"]) caption.frameArray = frames.text();
    if (const Json times = object["timeArray"]) caption.timeArray = times.text();
}

std::shared_ptr<Caption> newTemplateCaption(const std::string& path, int32_t type) {
    auto caption = std::make_shared<Caption>();
    caption->sourcePath = path;
    CaptionParam& param = caption->param;
    param.nType = type;
    param.fCenterX = param.fCenterY = 0.5f;
    param.fOpacity = param.fScale = 1;
    return caption;
}

CaptionItem& addTemplateItem(Caption& caption) {
    CaptionItem& item = caption.addItem();
    item.param.nAlignment = QZ_ALIGN_CENTER;
    item.param.fAlpha = 1;
    item.param.clrText = {1, 1, 1, 1};
    return item;
}

bool canBeLaidOut(const Caption& caption) {
    // Needs at least one item, since front() of an empty list is undefined.
    const CaptionItemParam& item = caption.items.front().param;
    if (caption.param.bStretch || item.nFontSize != 0) return true;
    const bool hasDesignSize = caption.param.fDesignWidth != 0 || caption.param.fDesignHeight != 0;
    // The centre must be at least 1 across, so a box given in fractions, such as a centre of 0.5,
    // is refused.
    return hasDesignSize && item.fWidth >= 1 && item.fHeight >= 1 && item.fCenterX >= 1;
}

}  // namespace tervyn
