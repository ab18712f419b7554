/*
 * Tests the open hash table by itself and then the cache that evicts in order of use. The table
 * takes the hash apart from the entry, so tests can force collisions, and it is run in step with a
 * std::map as the reference. The cache reports what it drops to a listener, whose record shows
 * both the order and the choice of evictions.
 */
#include "render/base/lru_cache.h"

#include <gmock/gmock.h>

#include <map>
#include <random>

namespace tervyn::fiterfw_base {
namespace {

using testing::ElementsAre;
using testing::Pair;

struct Pairing {
    uint32_t key;
    int item;
};
using Table = BasicHashtable<uint32_t, Pairing>;

struct Removals : OnEntryRemoved<uint32_t, int> {
    void operator()(const uint32_t& key, int& item) override { seen.emplace_back(key, item); }
    std::vector<std::pair<uint32_t, int>> seen;
};

TEST(BasicHashtable, ChoosesPrimeSizes) {
    // The figures fit a load factor of 0.75, rounded down: 5 * 0.75 = 3.75 gives 3 and 11 * 0.75 =
    // 8.25 gives 8.
    EXPECT_EQ(Table(3).bucketCount(), 5u);
    EXPECT_EQ(Table(3).capacity(), 3u);
    EXPECT_EQ(Table(4).bucketCount(), 11u);
    EXPECT_EQ(Table(4).capacity(), 8u);
}

TEST(BasicHashtable, AgreesWithAMapUnderCollisionsAndRemovals) {
    for (const float loadFactor : {0.75f, 1.0f}) {
        Table table(0, loadFactor);
        std::map<uint32_t, int> model;
        std::mt19937 random(1);
        for (int step = 0; step < 20000; ++step) {
            const uint32_t key = random() % 200;
            // 200 keys share 37 hashes, five or six keys to a hash, so a lookup that trusted the
            // hash alone would return the wrong entry.
            const uint32_t hash = key % 37 * 0x9E3779B1u;
            const auto index = table.find(hash, key);
            ASSERT_EQ(index.has_value(), model.contains(key));
            if (index) {
                // extract() takes the key out of the model while handing over its value, and
                // removeAt() then does the same to the table.
                ASSERT_EQ(table.entryAt(*index).item, model.extract(key).mapped());
                table.removeAt(*index);
            } else {
                table.add(hash, {key, model[key] = step});
            }
        }
        EXPECT_EQ(table.size(), model.size());
    }
}

TEST(BasicHashtable, StaysSmallWhileEntriesComeAndGo) {
    Table table;
    std::mt19937 random(2);
    std::vector<uint32_t> keys;
    for (size_t i = 0; i < 50000; ++i) {
        const uint32_t key = keys.emplace_back(random());
        table.add(key, {key, 0});
        // At most 21 entries are alive at once, so the table has to reuse freed places rather than
        // grow with the 50000 additions.
        if (i >= 20) table.removeAt(table.find(keys[i - 20], keys[i - 20]).value());
    }
    EXPECT_LT(table.bucketCount(), 100u);
}

TEST(BasicHashtable, ACopyIsUntouchedByChangesToTheOther) {
    Table table;
    const size_t index = table.add(1, {1, 10});
    const Table copy = table;
    table.editEntryAt(index).item = 11;
    table.clear();
    EXPECT_FALSE(table.find(1, 1));
    EXPECT_EQ(copy.entryAt(copy.find(1, 1).value()).item, 10);
}

TEST(LruCache, EvictsTheLeastRecentlyUsedAndTellsItsListener) {
    // Declared before the cache, which is given its address, so that it outlives the cache.
    Removals removals;
    LruCache<uint32_t, int> cache(2);
    cache.setOnEntryRemovedListener(&removals);
    cache.put(1, 10);
    cache.put(2, 20);
    // This read makes key 1 the newer one, so adding key 3 evicts key 2, and a missing key then
    // reads as 0.
    EXPECT_EQ(cache.get(1), 10);
    EXPECT_TRUE(cache.put(3, 30));
    EXPECT_EQ(cache.get(2), 0);
    // Key 3 exists, so its value stays 30 and put() returns false, yet the full cache still evicts
    // key 1.
    EXPECT_FALSE(cache.put(3, 31));
    EXPECT_THAT(removals.seen, ElementsAre(Pair(2, 20), Pair(1, 10)));
    EXPECT_EQ(cache.get(3), 30);
}

TEST(LruCache, KeepsItsOrderWhileItGrows) {
    Removals removals;
    LruCache<uint32_t, int> cache;
    cache.setOnEntryRemovedListener(&removals);
    std::vector<std::pair<uint32_t, int>> added;
    // Keys fall from 5500 to 55, so neither sorting nor bucket order could pass for insertion
    // order when clear() reports them oldest first.
    for (int i = 100; i > 0; --i) cache.put(added.emplace_back(i * 55, i).first, i);
    cache.clear();
    EXPECT_EQ(removals.seen, added);
    EXPECT_FALSE(cache.removeOldest());
}

}  // namespace
}  // namespace tervyn::fiterfw_base
