/*
 * Finds the style's map of atlases, then the page's atlas within it, and makes either one when it
 * is missing.
 */
#include "text/passes/style_cache.h"

namespace tervyn {

AutoPtr<LabelTextureAtlas> StyleCache::atlasFor(uint32_t styleHash, PackedTextureAtlasId id) {
    if (!byStyle_.get(styleHash)) {
        byStyle_.put(styleHash, std::make_shared<Atlases>());
    }
    AutoPtr<LabelTextureAtlas>& atlas = (*byStyle_.get(styleHash))[id];
    if (!atlas) {
        atlas = makeRef<LabelTextureAtlas>();
    }
    return atlas;
}

}  // namespace tervyn
