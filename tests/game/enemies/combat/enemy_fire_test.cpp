// Enemy fire: volley sizes and spacing, the burst of one or two shots, shot speeds by level and
// by distance to the ship, shots leaving the playfield, rings, and the random-fire height line.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "game/enemies/combat/enemy_fire.h"
#include "game/enemies/combat/enemy_projectile_controller.h"
#include "game/enemies/combat/enemy_shoot.h"
#include "game/fixtures/attack/attack_scene.h"
#include "platform/storage/prefs.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/pool/pool.h"

using namespace sf;
using namespace sf::game;

namespace {

// Guns are driven mostly by hand: a test sets nextFire, calls the firing method and counts the
// shots by tag. Each measurement therefore has to clear or destroy its shots before the next one.
struct EnemyFire : attack_fixture::AttackScene {
    // A lone enemy held still at `at`, its gun started.
    enemyFire* gunAt(Vec3 at) {
        Entity* e = spawn("enemies/e2", at);
        e->getComponent<MoveToStart>()->setEnabled(false);  // which also switches the gun off
        auto* gun = e->getComponent<enemyFire>();
        gun->setEnabled(true);
        frames(2);
        // Put back in place because the enemy may have moved during the two frames, and the tests
        // depend on its exact position.
        e->setPosition(at);
        return gun;
    }
    std::vector<Entity*> shots() {
        std::vector<Entity*> out;
        world().findAllWithTag("enemyProjectile", out);
        return out;
    }
    // Shots go back through the pool instead of being destroyed, so the loops of hundreds of
    // volleys can reuse them. The counts rely on shots() no longer finding a returned shot.
    void clearShots() {
        for (Entity* s : shots()) ObjectPool::remove(s);
    }
    ObjectPool& pool() { return *world().service<ObjectPool>(); }
};

// The shares are 3/9, 4/9 and 2/9, which make up the whole: about 600, 800 and 400 of the 1800
// volleys. The margin of 0.04 is 72 volleys, over three standard deviations even for the widest
// share, so chance rarely fails the test.
TEST_F(EnemyFire, ABossVolleyIsOneTwoOrThreeShots) {
    enemyFire* gun = gunAt({0, 3, 0});
    gun->boss = true;
    std::map<size_t, int> sizes;
    const int n = 1800;
    for (int i = 0; i < n; ++i) {
        // A time in the past makes the gun due at once. No frame runs in this loop, so the clock
        // stands still and the shots have no time to move or expire before they are counted.
        gun->nextFire = -1;
        gun->fireLaser();
        ++sizes[shots().size()];
        clearShots();
    }
    // Checked before the shares are read, because indexing the map with a missing size would add
    // that size to it.
    EXPECT_EQ(sizes.size(), 3u);
    EXPECT_NEAR(sizes[1] / double(n), 1.0 / 3, 0.04);
    EXPECT_NEAR(sizes[2] / double(n), 4.0 / 9, 0.04);
    EXPECT_NEAR(sizes[3] / double(n), 2.0 / 9, 0.04);
}

TEST_F(EnemyFire, AVolleyIsFollowedByAPauseOfTheFireRatePlusOneToFourSeconds) {
    enemyFire* gun = gunAt({0, 3, 0});
    gun->fireRate = 0.5f;
    std::map<int, int> pauses;
    for (int i = 0; i < 200; ++i) {
        gun->nextFire = -1;
        gun->fireLaser();
        const double clock = world().time().time;
        // What is left after the clock and the fire rate must be a whole number of seconds. With a
        // rate of 0.5 and a pause of 2, the next volley is due at clock + 2.5.
        const double pause = gun->nextFire - clock - gun->fireRate;
        EXPECT_NEAR(pause, std::round(pause), 1e-4);
        ++pauses[int(std::lround(pause))];
        const float next = gun->nextFire;
        gun->fireLaser();
        EXPECT_EQ(gun->nextFire, next) << "no second volley meanwhile";
    }
    // Four different whole numbers with 1 the smallest and 4 the largest can only be 1, 2, 3 and
    // 4.
    EXPECT_EQ(pauses.size(), 4u);
    EXPECT_EQ(pauses.begin()->first, 1);
    EXPECT_EQ(pauses.rbegin()->first, 4);
}

TEST_F(EnemyFire, ABurstIsOneShotOrTwoJustBelowTheEnemyAndSwitchesTheGunOff) {
    enemyFire* gun = gunAt({0, 3, 0});
    int twos = 0;
    const int n = 200;
    for (int i = 0; i < n; ++i) {
        // The burst switches the gun off when it ends, so every round has to switch it on again.
        gun->setEnabled(true);
        gun->Fire();
        // Time enough for the second shot, if there is one, to appear and for the gun to switch
        // off.
        frames(8);
        const auto s = shots();
        ASSERT_TRUE(s.size() == 1 || s.size() == 2) << s.size();
        for (Entity* shot : s) {
            EXPECT_GE(shot->position().x, -0.45f - 0.1f);
            EXPECT_LE(shot->position().x, 0.15f + 0.1f);
        }
        twos += s.size() == 2;
        EXPECT_FALSE(gun->enabled());
        clearShots();
    }
    EXPECT_NEAR(twos / double(n), 0.5, 0.1);
}

TEST_F(EnemyFire, ShotSpeedsByLevelAndByDistanceToTheShip) {
    // The ship's aim point is at (0, -2.25); closeDistance 1.75; template speed 5.
    struct Case {
        int level;
        bool arcade;
        Vec3 from;
        float speed;          // units per second along the shot's heading
        bool straightDown;    // spawned low: heading (0, -0.9)
    };
    // The rows fit half the shot's own speed, plus 0.0125 per level, minus 0.25. Level 0 gives 0.5
    // * 4 - 0.25 = 1.75, arcade level 2 gives 2.5 + 0.025 - 0.25 = 2.275, and level 12 gives 2.625
    // + 0.15 - 0.25 = 2.525.
    const std::vector<Case> cases{
        {0, false, {0, 1, 0}, 0.5f * 4 - 0.25f, true},                      // slowed (5 / 1.25), far above
        {0, false, {2, 6, 0}, 0.5f * 4 - 0.25f, false},                     // aimed from high up
        {2, true, {2, 6, 0}, 0.5f * 5 + 0.025f - 0.25f, false},             // arcade keeps the template speed
        {12, false, {2, 6, 0}, 0.5f * 5.25f + 0.15f - 0.25f, false},        // faster from level 11
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << " from " << c.from.x << "," << c.from.y);
        gm().level = c.level;
        gm().arcade = c.arcade;
        // A fresh instance each time: the level adjustment happens once per instance.
        Entity* shot = world().instantiate("shots/enemy_shot", c.from, Quat{});
        shot->setActive(false);
        shot->setActive(true);
        frames(1);
        auto* ctl = shot->getComponent<enemyProjectileController>();
        const Vec3 dir = ctl->dir;
        if (c.straightDown) EXPECT_EQ(dir, Vec3(0, -0.9f, 0));
        else EXPECT_NEAR(dir.length(), 1, 1e-4f);
        const Vec3 p0 = shot->position();
        // Speed is taken over the fixed-step time that passed, not over a frame count, since the
        // number of fixed steps in a frame can vary.
        const double t0 = world().time().fixedTime;
        frames(6);
        const float moved = distance(shot->position(), p0);
        const float elapsed = float(world().time().fixedTime - t0);
        // The heading's length scales the speed: straight down at 0.9, the first case covers 1.75
        // * 0.9 = 1.575 units per second.
        EXPECT_NEAR(moved / elapsed, c.speed * dir.length(), 0.02f);
        world().destroy(shot);
        frames(1);
    }
}

