#pragma once

#include <concepts>
#include <cstdint>
#include <list>
#include <utility>

#include "render/base/basic_hashtable.h"

namespace tervyn::fiterfw_base {

// Told of every entry that leaves an LruCache, except when the cache is destroyed. It must not change the cache.
template <typename Key, typename Item>
class OnEntryRemoved {
public:
    virtual ~OnEntryRemoved() = default;
    virtual void operator()(const Key& key, Item& item) = 0;
};

// A map that knows which entry was used least recently. Keys are their own hash. One thread at a time.
template <std::unsigned_integral Key, typename Item>
class LruCache {
public:
    static constexpr uint32_t kUnlimitedCapacity = 0;

    explicit LruCache(uint32_t maxCapacity = kUnlimitedCapacity) : maxCapacity_(maxCapacity) {}
    LruCache(const LruCache&) = delete;
    LruCache& operator=(const LruCache&) = delete;

    void setOnEntryRemovedListener(OnEntryRemoved<Key, Item>* listener) { listener_ = listener; }

    size_t size() const { return table_.size(); }

    // Makes the entry the youngest. A missing key gives a default-made item.
    const Item& get(Key key) {
        const auto index = find(key);
        if (!index) return nullItem_;
        const auto position = table_.entryAt(*index).position;
        byAge_.splice(byAge_.end(), byAge_, position);
        return position->second;
    }

    // A full cache first loses its oldest entry. False, keeping the stored item, when the key is then present.
    bool put(Key key, Item item) {
        if (maxCapacity_ != kUnlimitedCapacity && size() >= maxCapacity_) removeOldest();
        if (find(key)) return false;
        table_.add(static_cast<uint32_t>(key), {key, byAge_.emplace(byAge_.end(), key, std::move(item))});
        return true;
    }

    bool remove(Key key) {
        const auto index = find(key);
        if (!index) return false;
        const auto position = table_.entryAt(*index).position;
        if (listener_) (*listener_)(position->first, position->second);
        table_.removeAt(*index);
        byAge_.erase(position);
        return true;
    }

    bool removeOldest() { return !byAge_.empty() && remove(byAge_.front().first); }

    void clear() {
        while (removeOldest()) {
        }
        table_.clear();
    }

    // Key and item pairs from oldest to youngest.
    auto begin() const { return byAge_.begin(); }
    auto end() const { return byAge_.end(); }

private:
    using AgeList = std::list<std::pair<Key, Item>>;

    struct Entry {
        Key key;
        typename AgeList::iterator position;
    };

    std::optional<size_t> find(Key key) const { return table_.find(static_cast<uint32_t>(key), key); }

    BasicHashtable<Key, Entry> table_;
    AgeList byAge_;
    OnEntryRemoved<Key, Item>* listener_ = nullptr;
    uint32_t maxCapacity_;
    Item nullItem_{};
};

}  // namespace tervyn::fiterfw_base
