/*
 * Decodes and uploads images on demand and keeps the textures by index, within a budget of bytes.
 */
#include "effects/package/image_sequence.h"

#include <algorithm>

#include "platform/image_file.h"
#include "tervyn_base/error_code.h"

namespace tervyn {
namespace {

// At four bytes a pixel this holds 32 images of 1920 x 1080.
constexpr size_t kUploadBudgetBytes = size_t{256} << 20;

}  // namespace

size_t ImageSequence::indexAt(double fraction) const {
    // Of 4 images, 0.5 gives 2 and 1 gives 4, which texture() turns into 0. NaN fails the
    // comparison and gives 0.
    return fraction > 0 ? static_cast<size_t>(std::min(fraction, 1.0) * static_cast<double>(size())) : 0;
}

const Texture* ImageSequence::texture(size_t index, ImageAlpha alpha) {
    if (empty()) return nullptr;
    if (index >= size()) index = 0;
    if (const auto known = textures_.find(index); known != textures_.end()) return &known->second;

    std::optional<Image> image = readImageFile(paths_[index]);
    if (!image) return nullptr;
    if (alpha == ImageAlpha::Premultiplied) premultiplyAlpha(*image);
    Texture texture;
    if (apiOpenGLCreateTexture(texture, image->width, image->height, image->pixels.data()) != kOk) return nullptr;

    // Sequences play in order and start over, so the latest images are the ones to give up.
    while (!textures_.empty() && uploadedBytes_ + image->pixels.size() > kUploadBudgetBytes) {
        // The bytes given back must equal those added on upload, or the count drifts. An image
        // larger than the whole budget empties the map and is still kept.
        uploadedBytes_ -= textures_.rbegin()->second.size().byteCount();
        textures_.erase(std::prev(textures_.end()));
    }
    uploadedBytes_ += image->pixels.size();
    return &textures_.emplace(index, std::move(texture)).first->second;
}

}  // namespace tervyn
