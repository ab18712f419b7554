#pragma once

#include <map>
#include <memory>

#include "render/base/lru_cache.h"
#include "text/glyph/glyph_sub_run.h"
#include "text/passes/label_texture_atlas.h"

namespace tervyn {

struct PackedTextureAtlasId {
    size_t page = 0;
    MaskFormat format = MaskFormat::SignedDistance;

    auto operator<=>(const PackedTextureAtlasId&) const = default;
};

// Quad storage by style, which labels with equal styles share from draw to draw. Styles hold no part of it, so
// nothing dangles when one changes. Guarded, like the rest of its renderer, by the render object's caption lock.
class StyleCache {
public:
    // Made on first use. Whoever fills it clears it again before the next label is drawn.
    AutoPtr<LabelTextureAtlas> atlasFor(uint32_t styleHash, PackedTextureAtlasId id);
    void clear() { byStyle_.clear(); }

private:
    static constexpr uint32_t kMaxStyles = 256;
    using Atlases = std::map<PackedTextureAtlasId, AutoPtr<LabelTextureAtlas>>;

    fiterfw_base::LruCache<uint32_t, std::shared_ptr<Atlases>> byStyle_{kMaxStyles};
};

}  // namespace tervyn
