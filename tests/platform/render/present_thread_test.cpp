// The present thread: one run per start, waited for, its errors handed back to the caller.
#include "platform/render/detail/present_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace sf::detail {
namespace {

TEST(PresentThread, RunsOncePerStartOffTheCallersThreadAndHandsBackWhatItThrew) {
    int runs = 0;
    std::thread::id ranOn;
    bool fail = false;
    PresentThread t([&] {
        ++runs;
        ranOn = std::this_thread::get_id();
        if (fail) throw std::runtime_error("window gone");
    });
    t.wait();  // nothing started: returns at once
    EXPECT_EQ(runs, 0);
    for (int i = 1; i <= 3; ++i) {
        t.start();
        t.wait();
        EXPECT_EQ(runs, i);
    }
    EXPECT_NE(ranOn, std::this_thread::get_id());
    fail = true;
    t.start();
    EXPECT_THROW(t.wait(), std::runtime_error);
    EXPECT_NO_THROW(t.wait()) << "thrown once";
    fail = false;
    t.start();
    t.wait();
    EXPECT_EQ(runs, 5) << "runs go on after one threw";
}

TEST(PresentThread, StopsOnlyAfterTheRunUnderWay) {
    std::atomic<int> runs{0};
    {
        PresentThread t([&] { ++runs; });
        t.start();
    }
    EXPECT_EQ(runs.load(), 1);
}

}  // namespace
}  // namespace sf::detail
