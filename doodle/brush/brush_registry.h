#pragma once

#include "doodle/brush/brush.h"
#include "doodle/brush/generic_registry.h"
#include "doodle/brush/value_map.h"

namespace tervyn {

class KisBrushFactory {
public:
    virtual ~KisBrushFactory() = default;
    virtual std::string factoryId() const = 0;
    // Null when no brush can be made. Without resources, a file brush stays unloaded.
    virtual BrushPtr makeBrush(const KisValueMap& definition, CoreResourceInterface* resources) const = 0;
};

class KisAutoBrushFactory final : public KisBrushFactory {
public:
    std::string factoryId() const override { return "auto_brush"; }
    BrushPtr makeBrush(const KisValueMap& definition, CoreResourceInterface* resources) const override;
};

// Makes the file brush that its id names. One whose file does not load keeps its defaults and paints nothing.
class KisPredefinedBrushFactory final : public KisBrushFactory {
public:
    explicit KisPredefinedBrushFactory(std::string id) : id_(std::move(id)) {}
    std::string factoryId() const override { return id_; }
    BrushPtr makeBrush(const KisValueMap& definition, CoreResourceInterface* resources) const override;

private:
    std::string id_;
};

class KisBrushRegistry : public KoGenericRegistry<KisBrushFactory*> {
public:
    // The registry of the process, with the built-in factories. Any thread.
    static const KisBrushRegistry& instance();

    void registerFactory(std::unique_ptr<KisBrushFactory> factory);
    const KisBrushFactory* factoryFor(const std::string& id) const { return get(id); }
};

// Never null: a definition of no known "type" gives the default generated brush.
BrushPtr createBrushFromDefinition(const KisValueMap& definition, CoreResourceInterface* resources);

}  // namespace tervyn
