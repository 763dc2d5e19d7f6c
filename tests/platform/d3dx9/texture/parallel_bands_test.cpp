// The worker pool that spreads texture bands over the cores: every piece runs once, the call
// returns only when all are done, and nested or concurrent jobs neither deadlock nor mix.
#include "platform/d3dx9/texture/parallel_bands.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using corvane::texture::ForEachBand;

namespace {

// Checks ForEachBand by counting calls from inside the pieces with atomics, then reading the
// counts once the call has returned. The cases cover plain jobs from zero to 1000 pieces, jobs
// started inside a piece, and jobs started by several threads at once.
TEST(ParallelBands, RunsEveryPieceOnceBeforeReturning)
{
    for (size_t count : {size_t{0}, size_t{1}, size_t{2}, size_t{7}, size_t{1000}}) {
        std::vector<std::atomic<int>> runs(count);
        ForEachBand(count, [&](size_t i) { runs[i].fetch_add(1); });
        for (size_t i = 0; i < count; ++i) {
            ASSERT_EQ(runs[i].load(), 1) << "piece " << i << " of " << count;
        }
    }
}

TEST(ParallelBands, WorkGivenFromInsideAPieceRunsOnThatPiecesThread)
{
    std::atomic<int> inner{0};
    ForEachBand(8, [&](size_t) {
        const std::thread::id outer = std::this_thread::get_id();
        // The inner call must stay on the thread already running the outer piece, so 8 outer
        // pieces of 4 inner ones add up to 32.
        ForEachBand(4, [&](size_t) {
            EXPECT_EQ(std::this_thread::get_id(), outer);
            inner.fetch_add(1);
        });
    });
    EXPECT_EQ(inner.load(), 32);
}

TEST(ParallelBands, JobsFromSeveralThreadsEachGetAllTheirPieces)
{
    constexpr int kThreads = 4, kJobs = 50, kPieces = 64;
    std::vector<std::atomic<int>> totals(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int job = 0; job < kJobs; ++job) {
                std::vector<std::atomic<int>> runs(kPieces);
                ForEachBand(kPieces, [&](size_t i) { runs[i].fetch_add(1); });
                for (const std::atomic<int>& run : runs) {
                    // A piece run exactly once adds 1 and any other count adds 1000, so one missed
                    // and one doubled piece cannot cancel out. A correct thread ends at 50 * 64 =
                    // 3200.
                    totals[t].fetch_add(run.load() == 1 ? 1 : 1000);
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(totals[t].load(), kJobs * kPieces) << "thread " << t;
    }
}

} // namespace
