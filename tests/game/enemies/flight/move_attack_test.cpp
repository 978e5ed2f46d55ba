// Dive attacks: the path dive by level, the special attack's threshold by level, the mirrored
// sweep, the drop to the ship's height, the capture's preconditions, waypoint fire, the
// discard state, and the return that a type-1 dive of a beaming enemy would start without end.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/enemies/combat/capture_player.h"
#include "game/enemies/combat/enemy_fire.h"
#include "game/fixtures/attack/attack_scene.h"
#include "platform/engine/tweening.h"

using namespace sf;
using namespace sf::game;

namespace {

struct Dives : attack_fixture::AttackScene {
    AttackEnabled* atk = nullptr;
    // A fresh idle group; the previous one goes.
    AttackEnabled* fresh() {
        if (atk) world().destroy(&atk->entity());
        frames(1);
        Entity* g = spawn("groups/five_idle");
        atk = g->getComponent<AttackEnabled>();
        seconds(4);
        return atk;
    }
    Entity* member(const char* kind) {
        for (Entity* e : atk->entity().children())
            if (e->name == kind) return e;
        return nullptr;
    }
    struct Flight {
        float minY = 1e9f, maxDx = 0;
        Vec3 homeAt{};  // where formation entry took over
        bool home = false;
    };
    // Sends e and follows it until formation entry takes it back (or `limit` seconds).
    Flight fly(Entity* e, double limit = 8) {
        Flight f;
        const Vec3 start = e->position();
        Ref<Entity> ref = e;
        atk->SetupAattack(e);
        auto* home = e->getComponent<MoveToStart>();
        until([&] {
            if (!ref) return true;
            const Vec3 p = e->position();
            if (p.y < f.minY) {
                f.minY = p.y;
                f.maxDx = std::max(f.maxDx, std::abs(p.x - start.x));
            }
            if (home->enabled()) {
                f.home = true;
                f.homeAt = p;
                return true;
            }
            return false;
        }, limit);
        return f;
    }
};

TEST_F(Dives, ThePathDiveByLevel) {
    enum Type { one, two, three };
    struct Case {
        int level;
        Type type;
    };
    for (Case c : {Case{0, one}, Case{1, one}, Case{2, two}, Case{5, three}, Case{7, one}, Case{8, two}, Case{10, three}}) {
        SCOPED_TRACE(c.level);
        gm().level = c.level;
        fresh();
        ship().entity().setPosition({2.5f, -2.25f, 0});  // out of the diver's way
        Entity* e = member("e2");
        const Flight f = fly(e);
        EXPECT_TRUE(f.home);
        switch (c.type) {
            case one:  // the dive path to y = -7, then the plunge
                EXPECT_NEAR(f.minY, -8, 0.05f);
                EXPECT_GT(f.maxDx, 0.5f);
                break;
            case two:  // straight down to 5 below the ship
                EXPECT_NEAR(f.minY, -2.25f - 5, 0.05f);
                EXPECT_LT(f.maxDx, 1e-3f);
                break;
            case three:  // the sweep stays high and ends in the diver's mirrored column
                EXPECT_GT(f.minY, 0.4f);
                break;
        }
    }
}

TEST_F(Dives, TheSweepOfALeftHandDiverIsMirroredAndEndsAcrossTheCentre) {
    gm().level = 5;
    fresh();
    Entity* e = member("e3");  // child 1: spot (-1.5, 4)
    ASSERT_NEAR(e->position().x, -1.5f, 1e-3f);
    bool passedMirroredStart = false;
    auto* home = e->getComponent<MoveToStart>();
    atk->SetupAattack(e);
    until([&] {
        passedMirroredStart = passedMirroredStart || distance(e->position(), {-2.083043f, 3.081669f, 0}) < 0.05f;
        return home->enabled();
    }, 8);
    EXPECT_TRUE(passedMirroredStart);
    EXPECT_NEAR(e->position().x, 1.5f, 1e-3f);
    EXPECT_NEAR(e->position().y, 4, 1e-3f);
}

TEST_F(Dives, ATypeTwoDiverDropsToFiveBelowTheShip) {
    gm().level = 2;
    fresh();
    ship().entity().setPosition({2.5f, -4, 0});
    EXPECT_NEAR(fly(member("e2")).minY, -9, 0.05f);
}

TEST_F(Dives, TheSpecialAttackNeedsArcadeModeAndLevelFiveAndGetsLikelierWithTheLevel) {
    gm().arcade = true;
    for (int level : {4, 5, 100}) {
        SCOPED_TRACE(level);
        gm().level = level;
        int specials = 0;
        for (uint64_t seed = 1; seed <= 24; ++seed) {
            fresh();
            Entity* e = member("e2");
            dive(e)->specialBulletAttack.name = "fx/drop";
            rng().reseed(seed);
            Random probe = rng();  // the draws the pattern choice is about to make
            const float r = probe.range(0.15f, 0.35f);
            const float v = probe.value();
            const bool expected = level > 4 && v > r + 0.35f - 0.001f * float(level);
            atk->SetupAattack(e);
            // Watched through a handle: a plain diver may meet the ship and die before the time is up.
            Ref<Entity> diver = e;
            bool dropped = false;
            until([&] { return dropped = diver && diver->findChild("drop") != nullptr; }, 2.5);
            EXPECT_EQ(dropped, expected) << "seed " << seed;
            specials += dropped;
        }
        if (level == 4) {
            EXPECT_EQ(specials, 0);
        } else {
            EXPECT_GT(specials, 0);
        }
    }
}

TEST_F(Dives, ACaptureNeedsPermissionABeamAndHeight) {
    struct Case {
        float y;
        bool canCapture, spentBeam;
        bool possible;
    };
    for (Case c : {Case{4, true, false, true}, Case{0.8f, true, false, false}, Case{4, false, false, false},
                   Case{4, true, true, false}}) {
        SCOPED_TRACE(::testing::Message() << "y " << c.y << " canCapture " << c.canCapture << " spent " << c.spentBeam);
        int captures = 0, expected = 0;
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            fresh();
            Entity* e1 = member("e1");
            auto* beam = e1->getComponent<CapturePlayer>();
            if (c.spentBeam) {
                beam->whirl = world().createEntity("spent");
                world().destroy(beam->whirl.get());
                frames(1);
            }
            atk->canCapture = c.canCapture;
            e1->getComponent<MoveToStart>()->setEnabled(false);
            e1->setPosition({e1->position().x, c.y, 0});
            rng().reseed(seed);
            Random probe = rng();
            probe.value();
            probe.value();  // r and v of the special attack
            expected += c.possible && probe.value() > 0.26f;
            dive(e1)->attackPattern();
            captures += beam->enabled();
        }
        EXPECT_EQ(captures, expected);
        if (c.possible) {
            EXPECT_GT(captures, 0);
        }
    }
}

