#include "doodle/brush/brush_registry.h"

namespace tervyn {

const KisBrushRegistry& KisBrushRegistry::instance() {
    // Never deleted: a render thread may still be painting while the process exits.
    static const KisBrushRegistry* const registry = [] {
        auto* made = new KisBrushRegistry;
        made->registerFactory(std::make_unique<KisAutoBrushFactory>());
        for (const char* id : {"png_brush", "gbr_brush", "gih_brush"}) {
            made->registerFactory(std::make_unique<KisPredefinedBrushFactory>(id));
        }
        return made;
    }();
    return *registry;
}

void KisBrushRegistry::registerFactory(std::unique_ptr<KisBrushFactory> factory) {
    const std::string id = factory->factoryId();
    add(id, std::move(factory));
}

BrushPtr createBrushFromDefinition(const KisValueMap& definition, CoreResourceInterface* resources) {
    const KisBrushFactory* factory = KisBrushRegistry::instance().factoryFor(definition.stringValue("type", ""));
    const BrushPtr brush = factory ? factory->makeBrush(definition, resources) : nullptr;
    if (!brush) return KisAutoBrushFactory().makeBrush({}, resources);
    // Definitions of the first version give half the scale.
    if (definition.stringValue("BrushVersion", "1") == "1") brush->setScale(2 * brush->scale());
    return brush;
}

}  // namespace tervyn
