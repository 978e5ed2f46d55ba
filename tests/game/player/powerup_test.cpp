// Power-ups on the ship: the second ship, super fire, boost icons and the points each pick-up
// awards.
#include "ship_scene.h"

#include "platform/storage/prefs.h"
#include "platform/ui/text.h"

namespace sf::game::ship_fixture {
namespace {

using Powerups = ShipScene;

// Drops a pick-up on the ship and lets the contact happen.
Entity* pickUp(ShipScene& s, const std::string& templatePath) {
    Entity* p = s.spawnPooled(templatePath, s.shipPos());
    s.h.frames(3);
    return p;
}

int litIcons(ShipScene& s) {
    int n = 0;
    for (auto& icon : s.ship->powerupboost) n += icon->activeSelf();
    return n;
}

TEST_F(Powerups, FirstBringsTheSecondShipTheSecondInARowMakesItSuper) {
    Entity* first = pickUp(*this, "ship/powerup1");
    EXPECT_FALSE(first->activeSelf());  // back in its pool
    ASSERT_TRUE(ship->player2->activeSelf());
    EXPECT_TRUE(ship->doubleFire);
    EXPECT_TRUE(ship->childCollider->enabled());
    EXPECT_NEAR(ship->player2->position().x, shipPos().x + 0.75f, 1e-4f);
    EXPECT_FALSE(ship->anim->getBool("isSuper"));
    auto v = volley();
    ASSERT_EQ(v.size(), 2u);

    pickUp(*this, "ship/powerup1");
    EXPECT_FALSE(ship->player2->activeSelf());
    EXPECT_FALSE(ship->childCollider->enabled());  // the empty place beside the ship takes no hits
    EXPECT_TRUE(ship->anim->getBool("isSuper"));
    EXPECT_TRUE(ship->superFire);
    EXPECT_FALSE(ship->doubleFire);
    std::vector<std::string> names;
    for (Entity* shot : volley()) names.push_back(shot->name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"l1", "l3"}));
    h.frames(2);
    EXPECT_FALSE(ship->player2->activeSelf());  // and it does not come back with the next shots

    // A third one keeps the super look and brings no second ship.
    pickUp(*this, "ship/powerup1");
    EXPECT_FALSE(ship->player2->activeSelf());
    EXPECT_TRUE(ship->anim->getBool("isSuper"));
}

TEST_F(Powerups, AwardByTag) {
    struct Case {
        const char* templatePath;
        int points;
        std::vector<std::string> sounds;
        bool popUp;
        int icons;
        bool super;
    };
    // The pop-up of these fixtures carries no points of its own, but still says "points".
    const Case cases[] = {
        {"ship/powerup", 1000, {"powerup", "points"}, false, 0, false},
        {"ship/powerup1", 200, {"powerup", "points", "points"}, true, 1, false},
        {"ship/powerup2", 1200, {"powerup", "points", "points"}, true, 1, false},
        {"ship/super", 1700, {"powerup", "points", "points", "points"}, true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templatePath);
        // A fresh ship each time: no second ship, no super look, no icons; boss mode for the icons.
        ship->powerupTimer = -1;
        h.frames(1);
        ship->anim->setBool("isSuper", false);
        ship->superFire = false;
        for (auto& icon : ship->powerupboost) icon->setActive(false);
        ship->powerupboostcount = 0;
        gm().arcade = true;
        int before = score().scoreCount;
        sounds.take();

        h.frames(1);
        Entity* p = pickUp(*this, c.templatePath);
        EXPECT_EQ(score().scoreCount - before, c.points);
        auto heard = sounds.names();
        heard.erase(std::remove(heard.begin(), heard.end(), "player_laser"), heard.end());
        std::sort(heard.begin(), heard.end());
        auto expect = c.sounds;
        std::sort(expect.begin(), expect.end());
        EXPECT_EQ(heard, expect);
        EXPECT_FALSE(p->activeSelf());
        Entity* pop = world().find("popup");
        EXPECT_EQ(pop != nullptr, c.popUp);
        if (pop) {
            EXPECT_EQ(pop->getComponent<Text>()->text(), "Powerup");
            world().destroy(pop);
        }
        EXPECT_EQ(litIcons(*this), c.icons);
        EXPECT_EQ(ship->powerupboostcount, c.icons);
        EXPECT_EQ(ship->anim->getBool("isSuper"), c.super);
        EXPECT_EQ(ship->superFire, c.super);
        if (c.super) {
            EXPECT_FALSE(ship->player2->activeSelf());
        }
        h.frames(1);
    }
}

TEST_F(Powerups, BoostIconsLightOnlyInBossModeAndAtMostThree) {
    gm().arcade = false;
    ship->boostIcon();
    EXPECT_EQ(litIcons(*this), 0);
    gm().arcade = true;
    for (int i = 0; i < 5; ++i) ship->boostIcon();
    EXPECT_EQ(litIcons(*this), 3);
    EXPECT_EQ(ship->powerupboostcount, 3);
}

TEST_F(Powerups, StoredDoubleShipStartsTheSceneWithTheSecondShipOnce) {
    h.engine.prefs().setInt("doubleShip", 1);
    h.open("Ship");
    h.frames(2);
    PlayerController* fresh = PlayerController::current.get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->player2->activeSelf());
    EXPECT_TRUE(fresh->doubleFire);
    EXPECT_EQ(h.engine.prefs().getInt("doubleShip", -1), 0);
    h.open("Ship");
    h.frames(2);
    EXPECT_FALSE(PlayerController::current->player2->activeSelf());
}

}  // namespace
}  // namespace sf::game::ship_fixture
