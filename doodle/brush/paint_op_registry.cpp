#include "doodle/brush/paint_op_registry.h"

#include "doodle/brush/brush_op.h"

namespace tervyn {

const KisPaintOpRegistry& KisPaintOpRegistry::instance() {
    // Never deleted: a render thread may still be painting while the process exits.
    static const KisPaintOpRegistry* const registry = [] {
        auto* made = new KisPaintOpRegistry;
        made->registerPaintOpFactories();
        return made;
    }();
    return *registry;
}

void KisPaintOpRegistry::add(std::unique_ptr<KisPaintOpFactory> factory) {
    const std::string id = factory->id();
    KoGenericRegistry::add(id, std::move(factory));
}

void KisPaintOpRegistry::registerPaintOpFactories() {
    add(std::make_unique<KisSimplePaintOpFactory<KisBrushOp>>(kBrushOpId, "Pixel paintbrush"));
}

}  // namespace tervyn
