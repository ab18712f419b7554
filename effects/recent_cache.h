#pragma once

#include <algorithm>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "platform/files.h"

namespace tervyn {

// Keeps the values that were asked for most recently. One thread at a time.
template <typename Value>
class RecentCache {
public:
    using Pointer = std::shared_ptr<const Value>;

    explicit RecentCache(size_t capacity) : capacity_(capacity) {}

    // The value of a key, from `make` when it is not kept. A null result is not kept.
    template <typename Make>
    Pointer get(const std::string& key, Make make) {
        const auto found = std::ranges::find(entries_, key, &Entry::first);
        if (found != entries_.end()) {
            entries_.splice(entries_.begin(), entries_, found);
            return found->second;
        }
        Pointer value = make();
        if (!value) return nullptr;
        entries_.emplace_front(key, value);
        if (entries_.size() > capacity_) entries_.pop_back();
        return value;
    }

private:
    using Entry = std::pair<std::string, Pointer>;

    size_t capacity_;
    std::list<Entry> entries_;  // The most recent one first.
};

// A cache key that changes whenever the file does.
inline std::string fileVersionKey(const std::string& path) {
    const FileStamp stamp = fileStamp(path).value_or(FileStamp{});
    return std::to_string(stamp.device) + ':' + std::to_string(stamp.inode) + ':' + std::to_string(stamp.size) + ':' +
           std::to_string(stamp.modifiedNs) + ':' + path;
}

// What was parsed from files; a file is parsed again only after it has changed. Any thread.
template <typename Value>
class ParsedFiles {
public:
    explicit ParsedFiles(size_t capacity) : cache_(capacity) {}

    template <typename Parse>
    std::shared_ptr<const Value> get(const std::string& path, Parse parse) {
        const std::string key = fileVersionKey(path);
        std::scoped_lock lock(mutex_);
        return cache_.get(key, [&] { return parse(path); });
    }

private:
    std::mutex mutex_;
    RecentCache<Value> cache_;
};

}  // namespace tervyn
