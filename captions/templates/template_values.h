// What the readers of templates share.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "captions/caption.h"
#include "core/json.h"
#include "platform/files.h"
#include "platform/text.h"

namespace tervyn {

inline constexpr int64_t kDefaultTemplateDuration = 3'000'000;
inline constexpr const char* kConfigFileName = "config.json";

// The absolute folder of a file, ending in a slash.
std::string folderOf(const std::string& path);
// The folder above an absolute one, also when that is written with "." or "..". The root is its own.
std::string parentOf(const std::string& folder);
// Starting with `folder`, the first that holds a "config.json", going up three times at most; else the last one tried.
std::string nearestConfigFile(std::string folder);
// The "config.json" of a sub-folder that a template names; nothing when that leads out of the template's folder.
std::optional<std::string> configInside(const std::string& folder, const std::string& subFolder);

// Seconds as microseconds.
int64_t readTime(Json seconds);
// Channels of 0 to 255. Those that the array does not have stay as in `fallback`.
QZColor readColor(Json array, QZColor fallback = {});
// The same, but three channels are opaque.
QZColor readOpaqueColor(Json array, QZColor fallback = {});
// Takes the "frameArray" and the "timeArray" of an object.
void readFrameTexts(Caption& caption, Json object);

// In the middle of the frame, opaque and unscaled.
std::shared_ptr<Caption> newTemplateCaption(const std::string& path, int32_t type);
// Centred, opaque and white.
CaptionItem& addTemplateItem(Caption& caption);
// Whether the first item's size follows from its font, its box or stretching.
bool canBeLaidOut(const Caption& caption);

}  // namespace tervyn
