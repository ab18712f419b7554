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

template <class T>
class KisSharedPtr {
public:
    KisSharedPtr() = default;
    KisSharedPtr(std::nullptr_t) {}
    explicit KisSharedPtr(T* object) : object_(object) {
        if (object_) object_->incRef();
    }
    KisSharedPtr(const KisSharedPtr& other) : KisSharedPtr(other.object_) {}
    KisSharedPtr(KisSharedPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <std::derived_from<T> Derived>
    KisSharedPtr(const KisSharedPtr<Derived>& other) : KisSharedPtr(other.get()) {}
    ~KisSharedPtr() {
        if (object_ && !object_->decRef()) delete object_;
    }

    KisSharedPtr& operator=(KisSharedPtr other) noexcept {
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
KisSharedPtr<T> makeKisShared(Arguments&&... arguments) {
    return KisSharedPtr<T>(new T(std::forward<Arguments>(arguments)...));
}

}  // namespace tervyn
