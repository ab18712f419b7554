#pragma once

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace tervyn {

// Owns factories by their id. Lookups may run on several threads at once, but not beside `add`.
template <class FactoryPointer>
class KoGenericRegistry {
public:
    using Factory = std::remove_pointer_t<FactoryPointer>;

    // A factory that had the id before stays alive, since callers may still hold it.
    void add(const std::string& id, std::unique_ptr<Factory> factory) {
        std::unique_ptr<Factory>& slot = factories_[id];
        if (slot) replaced_.push_back(std::move(slot));
        slot = std::move(factory);
    }

    FactoryPointer get(const std::string& id) const {
        const auto found = factories_.find(id);
        return found == factories_.end() ? nullptr : found->second.get();
    }

    std::vector<std::string> keys() const {
        std::vector<std::string> ids;
        for (const auto& entry : factories_) ids.push_back(entry.first);
        return ids;
    }

private:
    std::map<std::string, std::unique_ptr<Factory>> factories_;
    std::vector<std::unique_ptr<Factory>> replaced_;
};

}  // namespace tervyn
