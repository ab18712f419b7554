#include "render/context/gl_turn.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace tervyn::test {
namespace {

using namespace std::chrono_literals;

TEST(GlTurn, IsHeldByOneThreadAtATime) {
    // No renderer has been noted in this process.
    ASSERT_TRUE(gl_turn::isNeeded()) << "TERVYN_GL_TURN=off leaves no turn to hold";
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

// A GPU's display and a window's display of the software renderer in one process: the latter must not draw unguarded.
TEST(GlTurn, IsNeededUntilTheFirstRendererAndAgainOnceASoftwareOneIsNoted) {
    gl_turn::NotedRenderers noted;
    EXPECT_TRUE(noted.needTheTurn());
    noted.note("Mesa Intel(R) UHD Graphics 630 (CFL GT2)");
    EXPECT_FALSE(noted.needTheTurn());
    noted.note("llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_TRUE(noted.needTheTurn());
    noted.note("Mesa Intel(R) UHD Graphics 630 (CFL GT2)");
    EXPECT_TRUE(noted.needTheTurn());
}

}  // namespace
}  // namespace tervyn::test
