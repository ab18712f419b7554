#pragma once

#include <memory>

#include "text/atlas/atlas_manager.h"
#include "text/passes/style_cache.h"
#include "text/renderer/path_texture_cache.h"
#include "text/writing/writing_points.h"

namespace tervyn {

// What all labels of one renderer share. GL thread only.
struct RendererResources {
    explicit RendererResources(int maxTextureSize) : atlasManager(maxTextureSize) {}

    // Drops the atlases and everything that refers to them, and the path textures.
    void releaseGLResources() {
        atlasManager.clear();
        styleCache.clear();
        pathTextures.clear();
    }

    skgpu::TokenTracker tokenTracker;
    skgpu::AtlasManager atlasManager;
    StyleCache styleCache;
    // Of glyphs. Labels hold on to it, since scripts ask for pen positions between draws.
    std::shared_ptr<WritingPointsCache> writingPoints = std::make_shared<WritingPointsCache>();
    PathTextureCache pathTextures;
};

}  // namespace tervyn