TEST_F(Dives, WaypointFireByChance) {
    struct Case {
        bool arcade;
        int level, waypoint;
        float y, probability;
    };
    for (Case c : {Case{false, 0, 1, 2, 0.81f}, Case{true, 0, 1, 2, 0.9f}, Case{false, 0, 1, 1.25f, 0},
                   Case{false, 6, 0, 2, 0.2f}, Case{false, 5, 0, 2, 0}, Case{true, 9, 2, 2, 0}}) {
        SCOPED_TRACE(::testing::Message() << "arcade " << c.arcade << " level " << c.level << " waypoint " << c.waypoint
                                          << " y " << c.y);
        gm().arcade = c.arcade;
        gm().level = c.level;
        fresh();
        Entity* e = member("e2");
        e->getComponent<MoveToStart>()->setEnabled(false);
        e->setPosition({0, c.y, 0});
        auto* gun = e->getComponent<enemyFire>();
        const int n = 3000;
        int fired = 0;
        for (int i = 0; i < n; ++i) {
            gun->nextFire = -1;
            dive(e)->fireLaserONwaypoint(c.waypoint);
            fired += gun->nextFire > 0;
        }
        EXPECT_NEAR(float(fired) / n, c.probability, 0.03f);
    }
}

TEST_F(Dives, AnEnemyInTheDiscardStateStartsNoDive) {
    fresh();
    Entity* e = member("e2");
    dive(e)->_mStates = MoveAttack::mState::diveDiscard;
    const Vec3 at = e->position();
    atk->SetupAattack(e);
    EXPECT_TRUE(dive(e)->enabled());
    EXPECT_EQ(atk->diving, 0);
    seconds(1);
    EXPECT_FALSE(tweens().isTweening(target(e)));
    EXPECT_EQ(e->position(), at);
    EXPECT_EQ(e->parent(), &atk->entity());
}

TEST_F(Dives, AVisibleBeamingEnemyReturnsOnceInsteadOfWithoutEnd) {
    fresh();
    Entity* e1 = member("e1");
    auto* beam = e1->getComponent<CapturePlayer>();
    e1->getComponent<MoveToStart>()->setEnabled(false);
    beam->setEnabled(true);  // a capture attempt is under way, no ship held
    MoveAttack* d = dive(e1);
    d->_mStates = MoveAttack::mState::diveAttack;
    d->attacking = false;
    // Without a break in the cycle this never returns: return -> pattern -> type-1 -> return...
    d->attackPattern();
    EXPECT_EQ(e1->localPosition(), Vec3(0, 11, 0)) << "returned above the screen";
    EXPECT_TRUE(d->attacking) << "and went on with its dive";
    EXPECT_TRUE(tweens().isTweening(target(e1)));
    seconds(1);
    EXPECT_TRUE(e1->getComponent<MoveToStart>()->enabled()) << "the turn home completed";
}

}  // namespace
