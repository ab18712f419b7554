/*
 * Counts references atomically; since the decrement yields its own result, just one release sees
 * zero and deletes.
 */
#include "render/base/ref_counted.h"

#include "render/base/release_pool.h"

namespace tervyn {

void RefCountedObject::retain() const {
    ++count_;
}

void RefCountedObject::release() const {
    if (--count_ == 0) delete this;
}

void RefCountedObject::autorelease(ReleasePool* pool) {
    if (pool) pool->addObject(this);
}

}  // namespace tervyn
