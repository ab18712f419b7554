// The pictures of captions as textures, kept per render object from frame to frame. GL thread only.
#pragma once

#include <memory>
#include <string>

#include "captions/caption.h"
#include "render/context/texture.h"

namespace tervyn {

struct OpenglCtx;

struct CaptionImage {
    std::string path;
    PixelSize size;   // of the file; the texture is smaller when the driver cannot hold that
    Texture texture;  // premultiplied
};

// Null for a file that cannot be decoded, which is not tried again until it changes.
std::shared_ptr<const CaptionImage> LoadCaptionImage(OpenglCtx& ctx, const std::string& path);

// The caption's picture for the frame time, or null.
std::shared_ptr<const CaptionImage> GetCaptionBackgroundImage(OpenglCtx& ctx, Caption& caption);

}  // namespace tervyn
