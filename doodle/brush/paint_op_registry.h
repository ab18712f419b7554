/*
 * Maps a paint op id to a factory that builds the op from brush settings. The painter looks up the
 * factory by the id in its settings and calls createPaintOp for a new op.
 */
#pragma once

#include "doodle/brush/generic_registry.h"
#include "doodle/brush/paint_op.h"
#include "doodle/brush/paint_op_settings.h"

namespace tervyn {

class KisPaintOpFactory {
public:
    virtual ~KisPaintOpFactory() = default;
    virtual IntrusivePtr<KisPaintOp> createPaintOp(const KisBrushPaintOpSettings& settings) const = 0;
    virtual std::string id() const = 0;
    virtual std::string name() const = 0;
};

// PaintOp must derive from KisPaintOp and be constructible from the settings.
template <class PaintOp>
class KisSimplePaintOpFactory final : public KisPaintOpFactory {
public:
    KisSimplePaintOpFactory(std::string id, std::string name) : id_(std::move(id)), name_(std::move(name)) {}

    IntrusivePtr<KisPaintOp> createPaintOp(const KisBrushPaintOpSettings& settings) const override {
        return makeIntrusive<PaintOp>(settings);
    }
    std::string id() const override { return id_; }
    std::string name() const override { return name_; }

private:
    std::string id_;
    std::string name_;
};

class KisPaintOpRegistry : public KoGenericRegistry<KisPaintOpFactory*> {
public:
    // The registry of the process, with the built-in paint ops. Any thread.
    static const KisPaintOpRegistry& instance();

    // Files the factory under its own id(), so that id is what a "paintOp" setting has to match.
    void add(std::unique_ptr<KisPaintOpFactory> factory);
    void registerPaintOpFactories();
};

}  // namespace tervyn
