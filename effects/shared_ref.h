#pragma once

#include <cstdint>
#include <memory>

namespace tervyn {

// The number of an object: the same as long as it lives, and never used again. 0 for null.
uint64_t registerSharedObject(const std::shared_ptr<const void>& object);
std::shared_ptr<const void> findSharedObject(uint64_t id);

// A weak reference that survives being copied byte by byte. It lets a filter node name something too large to travel
// with every frame, and a frame that outlives the object finds nothing instead of freed memory. Any thread.
template <typename Object>
struct SharedRef {
    uint64_t id;

    static SharedRef to(const std::shared_ptr<const Object>& object) { return {registerSharedObject(object)}; }

    std::shared_ptr<const Object> lock() const { return std::static_pointer_cast<const Object>(findSharedObject(id)); }
};

}  // namespace tervyn
