#pragma once

#include <atomic>

namespace tervyn {

// A record's pointer to its owner. It is atomic because an export reads it to find the project
// whose lock it has to take; it may be followed only under that lock.
template <typename Owner>
class OwnerLink {
public:
    OwnerLink& operator=(Owner* owner) {
        owner_ = owner;
        return *this;
    }

    Owner* get() const { return owner_; }
    operator Owner*() const { return owner_; }
    Owner* operator->() const { return owner_; }

private:
    std::atomic<Owner*> owner_ = nullptr;
};

}  // namespace tervyn
