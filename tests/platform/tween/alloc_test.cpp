// Starting tweens once the pools are warm allocates nothing: counted with a replaced global
// operator new (this test program only).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/tween/fake_binding.h"
#include "platform/tween/tweens.h"

namespace {
std::atomic<long> gAllocations{0};
}

// Out of line, so the compiler does not pair an inlined malloc with a delete and warn.
[[gnu::noinline]] void* operator new(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

namespace sf {
namespace {

TEST(TweenAllocations, NoneWhenStartingAndPlayingTweensOnceWarm) {
    test::FakeBinding objects;
    objects.objects.reserve(600);
    std::vector<TweenTarget> ships;
    for (int i = 0; i < 500; ++i) ships.push_back(objects.add({static_cast<float>(i % 10), 0, 0}));
    Tweens tweens(objects, 64);  // small on purpose: the first round has to grow the pools
    const std::vector<Vec3> dive{{1, 2, 0}, {2, 0, 0}, {0, -2, 0}, {-1, 1, 0}, {0, 3, 0}, {2, 2, 0}};
    int waypoints = 0, completions = 0;
    float value = 0;

    auto round = [&] {
        for (TweenTarget s : ships) {
            tweens.path(s, dive, 6, PathType::CatmullRom, PathMode::Sidescroller2D, 10)
                .setSpeedBased()
                .setLookAt(0.01f, {0, 0, 1}, {1, 0, 0})
                .onWaypointChange([&waypoints](int i) { waypoints += i; })
                .onComplete([&completions] { ++completions; });
            tweens.sequence()
                .append(tweens.moveX(s, 1, 0.2f))
                .join(tweens.rotate(s, {0, 0, 180}, 0.2f))
                .appendCallback([&completions] { ++completions; })
                .append(tweens.punchScale(s, {0.2f, 0.2f, 0}, 0.2f));
        }
        tweens.tweenFloat(&value, 1, 0.5f).setLoops(3, LoopType::Yoyo);
        for (int frame = 0; frame < 400 && tweens.liveCount() > 0; ++frame) tweens.update(1 / 60.0f, 1 / 60.0f);
    };

    round();
    ASSERT_EQ(tweens.liveCount(), 0);
    ASSERT_EQ(completions, 1000);
    const int pooled = tweens.pooledCount();
    EXPECT_GT(pooled, 64);  // the first round grew the pools
    const long before = gAllocations.load();
    round();
    EXPECT_EQ(gAllocations.load() - before, 0);
    EXPECT_EQ(tweens.pooledCount(), pooled);
    EXPECT_EQ(completions, 2000);
    EXPECT_GT(waypoints, 0);
}

}  // namespace
}  // namespace sf
