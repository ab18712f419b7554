#pragma once

#include <map>
#include <string>
#include <vector>

#include "render/context/texture.h"

namespace tervyn {

enum class ImageAlpha { Straight, Premultiplied };

// The image files behind one sampler. Each is decoded when it is first shown and stays uploaded at its own size, as
// far as a memory budget allows. GL thread only.
class ImageSequence {
public:
    void append(std::string path) { paths_.push_back(std::move(path)); }
    bool empty() const { return paths_.empty(); }
    size_t size() const { return paths_.size(); }
    const std::string& path(size_t index) const { return paths_[index]; }
    bool anyUploaded() const { return !textures_.empty(); }

    // The index that lies a fraction of the way through the images; size() from a fraction of 1 on.
    size_t indexAt(double fraction) const;

    // An index beyond the images gives the first. Null when the file cannot be decoded, which the next call tries
    // again. The texture is good until that call.
    const Texture* texture(size_t index, ImageAlpha alpha = ImageAlpha::Premultiplied);

private:
    std::vector<std::string> paths_;
    std::map<size_t, Texture> textures_;
    size_t uploadedBytes_ = 0;
};

}  // namespace tervyn
