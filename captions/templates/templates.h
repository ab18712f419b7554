// Makes captions from template files; see docs/captions.md for the formats. Every reader answers a file that is
// missing, malformed or incomplete with null, as it does a name or path that is too long for its field.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "captions/caption.h"
#include "core/json.h"

namespace tervyn {

// `kind` is a QZ_TEMPLATE_*.
std::shared_ptr<Caption> CreateCaptionFromTemplate(const std::string& path, int32_t kind);

// Null for a file that does not decode as a picture, which would never show. Its frames are not read until they are
// drawn.
std::shared_ptr<Caption> CreateStickerFromImage(const std::string& path);

// The readers of the three kinds. `root` is the content of the file `path`.
std::shared_ptr<Caption> ParseCaptionTemplate(Json root, const std::string& path);
std::shared_ptr<Caption> ParseTextTemplate(Json root, const std::string& path);
// A file without a list of stickers may be one element of a pack further up, whose entry then places it.
std::shared_ptr<Caption> ParseStickerFile(Json root, const std::string& path);

// What adding a caption to a project reads from the "config.json" near its pictures. 1 or an error code.
int32_t readTemplateSurroundings(Caption& caption);

}  // namespace tervyn
