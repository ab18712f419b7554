/*
 * Keeps weak references to big images under one mutex, so that listing an image does not prolong
 * its life. A find returns a shared reference that does.
 */
#include "core/big_image.h"

namespace tervyn {

void BigImageIndex::add(const std::shared_ptr<BigImage>& image) {
    const std::scoped_lock lock(mutex_);
    std::erase_if(images_, [](const auto& listed) { return listed.expired(); });
    images_.push_back(image);
}

void BigImageIndex::remove(const BigImage* image) {
    const std::scoped_lock lock(mutex_);
    // An expired entry locks to null and matches no live image, so it stays until the next add.
    std::erase_if(images_, [image](const auto& listed) { return listed.lock().get() == image; });
}

std::shared_ptr<BigImage> BigImageIndex::find(const std::string& captionPath) const {
    const std::scoped_lock lock(mutex_);
    for (const auto& listed : images_) {
        if (auto image = listed.lock(); image && image->captionPath == captionPath) return image;
    }
    return nullptr;
}

}  // namespace tervyn