TEST_F(EnemyFire, AShotSpeedsUpNearTheShipAndBurstsPastIt) {
    // About 0.9 from the ship's aim point, well within the radius of 1.75.
    Entity* shot = pool().spawn("shots/enemy_shot", {0.5f, -1.5f, 0});  // inside closeDistance
    frames(1);
    auto* ctl = shot->getComponent<enemyProjectileController>();
    const Vec3 p0 = shot->position();
    const double t0 = world().time().fixedTime;
    frames(3);
    // Divided by the heading's length, so the result compares with projectileSpeed whether or not
    // the heading has length 1.
    const float speed = distance(shot->position(), p0) / float(world().time().fixedTime - t0) / ctl->dir.length();
    EXPECT_GE(speed, ctl->projectileSpeed + 0.225f - 1e-3f);
    EXPECT_LE(speed, ctl->projectileSpeed + 0.5f + 1e-3f);
    until([&] { return !shot->activeSelf(); }, 3);
    EXPECT_FALSE(shot->activeSelf()) << "burst and back in the pool";
    // Below the ship it bursts as soon as it leaves the close radius.
    EXPECT_NEAR(distance(shot->position(), {0, -2.25f, 0}), ctl->closeDistance, 0.15f);
    std::vector<Entity*> bursts;
    world().findAllWithTag("", bursts);
    bool burst = false;
    for (Entity* e : bursts) burst = burst || e->name == "burst";
    EXPECT_TRUE(burst);
}

