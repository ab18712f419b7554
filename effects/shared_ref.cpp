#include "effects/shared_ref.h"

#include <map>
#include <mutex>

namespace tervyn {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<uint64_t, std::weak_ptr<const void>> objects;
    uint64_t lastId = 0;
};

// Never destroyed: render threads may still be running while the process exits.
Registry& registry() {
    static auto* instance = new Registry;
    return *instance;
}

}  // namespace

uint64_t registerSharedObject(const std::shared_ptr<const void>& object) {
    if (!object) return 0;
    Registry& shared = registry();
    std::scoped_lock lock(shared.mutex);
    std::erase_if(shared.objects, [](const auto& entry) { return entry.second.expired(); });
    for (const auto& [id, known] : shared.objects) {
        if (!known.owner_before(object) && !object.owner_before(known)) return id;
    }
    shared.objects.emplace(++shared.lastId, object);
    return shared.lastId;
}

std::shared_ptr<const void> findSharedObject(uint64_t id) {
    Registry& shared = registry();
    std::scoped_lock lock(shared.mutex);
    const auto found = shared.objects.find(id);
    return found == shared.objects.end() ? nullptr : found->second.lock();
}

}  // namespace tervyn
