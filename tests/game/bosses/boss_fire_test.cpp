// The boss's own gun: fan angles and velocities, muzzles, the special-shot chance, the switch to
// enrage at half health, and the whole-number step of the radial burst.
#include "game/player/ship_scene.h"

#include "game/bosses/boss_fire.h"
#include "game/bosses/boss_health.h"

namespace sf::game::ship_fixture {
namespace {

struct BossGun : ShipScene {
    BossFire* gun = nullptr;
    bossHealth* health = nullptr;
    Entity* boss = nullptr;

    void SetUp() override {
        // The base set-up must come first, since everything below creates entities in the world it
        // prepares.
        ShipScene::SetUp();
        boss = world().createEntity("Boss");
        // The position matters beyond looks: the velocities expected in the fan test are computed
        // from these same coordinates, 0.5 and 3.
        boss->setPosition({0.5f, 3, 0});
        health = boss->addComponent<bossHealth>();
        health->enemyMaxHp = 10;
        gun = boss->addComponent<BossFire>();
        gun->_mStates = BossFire::mState::fireType2;  // starts no generator of its own
        gun->projectile.name = "ship/boss_shot";
        gun->specialProjectile.name = "ship/boss_shot";
        h.frames(1);
        // Drops whatever the first frame may have fired, so each test counts only its own shots.
        clearBossShots();
    }
    std::vector<Entity*> bossShots() {
        std::vector<Entity*> out;
        world().findAllWithTag("enemyProjectile", out);
        return out;
    }
    void clearBossShots() {
        // The loop runs over a separate list returned by bossShots, so taking shots out of the
        // world does not disturb it.
        for (Entity* s : bossShots()) ObjectPool::remove(s);
    }
    static Vec2 velocity(Entity* s) { return s->getComponent<Rigidbody2D>()->velocity(); }
};

TEST_F(BossGun, AFanSpreadsItsShotsEvenlyBetweenItsAngles) {
    struct Case {
        float start, end;
        int divisions;
        std::vector<float> degrees;
    };
    // The number of divisions counts the gaps, not the shots: 4 divisions from 90 to 270 make
    // steps of 45 degrees and 5 shots. Zero divisions must still give one shot and not divide by
    // zero.
    const Case cases[] = {
        {90, 270, 4, {90, 135, 180, 225, 270}},
        {90, 270, 2, {90, 180, 270}},
        {0, 180, 1, {0, 180}},
        {120, 300, 0, {120}},  // no divisions: a single shot at the start angle
    };
    const float x = 0.5f, y = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.divisions);
        gun->startAngle = c.start;
        gun->endAngle = c.end;
        gun->numProjectiles = c.divisions;
        clearBossShots();
        gun->Fire();
        std::vector<Entity*> shots = bossShots();
        ASSERT_EQ(shots.size(), c.degrees.size());
        std::vector<Vec2> got, want;
        for (Entity* s : shots) got.push_back(velocity(s));
        for (float a : c.degrees) {
            const float t = a * BossFire::kPi / 180;
            // The expected velocity is the point one unit from the boss at that angle, with y
            // negated. For 180 degrees at (0.5, 3) that is (0.5, -2); for 90 degrees it is (1.5,
            // -3).
            want.push_back({x + std::sin(t), -(y + std::cos(t))});
        }
        // The shots come back in no promised order, so both lists are sorted the same way before
        // they are compared pair by pair.
        auto byX = [](Vec2 a, Vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
        std::sort(got.begin(), got.end(), byX);
        std::sort(want.begin(), want.end(), byX);
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(got[i].x, want[i].x, 1e-4);
            EXPECT_NEAR(got[i].y, want[i].y, 1e-4);
        }
    }
    // The straight-down shot of the half circle.
    gun->startAngle = 90, gun->endAngle = 270, gun->numProjectiles = 4;
    clearBossShots();
    gun->Fire();
    int down = 0;
    for (Entity* s : bossShots())
        if (std::abs(velocity(s).x - x) < 1e-4f && std::abs(velocity(s).y + (y - 1)) < 1e-4f) ++down;
    EXPECT_EQ(down, 1);
}

