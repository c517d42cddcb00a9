// Jobs on two threads with their results taken in index order: every job runs
// once, results come in order whatever order the jobs finish in, and a
// failure of the taker stops the rest.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#include "records/in_order.h"

namespace veltran {
namespace {

TEST(RunInOrder, EveryJobOnceAndResultsInIndexOrder) {
    for (std::size_t count : {0u, 1u, 2u, 7u, 200u}) {
        std::vector<std::atomic<int>> runs(count);
        std::vector<std::size_t> taken;
        RunInOrder<std::size_t>(
            count,
            [&](std::size_t i) {
                ++runs[i];
                // Early jobs finish late, so later results wait to be taken.
                if (i % 5 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
                return i * 3;
            },
            [&](std::size_t i, std::size_t result) {
                EXPECT_EQ(result, i * 3);
                taken.push_back(i);
            });
        ASSERT_EQ(taken.size(), count);
        for (std::size_t i = 0; i < count; ++i) {
            EXPECT_EQ(taken[i], i);
            EXPECT_EQ(runs[i].load(), 1) << "job " << i;
        }
    }
}

TEST(RunInOrder, AFailingTakeStopsTheJobsAndGoesOn) {
    std::atomic<int> started{0};
    std::vector<std::size_t> taken;
    EXPECT_THROW(RunInOrder<int>(
                     1000,
                     [&](std::size_t) {
                         ++started;
                         return 0;
                     },
                     [&](std::size_t i, int) {
                         if (i == 3) throw std::runtime_error("stop");
                         taken.push_back(i);
                     }),
                 std::runtime_error);
    // The helper was stopped and joined before the failure went on (a
    // running thread left behind would have ended the program).
    EXPECT_EQ(taken, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_GE(started.load(), 4);
}

// A job that throws, though it should record its failure, fails in its turn
// on the calling thread: the results before it are taken, and a throw on the
// helper thread does not end the program. Job 0 waits until job 1 has begun,
// so that the two run on different threads; either may take either.
TEST(RunInOrder, AJobThatThrowsFailsInItsTurn) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        std::atomic<bool> secondStarted{false};
        std::vector<std::size_t> taken;
        EXPECT_THROW(RunInOrder<std::size_t>(
                         40,
                         [&](std::size_t i) {
                             if (i == 0) {
                                 while (!secondStarted) std::this_thread::yield();
                             }
                             if (i == 1) {
                                 secondStarted = true;
                                 throw std::bad_alloc();
                             }
                             return i;
                         },
                         [&](std::size_t i, std::size_t) { taken.push_back(i); }),
                     std::bad_alloc);
        EXPECT_EQ(taken, std::vector<std::size_t>{0});
    }
}

}  // namespace
}  // namespace veltran
