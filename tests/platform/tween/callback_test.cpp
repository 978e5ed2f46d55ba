/*
 * Checks that each Callback owns its own copy of what its lambda captured. The captures are
 * shared_ptrs, so use counts show when one is copied, moved or destroyed.
 */
#include "platform/tween/callback.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace sf {
namespace {

TEST(Callback, CopiesAndMovesKeepTheirOwnCapture) {
    int calls = 0;
    auto counter = std::make_shared<int>(0);
    Callback<int(int)> a = [&calls, counter](int step) { ++calls; return *counter += step; };
    EXPECT_EQ(counter.use_count(), 2);
    Callback<int(int)> b = a;  // shares the pointer, owns a copy of the lambda
    EXPECT_EQ(counter.use_count(), 3);
    EXPECT_EQ(a(2), 2);
    EXPECT_EQ(b(3), 5);
    Callback<int(int)> c = std::move(a);
    EXPECT_FALSE(a);
    EXPECT_EQ(c(1), 6);
    // The move handed a's capture to c instead of copying it, so the count stays at 3: counter, b
    // and c.
    EXPECT_EQ(counter.use_count(), 3);
    b = nullptr;
    c.reset();
    EXPECT_EQ(counter.use_count(), 1);  // captures are destroyed with the callback
    EXPECT_EQ(calls, 3);
}

TEST(Callback, AssignmentReplacesTheOldCapture) {
    auto first = std::make_shared<int>(1), second = std::make_shared<int>(2);
    Callback<int()> f = [first] { return *first; };
    Callback<int()> g = [second] { return *second; };
    f = g;
    EXPECT_EQ(f(), 2);
    EXPECT_EQ(first.use_count(), 1);
    // f already holds a copy of second, which must go as g's capture moves in. That leaves second
    // and f, a count of 2.
    f = std::move(g);
    EXPECT_EQ(f(), 2);
    EXPECT_EQ(second.use_count(), 2);
}

TEST(Callback, HoldsFourPointersOfCapture) {
    int a = 1, b = 2, c = 3, d = 4;
    Callback<int()> f = [&a, &b, &c, &d] { return a + b + c + d; };
    EXPECT_EQ(f(), 10);
    static_assert(Callback<void()>::kCapacity == 4 * sizeof(void*));
}

}  // namespace
}  // namespace sf
