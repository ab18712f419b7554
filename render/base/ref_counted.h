#pragma once

#include <atomic>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace tervyn {

class ReleasePool;

// Base of shared render objects. A new object carries one reference for its creator; make it with makeRef and hold it
// in an AutoPtr. References may be taken and dropped on any thread; the last release runs the destructor.
class RefCountedObject {
public:
    RefCountedObject() = default;
    virtual ~RefCountedObject() = default;
    RefCountedObject(const RefCountedObject&) = delete;
    RefCountedObject& operator=(const RefCountedObject&) = delete;

    void retain() const;
    void addRef() const { retain(); }
    void release() const;

    // Hands one existing reference to the pool. Does nothing for a null pool.
    void autorelease(ReleasePool* pool);

    int32_t referenceCount() const { return count_; }

private:
    mutable std::atomic<int32_t> count_{1};
};

// Holds one reference to a RefCountedObject, or nothing.
template <typename T>
class AutoPtr {
public:
    AutoPtr() = default;
    AutoPtr(std::nullptr_t) {}

    // Takes a reference of its own; the caller keeps the one it has.
    explicit AutoPtr(T* object) : object_(object) {
        if (object_) object_->retain();
    }

    // Takes over the caller's reference.
    static AutoPtr adopt(T* object) {
        AutoPtr holder;
        holder.object_ = object;
        return holder;
    }

    AutoPtr(const AutoPtr& other) : AutoPtr(other.object_) {}
    AutoPtr(AutoPtr&& other) noexcept : object_(other.detach()) {}

    template <typename Derived>
    requires std::convertible_to<Derived*, T*> AutoPtr(AutoPtr<Derived> other) : object_(other.detach()) {}

    ~AutoPtr() { reset(); }

    AutoPtr& operator=(AutoPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }

    void reset() {
        if (T* object = detach()) object->release();
    }

    // Gives the reference to the caller.
    [[nodiscard]] T* detach() { return std::exchange(object_, nullptr); }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(const AutoPtr&) const = default;

private:
    T* object_ = nullptr;
};

template <typename T, typename... Arguments>
AutoPtr<T> makeRef(Arguments&&... arguments) {
    return AutoPtr<T>::adopt(new T(std::forward<Arguments>(arguments)...));
}

}  // namespace tervyn
