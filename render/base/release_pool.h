#pragma once

#include <vector>

#include "render/base/mutex_posix.h"
#include "render/base/ref_counted.h"

namespace tervyn {

// Keeps objects alive until the end of a frame. Any thread.
class ReleasePool {
public:
    ReleasePool() = default;
    ~ReleasePool() { clear(); }

    // Makes room for a typical frame's objects.
    void reserve();

    // Takes over one of the caller's references. Null is ignored.
    void addObject(RefCountedObject* object);

    // Holds a further reference until the next clear.
    void keep(AutoPtr<RefCountedObject> object) { addObject(object.detach()); }

    // Drops the references in the order in which they were added.
    void clear();

private:
    std::vector<RefCountedObject*> objects_;
    mutex_posix mutex_;
};

}  // namespace tervyn
