// The images and tables that filters look things up in, uploaded once for each render object. GL thread only.
#pragma once

#include <memory>
#include <string>

#include "effects/color/lut_table.h"
#include "effects/recent_cache.h"
#include "effects/shared_ref.h"
#include "render/gl/gl_object.h"

namespace tervyn {

struct OpenglCtx;

// Null when the texture cannot be had; the next frame tries again.
using SharedTexture = std::shared_ptr<const GlTexture>;

struct LookupTextures : RecentCache<GlTexture> {
    static constexpr size_t kCapacity = 64;

    LookupTextures() : RecentCache(kCapacity) {}
};

// An image of the resource folder. A failure is reported on standard output under the name of the render.
SharedTexture resourceTexture(OpenglCtx& ctx, const std::string& name, const char* render);

// An image file of the host's, uploaded again whenever the file changes.
SharedTexture imageFileTexture(OpenglCtx& ctx, const std::string& path);

// A 3D texture for a cube, a 2D one for a lookup image.
SharedTexture lutTexture(OpenglCtx& ctx, SharedRef<LutTable> table);

}  // namespace tervyn
