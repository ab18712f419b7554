#pragma once

#include <string>

#include "render/node/node_renderer.h"

namespace tervyn {

class WritingPointsCache;
struct RendererResources;

// What labels and the writing animation need of their renderer. GL thread only.
class SDFRenderer : public LabelNodeRenderer {
public:
    // The traced outlines of images.
    virtual WritingPointsCache& writingPointsCache() = 0;
    // A 500 x 500 RGBA scratch target.
    virtual Texture2D& defaultTexture() = 0;
    // An image file as a premultiplied texture, top row first, that the renderer keeps; null when it cannot be read.
    virtual Texture2D* getImageTexture(const std::string& path) = 0;
    // The same, scaled down where its longer side exceeds `side`.
    virtual Texture2D* getImageTexture(const std::string& path, int side) = 0;
    virtual RendererResources& resources() = 0;
};

}  // namespace tervyn
