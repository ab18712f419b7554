/*
 * Checks when counted objects die, alone and shared between threads. A pool takes over references
 * and drops them on clear() or on its own destruction, and each destroyed object writes its id to
 * a list.
 */
#include "render/base/ref_counted.h"

#include <gmock/gmock.h>

#include <thread>

#include "render/base/release_pool.h"

namespace tervyn::test {
namespace {

struct Tracked : RefCountedObject {
    Tracked(std::vector<int>& destroyed, int id) : destroyed(destroyed), id(id) {}
    ~Tracked() override { destroyed.push_back(id); }
    // The list is held by reference and must outlive the objects.
    std::vector<int>& destroyed;
    int id;
};

TEST(ReleasePool, DropsOneReferenceOfEachObjectInOrder) {
    std::vector<int> destroyed;
    AutoPtr<Tracked> survivor = makeRef<Tracked>(destroyed, 2);
    {
        ReleasePool pool;
        (new Tracked(destroyed, 1))->autorelease(&pool);
        pool.keep(survivor);
        pool.keep(makeRef<Tracked>(destroyed, 3));
        // With no pool given the count stays as it is, as the count of 1 after clear() confirms.
        survivor->autorelease(nullptr);
        pool.clear();
        EXPECT_THAT(destroyed, testing::ElementsAre(1, 3));
        EXPECT_EQ(survivor->referenceCount(), 1);
        pool.keep(std::move(survivor));
    }
    EXPECT_THAT(destroyed, testing::ElementsAre(1, 3, 2));
}

TEST(RefCountedObject, IsDestroyedOnceWhenThreadsShareIt) {
    std::vector<int> destroyed;
    {
        ReleasePool pool;
        // Declared after the pool, so the threads are joined before the pool goes, whose
        // destructor drops what is left.
        std::vector<std::jthread> threads;
        const auto object = makeRef<Tracked>(destroyed, 7);
        for (int i = 0; i < 4; ++i) {
            threads.emplace_back([&pool, object] {
                for (int round = 0; round < 2000; ++round) {
                    pool.keep(object);
                    if (round % 50 == 0) pool.clear();
                }
            });
        }
    }
    EXPECT_THAT(destroyed, testing::ElementsAre(7));
}

}  // namespace
}  // namespace tervyn::test
