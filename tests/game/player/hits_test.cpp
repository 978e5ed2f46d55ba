// What hits do to the ship: the shield after a respawn, losing the second ship first, death with
// and without lives left, the hit cooldown and kill timer, the tractor beam and capture.
#include "ship_scene.h"

namespace sf::game::ship_fixture {
namespace {

using Hits = ShipScene;

// An enemy shot that stays where it is put (enemy shots below the top band have no direction).
Entity* shotAt(ShipScene& s, Vec3 at) { return s.spawnPooled("ship/enemy_shot", at); }

bool visible(ShipScene& s) { return s.ship->_rend->enabled(); }

TEST_F(Hits, KillWithLivesLeftRespawnsThroughTheGameManagerUnderAShield) {
    gm().arcade = true;
    ship->boostIcon();
    Entity* shot = shotAt(*this, shipPos());
    h.frames(3);
    EXPECT_FALSE(shot->activeSelf());  // the shot that hit is gone
    EXPECT_FALSE(visible(*this));
    EXPECT_TRUE(ship->respawning);
    EXPECT_FALSE(ship->mytrig->enabled());
    EXPECT_EQ(gm().lives, 2);  // the respawn routine took a life at once
    EXPECT_EQ(ship->powerupboostcount, 0);
    EXPECT_FALSE(ship->powerupboost[0]->activeSelf());
    auto heard = sounds.names();
    EXPECT_EQ(countOf(heard, "shipExplosion"), 1);
    EXPECT_EQ(countOf(heard, "gameover"), 0);
    EXPECT_NE(world().find("death"), nullptr);  // the explosion where the ship was

    seconds(2.4);
    EXPECT_FALSE(visible(*this));
    seconds(0.2);  // 2.5 s after the kill
    EXPECT_TRUE(visible(*this));
    EXPECT_FALSE(ship->respawning);
    EXPECT_TRUE(ship->shields->activeSelf());

    // Under the shield an enemy shot is turned away and the trigger stays off until it drops.
    h.frames(30);
    ship->mytrig->setEnabled(true);
    Entity* second = shotAt(*this, shipPos());
    h.frames(3);
    EXPECT_FALSE(second->activeSelf());
    EXPECT_TRUE(visible(*this));
    EXPECT_EQ(gm().lives, 2);
    EXPECT_EQ(countOf(sounds.names(), "shieldhit"), 1);
    EXPECT_FALSE(ship->mytrig->enabled());

    seconds(2.0);  // 2.5 s of shield
    EXPECT_FALSE(ship->shields->activeSelf());
    EXPECT_TRUE(ship->mytrig->enabled());
    Entity* third = shotAt(*this, shipPos());
    h.frames(3);
    EXPECT_FALSE(third->activeSelf());
    EXPECT_FALSE(visible(*this));
    EXPECT_EQ(gm().lives, 1);
}

TEST_F(Hits, AnEnemyTouchingTheShieldedShipIsRemovedAndTheShipSurvives) {
    ship->Respawn();
    h.frames(2);
    for (const char* what : {"ship/enemy", "ship/rock"}) {
        SCOPED_TRACE(what);
        ship->mytrig->setEnabled(true);
        Entity* e = spawnPooled(what, shipPos());
        h.frames(4);
        EXPECT_FALSE(e->activeSelf());
        EXPECT_TRUE(visible(*this));
        EXPECT_EQ(gm().lives, 3);
    }
}

TEST_F(Hits, TheSecondShipIsLostFirst) {
    ship->doubleShip();
    gm().arcade = true;
    ship->boostIcon();
    ship->boostIcon();
    Entity* shot = shotAt(*this, shipPos());
    h.frames(3);
    EXPECT_FALSE(shot->activeSelf());
    EXPECT_FALSE(ship->player2->activeSelf());
    EXPECT_FALSE(ship->doubleFire);
    EXPECT_FALSE(ship->childCollider->enabled());
    EXPECT_TRUE(visible(*this));  // the ship flies on
    EXPECT_TRUE(ship->mytrig->enabled());
    EXPECT_EQ(gm().lives, 3);
    EXPECT_EQ(ship->powerupboostcount, 0);
    EXPECT_EQ(countOf(sounds.names(), "shipExplosion"), 1);
    h.frames(2);
    EXPECT_FALSE(ship->player2->activeSelf());  // the next shots do not bring it back
    EXPECT_EQ(volley().size(), 1u);
}

TEST_F(Hits, KillWithNoLivesLeftOpensTheContinuePanel) {
    gm().lives = 0;
    Entity* panel = gm().rewardVideo.get();
    ship->_Kill();
    auto heard = sounds.names();
    EXPECT_EQ(countOf(heard, "gameover"), 1);
    EXPECT_EQ(countOf(heard, "shipExplosion"), 0);
    EXPECT_FALSE(visible(*this));
    seconds(3.4);
    EXPECT_FALSE(panel->activeSelf());
    seconds(0.2);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(gm().lives, 0);
    seconds(3);
    EXPECT_FALSE(visible(*this));  // nobody respawns the ship until a continue
}

TEST_F(Hits, HitCooldownAndKillTimer) {
    // Two shots in the same step: the cooldown takes the first and lets the other fly on.
    ship->doubleShip();
    Entity* a = shotAt(*this, shipPos());
    Entity* b = shotAt(*this, shipPos() + Vec3{0.05f, 0, 0});
    h.frames(3);
    EXPECT_NE(a->activeSelf(), b->activeSelf());
    EXPECT_FALSE(ship->player2->activeSelf());
    EXPECT_TRUE(visible(*this));
    ObjectPool::remove(a->activeSelf() ? a : b);
    h.frames(2);

    // A kill right after a kill is ignored; one after the kill timer is not.
    ship->doubleShip();
    ship->_Kill();
    EXPECT_FALSE(ship->player2->activeSelf());
    ship->_Kill();
    EXPECT_TRUE(visible(*this));
    h.frames(4);  // past 0.05 s
    ship->_Kill();
    EXPECT_FALSE(visible(*this));
    EXPECT_EQ(gm().lives, 2);
}

TEST_F(Hits, ShotsOfTheShipItselfAreNoHit) {
    for (Entity* s : volley()) s->setPosition(shipPos());
    h.frames(3);
    EXPECT_TRUE(visible(*this));
    EXPECT_EQ(gm().lives, 3);
}

TEST_F(Hits, TractorBeamHoldsTheShipUntilItLetsGo) {
    Entity* beam = spawn("ship/beam", shipPos());
    h.frames(3);
    EXPECT_FALSE(ship->fire);
    EXPECT_FALSE(ship->canMove);
    beam->setPosition({0, 3, 0});
    h.frames(3);
    EXPECT_TRUE(ship->fire);
    EXPECT_TRUE(ship->canMove);
}

TEST_F(Hits, CaptureInTheSuperStateKeepsTheSuperLook) {
    ship->doubleShip();
    ship->doubleShip();
    ASSERT_TRUE(ship->anim->getBool("isSuper"));
    ship->_Capture();
    EXPECT_FALSE(visible(*this));
    EXPECT_FALSE(ship->superFire);
    EXPECT_TRUE(ship->anim->getBool("isSuper"));
    EXPECT_EQ(countOf(sounds.names(), "whirlsuckup"), 1);
    EXPECT_EQ(gm().lives, 2);
    seconds(2.6);
    ASSERT_TRUE(visible(*this));
    seconds(1.2);  // back in view and in place
    std::vector<std::string> names;
    for (Entity* s : volley()) names.push_back(s->name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"l1", "l3"}));

    // In that state a second-ship power-up brings no second ship and "powerup1" no points.
    int before = score().scoreCount;
    spawnPooled("ship/powerup1", shipPos());
    h.frames(3);
    EXPECT_FALSE(ship->player2->activeSelf());
    EXPECT_EQ(score().scoreCount, before);

    // A kill ends the super look.
    ship->shields->setActive(false);
    ship->_Kill();
    EXPECT_FALSE(ship->anim->getBool("isSuper"));
}

TEST_F(Hits, CaptureWithTheSecondShipTakesOnlyTheSecondShip) {
    ship->doubleShip();
    ship->_Capture();
    EXPECT_FALSE(ship->player2->activeSelf());
    EXPECT_TRUE(visible(*this));
    EXPECT_TRUE(ship->fire);
    EXPECT_TRUE(ship->canMove);
    EXPECT_EQ(gm().lives, 3);
}

}  // namespace
}  // namespace sf::game::ship_fixture
