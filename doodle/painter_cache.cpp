/*
 * Keeps one painter per drawing in the context's state, ordered by ownership, so that a key still
 * compares correctly once its drawing has ended.
 */
#include "doodle/painter_cache.h"

#include <map>

#include "render/context/opengl_ctx.h"

namespace tervyn {
namespace {

using Painters = std::map<std::weak_ptr<const void>, doodlePaintingOps, std::owner_less<>>;

}  // namespace

doodlePaintingOps& QZGetDoodleMosaicPainter(OpenglCtx& ctx, PixelSize size,
                                            const std::shared_ptr<const void>& drawing) {
    Painters& painters = ctx.state<Painters>();
    auto found = painters.find(drawing);
    if (found != painters.end()) {
        if (found->second.canvasSize() == Size{static_cast<float>(size.width), static_cast<float>(size.height)}) {
            return found->second;
        }
        // A reference handed out earlier for this drawing dangles from here on; those of other
        // drawings stay valid, as map entries do not move.
        painters.erase(found);
    }
    return painters.try_emplace(drawing, ctx, size.width, size.height).first->second;
}

void dropEndedPainters(OpenglCtx& ctx) {
    std::erase_if(ctx.state<Painters>(), [](const auto& entry) { return entry.first.expired(); });
}

}  // namespace tervyn
