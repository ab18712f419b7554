#pragma once

#include <memory>
#include <mutex>
#include <typeindex>
#include <vector>

namespace tervyn {

// At most one object of each type, made on first use and destroyed in reverse order of making.
// Any thread may look an object up; guarding the object itself is its owner's business.
class ContextState {
public:
    ContextState() = default;
    ContextState(const ContextState&) = delete;
    ContextState& operator=(const ContextState&) = delete;
    ~ContextState() { clear(); }

    template <class State>
    State& get() {
        std::scoped_lock lock(mutex_);
        for (const Entry& entry : entries_) {
            if (entry.type == typeid(State)) return *static_cast<State*>(entry.object.get());
        }
        auto state = std::make_shared<State>();
        entries_.push_back({typeid(State), state});
        return *state;
    }

    void clear() {
        std::scoped_lock lock(mutex_);
        while (!entries_.empty()) {
            const Entry last = std::move(entries_.back());
            entries_.pop_back();
        }
    }

private:
    struct Entry {
        std::type_index type;
        std::shared_ptr<void> object;
    };

    std::recursive_mutex mutex_;  // Constructors and destructors may ask for other state.
    std::vector<Entry> entries_;
};

}  // namespace tervyn
