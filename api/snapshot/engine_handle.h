#pragma once

#include <memory>

#include "api/guard.h"
#include "core/handle_table.h"

namespace tervyn {

// The host's handles of one kind of the engine's objects. The engine trusts its pointers, so a closed or foreign
// handle must reach it as null.
template <typename Handle, typename Object>
class EngineHandles {
public:
    // Null stays null. `close` runs once the handle has been removed and the last call with it has returned.
    template <typename Close>
    static Handle* add(Object* object, Close close) {
        if (!object) return nullptr;
        return guarded([&] {
            table().add(std::shared_ptr<Object>(object, close));
            return reinterpret_cast<Handle*>(object);
        });
    }

    static std::shared_ptr<Object> find(Handle* handle) { return table().find(handle); }
    static bool remove(Handle* handle) { return table().remove(handle) != nullptr; }

private:
    static HandleTable<Object>& table() { return HandleTable<Object>::instance(); }
};

}  // namespace tervyn
