#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace tervyn {

// The live records of one kind, by the address that the host holds as their handle. A handle is
// only ever followed through find(), so a stale or foreign one is harmless. Any thread may use it.
template <typename Record>
class HandleTable {
public:
    // Never destroyed: threads of the library may still ask while the process exits.
    static HandleTable& instance() {
        static auto* const table = new HandleTable;
        return *table;
    }

    void add(std::shared_ptr<Record> record) {
        const std::scoped_lock lock(mutex_);
        const void* handle = record.get();
        records_.emplace(handle, std::move(record));
    }

    std::shared_ptr<Record> find(const void* handle) const {
        const std::scoped_lock lock(mutex_);
        const auto found = records_.find(handle);
        return found == records_.end() ? nullptr : found->second;
    }

    std::vector<std::shared_ptr<Record>> all() const {
        const std::scoped_lock lock(mutex_);
        std::vector<std::shared_ptr<Record>> records;
        for (const auto& entry : records_) records.push_back(entry.second);
        return records;
    }

    // Hands the table's share to the caller, so that no record is destroyed under the lock.
    std::shared_ptr<Record> remove(const void* handle) {
        const std::scoped_lock lock(mutex_);
        auto node = records_.extract(handle);
        return node ? std::move(node.mapped()) : nullptr;
    }

private:
    mutable std::mutex mutex_;
    std::unordered_map<const void*, std::shared_ptr<Record>> records_;
};

}  // namespace tervyn
