#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tervyn::fiterfw_base {

// The sizing and probing rules of BasicHashtable, which do not depend on the entry type.
class BasicHashtableImpl {
public:
    static constexpr float kDefaultLoadFactor = 0.75f;

    size_t size() const { return size_; }
    size_t capacity() const { return capacity_; }
    size_t bucketCount() const { return bucketCount_; }

    // Whether the next add is sure to leave every entry at its index.
    bool hasMoreRoom() const { return filledBuckets_ < capacity_; }

protected:
    BasicHashtableImpl(size_t minimumCapacity, float loadFactor);

    static uint32_t trimHash(uint32_t hash);
    size_t firstIndex(uint32_t trimmedHash) const { return trimmedHash % bucketCount_; }

    // The bucket count is prime, so stepping visits every bucket.
    size_t nextIndex(size_t index, uint32_t trimmedHash) const;

    float loadFactor_;
    size_t bucketCount_;
    size_t capacity_;
    size_t size_ = 0;
    size_t filledBuckets_ = 0;  // present or marked as collision; always below bucketCount_, so probes end
};

// An open-addressing table with double hashing. Copies share their buckets until one of them changes. An Entry has a
// member `key`. One thread at a time.
template <typename Key, typename Entry>
class BasicHashtable : public BasicHashtableImpl {
public:
    // The load factor lies in (0, 1].
    explicit BasicHashtable(size_t minimumCapacity = 0, float loadFactor = kDefaultLoadFactor)
        : BasicHashtableImpl(minimumCapacity, loadFactor) {}

    std::optional<size_t> find(uint32_t hash, const Key& key) const {
        if (size_ == 0) return std::nullopt;
        const uint32_t trimmed = trimHash(hash);
        for (size_t index = firstIndex(trimmed);; index = nextIndex(index, trimmed)) {
            const Bucket& bucket = (*buckets_)[index];
            if (bucket.entry && bucket.hash == trimmed && bucket.entry->key == key) return index;
            if (!bucket.collision) return std::nullopt;
        }
    }

    const Entry& entryAt(size_t index) const { return *(*buckets_)[index].entry; }
    Entry& editEntryAt(size_t index) { return *edit()[index].entry; }

    // Returns the entry's index. The caller makes sure that the key is new.
    size_t add(uint32_t hash, Entry entry) {
        if (!hasMoreRoom()) rehash(grownCapacity(), loadFactor_);
        return place(trimHash(hash), std::move(entry));
    }

    void removeAt(size_t index) {
        Bucket& bucket = edit()[index];
        if (!bucket.collision) --filledBuckets_;
        --size_;
        bucket.entry.reset();
    }

    // Moves every entry to a new index and drops the collision marks of removed ones.
    void rehash(size_t minimumCapacity, float loadFactor) {
        BasicHashtable table(minimumCapacity > size_ ? minimumCapacity : size_, loadFactor);
        for (Bucket& bucket : edit()) {
            if (bucket.entry) table.place(bucket.hash, std::move(*bucket.entry));
        }
        *this = std::move(table);
    }

    // The capacity to ask for when there is no more room. A table that is full of collision marks rather than
    // entries keeps its size, or a small cache with many evictions would grow for ever.
    size_t grownCapacity() const { return size_ * 2; }

    void clear() {
        size_ = filledBuckets_ = 0;
        buckets_.reset();
    }

private:
    struct Bucket {
        std::optional<Entry> entry;
        uint32_t hash = 0;
        bool collision = false;  // some entry's probe sequence passes through here
    };
    using Buckets = std::vector<Bucket>;

    Buckets& edit() {
        if (!buckets_) {
            buckets_ = std::make_shared<Buckets>(bucketCount_);
        } else if (buckets_.use_count() > 1) {
            buckets_ = std::make_shared<Buckets>(*buckets_);
        }
        return *buckets_;
    }

    size_t place(uint32_t trimmedHash, Entry entry) {
        Buckets& buckets = edit();
        size_t index = firstIndex(trimmedHash);
        for (; buckets[index].entry; index = nextIndex(index, trimmedHash)) buckets[index].collision = true;

        Bucket& bucket = buckets[index];
        if (!bucket.collision) ++filledBuckets_;
        ++size_;
        bucket.hash = trimmedHash;
        bucket.entry = std::move(entry);
        return index;
    }

    std::shared_ptr<Buckets> buckets_;
};

}  // namespace tervyn::fiterfw_base
