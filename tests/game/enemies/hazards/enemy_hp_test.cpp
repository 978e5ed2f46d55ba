// Rocks: their hit count, the hit that breaks them, what wears them down, the fire reward for
// the player's shots, and what they leave behind.
#include <gtest/gtest.h>

#include <set>

#include "game/enemies/hazards/enemy_hp.h"
#include "game/fixtures/waves/waves_scene.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"

using namespace sf;
using namespace sf::game;

namespace {

// Spawns rocks in a play scene, strikes them by hand and reads back what changed. A rock gets its
// count before one frame is run, so its start-up code sees that value. Hits go straight to the
// trigger handler with the collider of a newly tagged entity, so no shot has to fly or touch
// anything. The results are read from the count, from whether the entity still exists, from the
// player's time to the next shot and from tag searches of the world.
struct Rocks : waves_fixture::PlayScene {
    void SetUp() override {
        PlayScene::SetUp();
        frames(1);
    }
    EnemyHP* rock(int hp, Vec3 at = {0, 2, 0}) {
        Entity* e = spawn("hazards/rock", at);
        auto* r = e->getComponent<EnemyHP>();
        r->hp = hp;
        frames(1);
        return r;
    }
    Entity* shot(const char* tag) {
        Entity* s = world().createEntity("l1");
        s->tag = tag;
        return s;
    }
    void hit(EnemyHP& r, const char* tag) { r.onTriggerEnter(*shot(tag)->addComponent<BoxCollider2D>()); }
    std::vector<Entity*> tagged(const char* tag) {
        std::vector<Entity*> all;
        world().findAllWithTag(tag, all);
        return all;
    }
};

// Zero and negative counts both mean unset, so the loop alternates 0 and -3. Sixty draws over six
// values make it very unlikely that a value is missed, which lets the set be compared exactly.
TEST_F(Rocks, AnUnsetCountIsThirteenToEighteenAndTheRockBreaksOnTheHitAfterZero) {
    std::set<int> drawn;
    for (int i = 0; i < 60; ++i) {
        EnemyHP* r = rock(i % 2 ? 0 : -3);
        drawn.insert(r->hp);
        world().destroy(&r->entity());
    }
    EXPECT_EQ(drawn, (std::set<int>{13, 14, 15, 16, 17, 18}));
    for (int hp : {1, 2, 13}) {
        SCOPED_TRACE(hp);
        EnemyHP* r = rock(hp);
        // The reference turns false once the entity is destroyed, so it can be tested after the
        // last hit, when r must no longer be used.
        Ref<Entity> self = &r->entity();
        for (int i = 0; i < hp; ++i) r->descreaseHP();
        frames(1);
        ASSERT_TRUE(self) << "still whole at 0";
        EXPECT_EQ(r->hp, 0);
        r->descreaseHP();
        frames(1);
        EXPECT_FALSE(self) << "broken on hit " << hp + 1;
    }
}

TEST_F(Rocks, ShotsOfEitherSideWearItDownAndGoBackToTheirPool) {
    for (const char* tag : {"enemyProjectile", "projectile"}) {
        SCOPED_TRACE(tag);
        EnemyHP* r = rock(5);
        hit(*r, tag);
        frames(1);
        EXPECT_EQ(r->hp, 4);
        EXPECT_TRUE(tagged(tag).empty()) << "the shot is used up";
        world().destroy(&r->entity());
    }
    EnemyHP* r = rock(5);
    Entity* other = shot("invaders");
    r->onTriggerEnter(*other->addComponent<BoxCollider2D>());
    EXPECT_EQ(r->hp, 5) << "anything else passes";
}

TEST_F(Rocks, APlayerShotBringsTheNextShotCloserOnlyForOneShipInNormalFire) {
    PlayerController& p = *PlayerController::current;
    Entity* wing = world().createEntity("player2");
    struct Case {
        bool superFire, secondShip;
        float gain;
    };
    for (const Case c : {Case{false, false, 0.1f}, Case{true, false, 0}, Case{false, true, 0}}) {
        SCOPED_TRACE(testing::Message() << "super " << c.superFire << ", second ship " << c.secondShip);
        EnemyHP* r = rock(5);
        p.superFire = c.superFire;
        p.player2 = c.secondShip ? wing : nullptr;
        // Reset for each case so that one gain can't carry into the next: normal fire with one
        // ship goes from 5 to 4.9, the other two stay at 5.
        p.nextFire = 5;
        hit(*r, "projectile");
        EXPECT_NEAR(p.nextFire, 5 - c.gain, 1e-6f);
        hit(*r, "enemyProjectile");
        EXPECT_NEAR(p.nextFire, 5 - c.gain, 1e-6f) << "an enemy shot earns nothing";
        world().destroy(&r->entity());
        frames(1);
    }
}

TEST_F(Rocks, ABrokenRockLeavesPickUpsAsPowerUpsAndDebrisAsItIs) {
    // Debris always comes (a roll above -1); a pick-up comes one time in ten.
    int drops = 0;
    for (int i = 0; i < 60; ++i) {
        EnemyHP* r = rock(0);
        // The frame inside rock() has already replaced the unset 0 with a drawn count, so zero is
        // written again here to make the next single hit break the rock.
        r->hp = 0;
        r->dropTemplate = waves_fixture::templ("pickups/powerup");
        r->RandomDebris = waves_fixture::templ(i % 2 ? "hazards/debris" : "hazards/debris_powerup");
        r->RandomDebrisPCT = -1;
        r->descreaseHP();
        frames(1);
        // Pick-ups and the power-up debris share this tag, so only the name tells them apart.
        for (Entity* e : tagged("powerup1")) {
            const bool pickUp = e->name == "powerUp";
            ASSERT_TRUE(pickUp || e->name == "debris_powerup") << e->name;
            drops += pickUp;
            auto* box = e->getComponent<BoxCollider2D>();
            EXPECT_TRUE(box->isTrigger && box->enabled());
            EXPECT_FALSE(e->getComponent<Rigidbody2D>()->isKinematic());
            world().destroy(e);
        }
        if (Entity* e = find("debris")) {
            EXPECT_FALSE(e->getComponent<BoxCollider2D>()->enabled()) << "plain debris is left as it is";
            world().destroy(e);
        }
        frames(1);
    }
    // One in ten over 60 rocks gives about 6 pick-ups; the bounds of 1 to 19 leave wide room for
    // chance.
    EXPECT_GT(drops, 0);
    EXPECT_LT(drops, 20);
}

}  // namespace
