#include "render/base/release_pool.h"

#include <mutex>

namespace tervyn {
namespace {

constexpr size_t kReservedObjects = 150;

}  // namespace

void ReleasePool::reserve() {
    const std::lock_guard lock(mutex_);
    objects_.reserve(kReservedObjects);
}

void ReleasePool::addObject(RefCountedObject* object) {
    if (!object) return;
    const std::lock_guard lock(mutex_);
    objects_.push_back(object);
}

void ReleasePool::clear() {
    std::vector<RefCountedObject*> objects;
    {
        const std::lock_guard lock(mutex_);
        objects.swap(objects_);
    }
    // Outside the lock: destructors take locks of their own and may add to this pool.
    for (RefCountedObject* object : objects) object->release();
}

}  // namespace tervyn
