// The boss path mover: the hover's x from its draws; the end of a one-way path, parked on the
// formation point with the attack scheduler on or switched off without one; and the circling
// sequence's yoyo loops and hover.
#include "game/player/ship_scene.h"

#include "game/bosses/boss_move.h"
#include "game/enemies/flight/attack_enabled.h"
#include "platform/render/animator.h"

namespace sf::game::ship_fixture {
namespace {

struct BossPath : ShipScene {};

TEST(BossMoveHover, XFromTheTwoDraws) {
    struct Case {
        int first, second;
        float x;
    };
    const Case cases[] = {{1, 9999, 0}, {49, 1000, 0}, {50, 1000, 1}, {99, 5000, 1}, {50, 5001, -1}, {99, 9999, -1}};
    for (const Case& c : cases) EXPECT_EQ(bossMove::hoverX(c.first, c.second), c.x) << c.first << " " << c.second;
}

TEST_F(BossPath, AOneWayPathEndsOnTheFormationPointOrSwitchesOff) {
    for (bool withSpot : {true, false}) {
        SCOPED_TRACE(withSpot);
        Entity* group = world().createEntity("Group");
        auto* attack = group->addComponent<AttackEnabled>();
        attack->setEnabled(false);
        Entity* e = world().createEntity("Boss", group);
        e->setPosition({0, 5, 0});
        auto* mover = e->addComponent<bossMove>();
        mover->seq1 = true;
        mover->canMove = true;
        mover->duration = 4;
        mover->waypoints1 = {{1, 4, 0}, {-1, 3, 0}, {0, 2, 0}};
        mover->xmlRawFile.clear();
        Entity* spot = nullptr;
        if (withSpot) {
            spot = world().createEntity("Spot");
            spot->setPosition({0.5f, 3.5f, 0});
            mover->formationPoint = spot;
        }
        seconds(3);
        if (withSpot) {
            EXPECT_TRUE(e->activeSelf());
            EXPECT_LT(distance(e->position(), spot->position()), 1e-3f);
            EXPECT_TRUE(attack->enabled());
        } else {
            EXPECT_FALSE(e->activeSelf());
        }
    }
}

TEST_F(BossPath, TheCirclingSequenceRunsItsLoopsThenHoversWithTheAlternateWeapon) {
    Entity* e = world().createEntity("Boss");
    e->setPosition({0, 5, 0});
    e->addComponent<SpriteRenderer>();
    auto* anim = e->addComponent<Animator>();
    Entity* gun = world().createEntity("AltGun", e);
    gun->setActive(false);
    auto* mover = e->addComponent<bossMove>();
    mover->seq3 = true;
    mover->canMove = true;
    mover->duration = 8;  // a quarter of it, 2 units per second, on the looping path
    mover->waypoints2 = {{1, 3, 0}, {-1, 3, 0}};  // 3 units a pass from (0, 3)
    mover->loopCount = 3;
    mover->alternateFire = gun;
    seconds(4.1);  // at the start of the loops
    EXPECT_LT(distance(e->position(), {0, 3, 0}), 0.2f);
    seconds(1.5);  // the end of the first pass, out
    EXPECT_LT(distance(e->position(), {-1, 3, 0}), 0.2f);
    seconds(1.5);  // back
    EXPECT_LT(distance(e->position(), {0, 3, 0}), 0.2f);
    EXPECT_FALSE(gun->activeSelf());
    seconds(1.6);  // and out again: the hover begins, turned over, the weapon on
    EXPECT_TRUE(gun->activeSelf());
    EXPECT_FALSE(anim->getBool("isShooting"));
    seconds(4.2);
    EXPECT_TRUE(anim->getBool("isShooting"));
    EXPECT_NEAR(e->position().y, bossMove::kHoverY, 1e-3);
    seconds(2.1);  // the hover ends: weapon off, and the next turn of the loop is under way
    EXPECT_FALSE(gun->activeSelf());
    EXPECT_FALSE(anim->getBool("isShooting"));
}

}  // namespace
}  // namespace sf::game::ship_fixture
