#include "effects/retouch/matting_instance.h"

#include "platform/module.h"
#include "tervyn_base/error_code.h"
#include "tervyn_base/modules.h"

namespace tervyn {
namespace {

constexpr int32_t kModuleMissing = -36;

// Once loaded it stays loaded; null while it cannot be.
const Module* mattingModule() {
    static std::mutex mutex;
    static auto* const module = new Module;
    const std::scoped_lock lock(mutex);
    if (!*module) *module = Module::loadBesideLibrary("Ossavel/Mattora.dll");
    return *module ? module : nullptr;
}

}  // namespace

MattingInstance::~MattingInstance() {
    if (!instance_) return;
    if (const auto close = mattingModule()->find<decltype(apiCloseMtora)>("apiCloseMtora")) close(instance_);
}

int32_t MattingInstance::QZRunMattora(uint8_t* pixels, int width, int height) const {
    const Module* module = mattingModule();
    if (!module) return kModuleMissing;
    const auto create = module->find<decltype(apiCreateMtora)>("apiCreateMtora");
    const auto run = module->find<decltype(apiMtora)>("apiMtora");
    const std::scoped_lock lock(mutex_);
    if (!instance_ && create) instance_ = create(mode_, config_.c_str());
    if (instance_ && run) run(instance_, pixels, width, height);
    return kOk;
}

}  // namespace tervyn
