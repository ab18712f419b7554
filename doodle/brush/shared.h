#pragma once

#include <atomic>
#include <concepts>
#include <cstddef>
#include <utility>

namespace tervyn {

// Base of the brush engine's shared objects. The count starts at 0 and belongs to the object, not
// to its value, so a copy starts at 0 again. References may be dropped on any thread.
class KisShared {
public:
    KisShared() = default;
    KisShared(const KisShared&) {}
    KisShared& operator=(const KisShared&) { return *this; }
    virtual ~KisShared() = default;

    void incRef() { references_.fetch_add(1, std::memory_order_relaxed); }
    // False when the last reference went; the caller then deletes the object.
    bool decRef() { return references_.fetch_sub(1, std::memory_order_acq_rel) != 1; }

private:
    std::atomic<int> references_{0};
};

// Holds one reference to a KisShared object.
template <class T>
class IntrusivePtr {
public:
    IntrusivePtr() = default;
    IntrusivePtr(std::nullptr_t) {}
    explicit IntrusivePtr(T* object) : object_(object) {
        if (object_) object_->incRef();
    }
    IntrusivePtr(const IntrusivePtr& other) : IntrusivePtr(other.object_) {}
    IntrusivePtr(IntrusivePtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <std::derived_from<T> Derived>
    IntrusivePtr(const IntrusivePtr<Derived>& other) : IntrusivePtr(other.get()) {}
    ~IntrusivePtr() {
        if (object_ && !object_->decRef()) delete object_;
    }

    IntrusivePtr& operator=(IntrusivePtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

template <class T, class... Arguments>
IntrusivePtr<T> makeIntrusive(Arguments&&... arguments) {
    return IntrusivePtr<T>(new T(std::forward<Arguments>(arguments)...));
}

}  // namespace tervyn
