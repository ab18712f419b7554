#include "render/context/gl_turn.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace tervyn::test {
namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 30s;

// Counts the threads inside each side and notes any overlap that the turn must prevent.
struct Sides {
    std::atomic<int> drawing = 0;
    std::atomic<int> mapping = 0;
    std::atomic<bool> mappedBesideOthers = false;

    void draw() {
        ++drawing;
        std::this_thread::sleep_for(200us);
        --drawing;
    }

    void map() {
        const GlMapScope held;
        const GlMapScope nested;  // changes nothing
        if (++mapping > 1 || drawing > 0) mappedBesideOthers = true;
        std::this_thread::sleep_for(50us);
        --mapping;
    }
};

TEST(GlTurn, LetsThreadsDrawTogether) {
    ASSERT_TRUE(gl_turn::isNeeded());  // no renderer has been noted in this process
    std::mutex mutex;
    std::condition_variable changed;
    int inside = 0;
    bool together = false;
    const auto draw = [&] {
        const GlTurnScope turn;
        gl_turn::take();  // held already: changes nothing
        std::unique_lock lock(mutex);
        ++inside;
        changed.notify_all();
        together = changed.wait_for(lock, kPatience, [&] { return inside == 2; });
    };
    std::thread first(draw);
    std::thread second(draw);
    first.join();
    second.join();
    gl_turn::letGo();  // not held: changes nothing
    EXPECT_TRUE(together);
}

// Threads that keep drawing, one after another and over each other, keep the drawing side taken all the time; the
// mappings must still come in turn, and each alone.
TEST(GlTurn, GivesTheMappingSideToOneThreadWithNoneDrawing) {
    constexpr int kDrawers = 4;
    constexpr int kMappers = 2;
    constexpr int kMappings = 100;
    Sides sides;
    std::atomic<int> mappersLeft = kMappers;
    std::vector<std::thread> threads;
    for (int i = 0; i < kDrawers; ++i) {
        threads.emplace_back([&] {
            while (mappersLeft > 0) {
                const GlTurnScope turn;
                sides.draw();
                sides.map();  // from the drawing side, which is held again after it
                sides.draw();
            }
        });
    }
    for (int i = 0; i < kMappers; ++i) {
        threads.emplace_back([&] {
            for (int mapping = 0; mapping < kMappings; ++mapping) sides.map();
            --mappersLeft;
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_FALSE(sides.mappedBesideOthers);
}

// A thread that steps aside for work without GL lets a mapping in, and draws again afterwards.
TEST(GlTurn, StepsAsideForWorkWithoutGl) {
    Sides sides;
    const GlTurnScope turn;
    {
        const GlTurnAside converting;
        std::thread mapper([&] { sides.map(); });
        mapper.join();  // would wait for good if this thread still held the drawing side
    }
    std::atomic<bool> mapped = false;
    std::thread mapper([&] {
        sides.map();
        mapped = true;
    });
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(mapped);  // this thread draws again
    gl_turn::letGo();
    mapper.join();
    EXPECT_TRUE(mapped);
}

TEST(GlTurn, IsNeededBySoftwareRenderersAlone) {
    const struct {
        const char* renderer;
        bool needed;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"", true},
        {"Mesa Intel(R) UHD Graphics 630 (CFL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
    };
    for (const auto& [renderer, needed] : cases) EXPECT_EQ(gl_turn::neededBy(renderer), needed) << renderer;
}

}  // namespace
}  // namespace tervyn::test
