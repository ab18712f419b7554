#pragma once

#include "render/base/lru_cache.h"
#include "render/base/path.h"
#include "render/node/node_renderer.h"

namespace tervyn {

// The distance fields of the 100 paths that were filled last. GL thread only.
class PathTextureCache {
public:
    // Equal paths share a texture. Empty for a path without an area.
    AutoPtr<PathTexture> getTexture(const Path& path);
    void clear() { textures_.clear(); }

private:
    static constexpr uint32_t kCapacity = 100;

    fiterfw_base::LruCache<uint32_t, AutoPtr<PathTexture>> textures_{kCapacity};
};

}  // namespace tervyn