TEST_F(EnemyFire, ShotsLeavingThePlayfieldGoBackToThePool) {
    for (float y : {10.5f, -8.5f}) {
        SCOPED_TRACE(y);
        Entity* shot = pool().spawn("shots/enemy_shot", {0, y, 0});
        frames(3);
        EXPECT_FALSE(shot->activeSelf());
        EXPECT_GE(pool().freeCount("shots/enemy_shot"), 1u);
    }
}

// Shots are 360 / count degrees apart and the last place stays empty. A count of 8 gives steps of
// 45 from 0 to 270 with none at 315, and a count of 1 fires nothing.
TEST_F(EnemyFire, RingsFireOneShotFewerThanTheirCountClockwiseFromStraightUp) {
    Entity* e = spawn("enemies/e2", {0, 2, 0});
    e->getComponent<MoveToStart>()->setEnabled(false);
    auto* ring = e->addComponent<EnemyShoot>();
    ring->spell.name = "shots/ring_shot";
    frames(2);
    e->setPosition({0, 2, 0});
    struct Case {
        int count;
        std::vector<float> angles;
    };
    for (const Case& c : {Case{8, {0, 45, 90, 135, 180, 225, 270}}, Case{1, {}}, Case{4, {0, 90, 180}}}) {
        SCOPED_TRACE(c.count);
        ring->radialShoot(c.count);
        std::vector<Entity*> made;
        world().findAllWithTag("enemyProjectile", made);
        std::vector<float> angles;
        for (Entity* s : made) {
            const Vec2 v = s->getComponent<Rigidbody2D>()->velocity();
            EXPECT_NEAR(v.length(), 15, 1e-3f);
            // With x passed before y, the angle is 0 straight up and grows clockwise, so a shot to
            // the right reads 90. One to the left reads -90 and becomes 270 below.
            float a = std::atan2(v.x, v.y) * 180 / kPi;
            // The small margin keeps rounding noise just under 0 from turning the upward shot into
            // 360.
            if (a < -1e-3f) a += 360;
            angles.push_back(std::round(a));
            EXPECT_EQ(s->position(), Vec3(0, 2, 0));
            world().destroy(s);
        }
        // Sorted because the order in which the tag search returns shots is not part of the rule.
        std::sort(angles.begin(), angles.end());
        EXPECT_EQ(angles, c.angles);
        frames(1);
    }
}

// The drop needs more than 10 lives, and its size depends on the level stored in the prefs, not on
// gm().level: 0.01 with nothing stored, none at 30, 0.7 at 35 and 1.35 at 45.
TEST_F(EnemyFire, TheRandomFireLineDropsOnlyForPlayersWithManyLives) {
    struct Case {
        int storedLevel;  // 0: nothing stored
        int lives;
        float line;
    };
    for (Case c : {Case{0, 11, 0.84f}, Case{0, 10, 0.85f}, Case{35, 11, 0.15f}, Case{45, 11, 0.85f - 1.35f},
                   Case{30, 11, 0.85f}}) {
        SCOPED_TRACE(::testing::Message() << "level " << c.storedLevel << " lives " << c.lives);
        auto* prefs = world().service<Prefs>();
        if (c.storedLevel) prefs->setInt("level", c.storedLevel);
        else prefs->remove("level");
        gm().lives = c.lives;
        enemyFire* gun = gunAt({0, 0, 0});
        EXPECT_NEAR(gun->randomFireLine(), c.line, 1e-5f);
        world().destroy(&gun->entity());
    }
    // And the line is where random fire begins.
    gm().lives = 3;
    for (float dy : {0.02f, -0.02f}) {
        SCOPED_TRACE(dy);
        enemyFire* gun = gunAt({0, enemyFire::kRandomFireHeight + dy, 0});
        gun->setEnabled(true);
        // At 0.2 % a step, 4,500 steps without fire have a chance of about 0.998^4500, roughly 1
        // in 8,000. Below the line nextFire must still not be positive after the same wait.
        seconds(90);  // 0.2 % a step: with no fire in 4,500 steps something is wrong
        EXPECT_EQ(gun->nextFire > 0, dy > 0);
        world().destroy(&gun->entity());
    }
}

}  // namespace
