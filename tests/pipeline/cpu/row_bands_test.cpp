#include "pipeline/cpu/row_bands.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace tervyn {
namespace {

constexpr int64_t kFullHdWidth = 1920;

// Counts the threads that ever did a band, each once, however often it takes part.
std::atomic<int> threadsSeen{0};
struct Seen {
    Seen() { ++threadsSeen; }
};
thread_local Seen seen;

// How often each row was done by one call.
std::vector<int> rowsDone(int rows, int64_t pixelsPerRow) {
    std::vector<std::atomic<int>> counts(rows);
    forRowBands(rows, pixelsPerRow, [&](int first, int end) {
        for (int row = first; row < end; ++row) ++counts[row];
    });
    return {counts.begin(), counts.end()};
}

TEST(RowBands, EveryRowIsDoneOnceWhateverTheBands) {
    for (const auto& [rows, width] : {std::pair{1, kFullHdWidth},
                                      {7, int64_t{1}},
                                      {1079, kFullHdWidth},
                                      {540, int64_t{960}},
                                      {3, int64_t{1'000'000}},
                                      {0, kFullHdWidth}}) {
        EXPECT_EQ(rowsDone(rows, width), std::vector<int>(rows, 1)) << rows << " rows of " << width;
    }
}

// A frame after the first starts no thread: the bands of a movie are done by the same few threads.
TEST(RowBands, FramesShareTheSameFewThreads) {
    for (int frame = 0; frame < 300; ++frame) forRowBands(1080, kFullHdWidth, [](int, int) { (void)seen; });
    EXPECT_LE(threadsSeen.load(), 4);  // the helpers and the caller
}

TEST(RowBands, CallersOnManyThreadsAndFromWithinABandAllFinish) {
    std::vector<std::jthread> callers;
    std::atomic<int64_t> total{0};
    for (int caller = 0; caller < 6; ++caller) {
        callers.emplace_back([&] {
            for (int frame = 0; frame < 50; ++frame) {
                forRowBands(1080, kFullHdWidth, [&](int first, int end) {
                    forRowBands(end - first, kFullHdWidth, [&](int from, int to) { total += to - from; });
                });
            }
        });
    }
    callers.clear();
    EXPECT_EQ(total.load(), int64_t{6} * 50 * 1080);
}

TEST(RowBands, WhatABandThrowsComesBackOnceAllAreDone) {
    std::mutex lock;
    std::set<int> done;
    EXPECT_THROW(forRowBands(1080, kFullHdWidth,
                             [&](int first, int) {
                                 if (first == 0) throw std::runtime_error("band");
                                 const std::scoped_lock hold(lock);
                                 done.insert(first);
                             }),
                 std::runtime_error);
    EXPECT_EQ(done.size(), 3u);
}

}  // namespace
}  // namespace tervyn
