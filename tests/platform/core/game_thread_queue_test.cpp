/*
 * Checks a queue that several threads post callables to and one thread drains. The callables run
 * on the thread that calls drain, those from one poster keep their order, and drain returns how
 * many it ran. A callable posted by a running one waits for the next drain.
 */
#include "platform/core/game_thread_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace sf {
namespace {

TEST(GameThreadQueue, StepsPostedFromOtherThreadsRunOnTheDrainingThreadInOrderPerThread) {
    GameThreadQueue q;
    std::vector<int> seen[2];
    const auto drainer = std::this_thread::get_id();
    std::atomic<int> offThread{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < 2; ++t)
        posters.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i)
                q.post([&, t, i] {
                    if (std::this_thread::get_id() != drainer) ++offThread;
                    // Needs no lock as long as the steps run only on the draining thread.
                    seen[t].push_back(i);
                });
        });
    // Draining overlaps posting and may find the queue empty, so the loop counts to 2 x 500 steps.
    size_t ran = 0;
    while (ran < 1000) ran += q.drain();
    for (auto& p : posters) p.join();
    EXPECT_EQ(ran, 1000u);
    EXPECT_EQ(offThread.load(), 0);
    for (auto& s : seen) {
        ASSERT_EQ(s.size(), 500u);
        for (int i = 0; i < 500; ++i) EXPECT_EQ(s[i], i);
    }
}

TEST(GameThreadQueue, AStepPostedWhileDrainingWaitsForTheNextDrain) {
    GameThreadQueue q;
    int second = 0;
    q.post([&] { q.post([&] { ++second; }); });
    EXPECT_EQ(q.drain(), 1u);
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(q.empty());
    EXPECT_EQ(q.drain(), 1u);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(q.empty());
}

}  // namespace
}  // namespace sf
