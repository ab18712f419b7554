#include "render/context/gl_turn.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace tervyn::test {
namespace {

using namespace std::chrono_literals;

TEST(GlTurn, IsHeldByOneThreadAtATime) {
    constexpr int kThreads = 4;
    constexpr int kTurns = 50;
    std::atomic<int> inside = 0;
    std::atomic<bool> overlapped = false;
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&] {
            for (int turn = 0; turn < kTurns; ++turn) {
                const GlTurnScope held;
                gl_turn::take();  // held already: changes nothing
                if (++inside > 1) overlapped = true;
                std::this_thread::sleep_for(100us);
                --inside;
            }
            gl_turn::letGo();  // not held: changes nothing
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_FALSE(overlapped);
}

}  // namespace
}  // namespace tervyn::test
