#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/image_file.h"

namespace tervyn {

// The larger picture that stands in for an image caption's in a full-screen preview. Its media owns it.
struct BigImage {
    std::string captionPath;
    std::string path;

    std::mutex mutex;
    Image image;  // under `mutex`; empty until first asked for, and then never changed
};

// Lets engine threads find the big images of a project without reading its scenes.
class BigImageIndex {
public:
    // The image is listed for as long as it lives.
    void add(const std::shared_ptr<BigImage>& image);
    void remove(const BigImage* image);
    std::shared_ptr<BigImage> find(const std::string& captionPath) const;

private:
    mutable std::mutex mutex_;
    std::vector<std::weak_ptr<BigImage>> images_;
};

}  // namespace tervyn
