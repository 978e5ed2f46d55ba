// The autopilot steers the real ship through touch 0: under the nearest enemy or the carrier of a
// captured ship, to a pick-up that has come low, aside from shots coming down on it (but not
// during a lapse), and it taps the level-complete window's next-level button.
#include <gtest/gtest.h>

#include <cmath>

#include "game/autopilot/autopilot.h"
#include "game/enemies/combat/capture_player.h"
#include "game/fixtures/waves/waves_scene.h"
#include "game/player/coin.h"
#include "game/player/super_powerup.h"
#include "platform/input/input.h"

using namespace sf;
using namespace sf::game;

namespace {

struct Pilot : ::testing::Test {
    test::Harness h{waves_fixture::contentDir()};
    Entity* ship = nullptr;

    void SetUp() override {
        h.open("Pilot");
        enableAutopilot(h.world());
        // 72 frames are 1.2 s, a little more than the opening flight, so each test starts with a
        // ship that already answers to the touch.
        h.frames(72);  // the ship flies to its place for the first second, whatever the touch
        ship = h.world().find("player");
    }
    // Makes a bare entity that the autopilot can recognise by its tag. It has no script to move
    // it, so it stays where it is put unless a test moves it.
    Entity* thing(const char* name, const char* tag, Vec3 at) {
        Entity* e = h.world().createEntity(name);
        e->tag = tag;
        e->setPosition(at);
        return e;
    }
    void seconds(double s) { h.frames(int(s * 60)); }
    const Touch* touch() { return h.world().service<Input>()->findTouch(0); }
};

TEST_F(Pilot, LinesUpUnderTheNearestEnemyWithTheTouchHeldDown) {
    // The far enemy is created first, so a pilot that simply took the first one found would fail.
    // Once the near one is destroyed, the ship must move over to this one.
    thing("far", "invaders", {-2, 5, 0});
    Entity* near = thing("near", "invaders", {1.2f, 2, 0});
    seconds(1);
    EXPECT_NEAR(ship->position().x, 1.2f, 0.05f);
    ASSERT_TRUE(touch());
    EXPECT_NE(touch()->phase, TouchPhase::Ended);
    h.world().destroy(near);
    seconds(1);
    EXPECT_NEAR(ship->position().x, -2, 0.05f);
}

TEST_F(Pilot, GoesForAPickUpOnceItIsLowAndStaysInsideTheEdges) {
    thing("enemy", "invaders", {0.5f, 3, 0});
    Entity* pickup = thing("drop", "SuperPowerup", {-1.5f, 2, 0});
    seconds(1);
    EXPECT_NEAR(ship->position().x, 0.5f, 0.05f) << "still high: the enemy comes first";
    // Only the height changes, from 2 to -1, with the enemy still in place, so the change of
    // target is due to the pick-up having come low.
    pickup->setPosition({-1.5f, -1, 0});
    seconds(1);
    EXPECT_NEAR(ship->position().x, -1.5f, 0.05f);
    h.world().destroy(pickup);
    Entity* coinDrop = thing("coin", "coin", {1.8f, -0.5f, 0});
    coinDrop->addComponent<coin>()->setEnabled(false);  // held in place
    seconds(1);
    EXPECT_NEAR(ship->position().x, 1.8f, 0.05f);
    h.world().destroy(coinDrop);
    pickup = thing("drop", "powerup1", {-9, -1, 0});  // past the left edge
    seconds(1);
    // The pick-up lies at -9, well outside the field. The ship has to go far left for it, beyond
    // -2.2, yet stop before the edge.
    EXPECT_GT(ship->position().x, -2.74f);
    EXPECT_LT(ship->position().x, -2.2f);
}

TEST_F(Pilot, StepsAsideFromAShotComingDownOnItUnlessItsAttentionLapses) {
    thing("enemy", "invaders", {0, 3, 0});
    seconds(1);
    ASSERT_NEAR(ship->position().x, 0, 0.05f);
    Entity* shot = thing("shot", "enemyProjectile", {0, -1, 0});
    seconds(0.5);
    EXPECT_GT(std::abs(ship->position().x), 0.4f) << "out of the shot's lane";
    h.world().destroy(shot);
    seconds(1);
    EXPECT_NEAR(ship->position().x, 0, 0.05f) << "and back under its target";
    // During a lapse the same shot goes unseen.
    const double t = h.world().time().time;
    // Rounds the current time up to the next multiple of the period, where a lapse begins: at 2.3
    // periods this gives 3. The extra 0.1 s is 6 frames and outweighs the part of a frame that
    // seconds() cuts off, so the shot appears inside the lapse.
    const double lapse = std::ceil(t / Autopilot::kLapsePeriod) * Autopilot::kLapsePeriod;
    seconds(lapse - t + 0.1);
    thing("shot", "enemyProjectile", {0, -1, 0});
    seconds(0.5);
    EXPECT_NEAR(ship->position().x, 0, 0.05f);
}

TEST_F(Pilot, GoesForTheCarrierOfACapturedShipFirst) {
    thing("near", "invaders", {0.5f, 1, 0});
    Entity* carrier = thing("carrier", "invaders", {-2, 4, 0});
    // The entity is switched off while the component is added, so the capture script is already
    // disabled when the entity becomes active and never gets to act. Only its HavePlayer flag
    // matters here.
    carrier->setActive(false);
    carrier->addComponent<CapturePlayer>()->setEnabled(false);
    carrier->setActive(true);
    seconds(1);
    EXPECT_NEAR(ship->position().x, 0.5f, 0.05f);
    // The carrier is farther away than the other enemy and was passed over a moment ago; this flag
    // alone puts it first.
    carrier->getComponent<CapturePlayer>()->HavePlayer = true;
    seconds(1);
    EXPECT_NEAR(ship->position().x, -2, 0.05f);
}

TEST_F(Pilot, TapsTheNextLevelButtonWhenTheWindowIsUp) {
    GameManager& gm = *GameManager::current;
    gm.missionComplete->setActive(true);
    seconds(1);
    EXPECT_EQ(gm.level, 0) << "the window's buttons get time to slide in";
    seconds(2);
    EXPECT_EQ(gm.level, 1);
    EXPECT_FALSE(gm.missionComplete->activeSelf());
    thing("enemy", "invaders", {1, 3, 0});
    seconds(1);
    EXPECT_NEAR(ship->position().x, 1, 0.05f) << "and goes back to steering";
}

TEST_F(Pilot, EnablingTwiceAddsOneAutopilot) {
    // SetUp has already enabled the autopilot once, so this is the second call.
    enableAutopilot(h.world());
    std::vector<Autopilot*> pilots;
    h.world().findObjectsOfType(pilots);
    EXPECT_EQ(pilots.size(), 1u);
    EXPECT_TRUE(pilots[0]->entity().keptAcrossScenes());
}

}  // namespace