TEST_F(BossGun, EachMuzzleFiresTheWholeFanFromItsOwnPlace) {
    const Vec3 at[] = {{-1, 2, 0}, {0, 2.5f, 0}, {1, 2, 0}};
    for (const Vec3& p : at) {
        Entity* m = world().createEntity("Muzzle", boss);
        m->setPosition(p);
        gun->muzzles.push_back(m);
    }
    gun->numProjectiles = 4;
    gun->Fire();
    std::vector<Entity*> shots = bossShots();
    // Three muzzles with 5 shots each make 15. The exact count also shows that the boss's own
    // position adds no fan once muzzles are set.
    ASSERT_EQ(shots.size(), 15u);
    for (const Vec3& p : at)
        EXPECT_EQ(std::count_if(shots.begin(), shots.end(), [&](Entity* s) { return distance(s->position(), p) < 1e-4f; }), 5);
}

TEST_F(BossGun, ASpecialShotComesExactlyOnDrawsBelowTheThreshold) {
    gun->chancePercentage = 0.5f;
    int fired = 0;
    for (int i = 0; i < 400; ++i) {
        clearBossShots();
        gun->fireLaser_type2();
        const bool shot = !bossShots().empty();
        // The gun keeps its last draw in chance, so each shot can be checked against the draw that
        // decided it. A percentage of 0.5 lets draws up to 49 fire. The two checks after the loop
        // make sure both outcomes occurred.
        EXPECT_EQ(shot, gun->chance <= 49) << gun->chance;
        fired += shot;
    }
    EXPECT_GT(fired, 0);
    EXPECT_LT(fired, 400);
}

TEST_F(BossGun, AFanAtHalfHealthOrLessEnragesTheGun) {
    struct Case {
        float hp;
        bool enraged;
    };
    // The maximum is 10, so 5 is exactly half and must already count; 6 must not.
    for (const Case c : {Case{6, false}, Case{5, true}, Case{1, true}}) {
        SCOPED_TRACE(c.hp);
        health->enemyCurrentHP = c.hp;
        gun->_mStates = BossFire::mState::fireType1;
        gun->Fire();
        // Fire only sets the enraged state. The next frame starts the chain and returns the state
        // to fireType1, so the state is checked both before and after that frame.
        EXPECT_EQ(gun->_mStates, c.enraged ? BossFire::mState::_enrage : BossFire::mState::fireType1);
        h.frames(1);
        EXPECT_EQ(gun->_mStates, BossFire::mState::fireType1);  // the enrage chain has started
    }
    const float start = gun->startAngle;
    seconds(15.1);
    EXPECT_EQ(gun->numProjectiles, 10);
    // The cases with 5 and 1 health each started a chain, and both run to their end during these
    // 15.1 s. Each takes 2.5 degrees off the start angle, 5 in all.
    EXPECT_FLOAT_EQ(gun->startAngle, start - 2.5f * 2);  // two chains, one per enraged fan
}

TEST_F(BossGun, ARadialBurstStepsByAWholeNumberOfDegrees) {
    gun->numProjectiles = 180;  // an even ring
    gun->projectileSpeed = 3;
    // The burst draws its own shot count, from 5 to 34, independent of the 180 set above, so
    // several rounds are needed to see different counts.
    for (int round = 0; round < 20; ++round) {
        clearBossShots();
        gun->spawnProjectiles(0, gun->projectile);
        std::vector<Entity*> shots = bossShots();
        const int n = int(shots.size());
        ASSERT_GE(n, 5);
        ASSERT_LE(n, 34);
        // Integer division, as the burst itself steps: 7 shots give 51 degrees, and 7 * 51 is 357,
        // so the ring does not close evenly.
        const int step = 360 / n;
        std::vector<float> angles;
        for (Entity* s : shots) {
            const Vec2 v = velocity(s);
            EXPECT_NEAR(v.length(), 3, 1e-4);
            angles.push_back(std::atan2(v.x, -v.y) * 180 / BossFire::kPi);  // back to the drawn angle
        }
        for (int k = 0; k < n; ++k) {
            const float a = float(90 + k * step);
            // atan2 returns angles from -180 to 180, while the expected ones run upwards from 90.
            // A shot drawn at 270 comes back as -90, so angles are compared modulo 360, and a
            // difference just under 360 also counts as equal.
            auto same = [&](float g) {
                const float d = std::fmod(std::abs(g - a), 360.f);
                return d < 1e-2f || d > 360 - 1e-2f;
            };
            EXPECT_TRUE(std::any_of(angles.begin(), angles.end(), same))
                << "count " << n << " shot " << k;
        }
    }
}

}  // namespace
}  // namespace sf::game::ship_fixture
