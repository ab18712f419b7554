#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "render/gl/texture_2d.h"

namespace tervyn {

// Image files as premultiplied textures, decoded once for each size. GL thread only.
class ImageTextureCache {
public:
    // The file with its longer side at most `side`. Null when it cannot be decoded. A file that has changed is
    // decoded again.
    Texture2D* get(const std::string& path, int side);

private:
    struct ImageTextureEntry {
        FileStamp stamp;                 // of the file that was read
        std::optional<int> naturalSide;  // Known once the file has been decoded.
        std::map<int, AutoPtr<Texture2D>> bySide;
        bool failed = false;
    };

    Texture2D* addImageTexture(ImageTextureEntry& entry, const std::string& path, int side);

    std::map<std::string, ImageTextureEntry> entries_;
};

}  // namespace tervyn
