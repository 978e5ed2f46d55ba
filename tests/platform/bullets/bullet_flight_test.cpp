// A pattern bullet's flight, and bullets drawn from the pool again and again without a single
// allocation once the pool is warm (counted with a replaced operator new, this program only).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <set>

#include "platform/bullets/bullet_motion.h"
#include "platform/bullets/bullet_pattern_emitter.h"
#include "test_bullets.h"

namespace {
std::atomic<long> gAllocations{0};
}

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

TEST(BulletFlight, SpeedUpSlowDownAndCap) {
    struct Case {
        const char* what;
        float speed, acceleration, maxSpeed;
        float distance;  // after one second at 60 Hz, stepped per frame
    };
    const Case cases[] = {
        {"steady", 2, 0, 0, 2},
        {"speeding up", 2, 4, 0, 2 + 4 * 61 / 120.0f},
        {"speeding up to a cap", 2, 4, 3, 2.883f},
        {"slowing to a stop, then hanging", 2, -4, 0, 0.483f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::BulletRig rig;
        Entity* b = rig.pool.spawn("bullet", {0, 0, 0});
        b->getComponent<BulletMotion>()->launch({0.6f, 0.8f}, c.speed, c.acceleration, c.maxSpeed, 0);
        rig.run(1);
        EXPECT_NEAR(b->position().length(), c.distance, 0.01f);
        EXPECT_NEAR(b->position().x / b->position().length(), 0.6f, 1e-4);
    }
}

TEST(BulletFlight, BackToThePoolWhenItsLifetimeEnds) {
    test::BulletRig rig;
    Entity* b = rig.pool.spawn("bullet", {0, 0, 0});
    b->getComponent<BulletMotion>()->launch({0, -1}, 1, 0, 0, 0.5f);
    rig.run(0.48);
    EXPECT_TRUE(b->activeSelf());
    rig.run(0.05);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(rig.pool.freeCount("bullet"), 1u);
}

// A boss firing a spiral and aimed fans for seconds on end: once the pool holds as many bullets
// as fly at once, every volley reuses them and a frame allocates nothing.
TEST(BulletPool, WarmPoolReusesBulletsWithoutAllocating) {
    test::BulletRig rig;
    Entity* ship = rig.w.createEntity("Ship");
    ship->tag = "Player";
    ship->setPosition({1, -4, 0});
    auto* emitter = rig.w.createEntity("Boss")->addComponent<BulletPatternEmitter>();
    PatternStep spiral;
    spiral.kind = PatternKind::spiral;
    spiral.bullet.name = "bullet";
    spiral.count = 4;
    spiral.turn = 9;
    spiral.spin = 20;
    spiral.repeat = 20;
    spiral.interval = 0.05f;
    spiral.lifetime = 1.5f;
    PatternStep fan = spiral;
    fan.kind = PatternKind::fan;
    fan.aimAtPlayer = true;
    fan.count = 7;
    fan.spread = 50;
    fan.repeat = 3;
    fan.interval = 0.3f;
    fan.pause = 0.2f;
    emitter->steps = {spiral, fan};

    rig.run(7);  // four turns of the 1.75 s pattern: the pool grows to what flies at once
    const size_t warmLaunches = rig.launches.size();
    std::set<Entity*> warm;
    for (const test::Launch& l : rig.launches) warm.insert(l.bullet);
    ASSERT_GT(warm.size(), 50u);

    const long before = gAllocations.load();
    rig.run(7);
    const long allocations = gAllocations.load() - before;

    EXPECT_GT(rig.launches.size() - warmLaunches, 390u);  // 101 a turn
    EXPECT_EQ(allocations, 0);
    for (size_t i = warmLaunches; i < rig.launches.size(); ++i)
        ASSERT_TRUE(warm.count(rig.launches[i].bullet)) << "a bullet made after the pool was warm";
}

}  // namespace
}  // namespace sf
