// The level-end fly-by: up and away, the level-complete window, the return to the fighting line.
#include "ship_scene.h"

namespace sf::game::ship_fixture {
namespace {

using FlyBy = ShipScene;

TEST_F(FlyBy, FliesOffCompletesTheLevelAndComesBackWhenTheWindowCloses) {
    Entity* trail = ship->simFlight.get();
    Entity* window = gm().missionComplete.get();
    double t0 = now();
    auto at = [&](double t) { seconds(t - (now() - t0)); };

    shipEntity().setPosition({1, -2.25f, 0});
    ASSERT_TRUE(bool(ship->startRoutine("ship_flyby")));
    EXPECT_FALSE(ship->canMove);
    EXPECT_TRUE(trail->activeSelf());
    at(0.6);
    EXPECT_NEAR(shipPos().x, 1, 1e-4f);      // waits 0.65 s before it goes
    at(1.2);
    EXPECT_NEAR(shipPos().x, 0, 1e-4f);      // the centre reached after 0.5 s...
    EXPECT_GT(shipPos().y, 0);                // ...and climbing toward 1.5
    at(2.1);
    EXPECT_NEAR(shipPos().y, 1.5f, 0.02f);
    at(2.55);
    EXPECT_FALSE(window->activeSelf());
    at(2.62);                                 // 0.65 + 1.925 s: the level is complete
    EXPECT_TRUE(window->activeSelf());
    EXPECT_GT(shipPos().y, 6);                // out through the top
    EXPECT_FALSE(ship->fire);
    at(3.0);
    EXPECT_NEAR(shipPos().y, -8, 1e-4f);      // 0.2 s after the climb ended, below the screen
    at(3.5);
    EXPECT_NEAR(shipPos().y, -8, 1e-4f);      // held there while the window is up
    window->setActive(false);
    at(4.6);
    EXPECT_FALSE(trail->activeSelf());        // 2 s after the completion
    EXPECT_TRUE(ship->canMove);
    at(5.0);
    EXPECT_NEAR(shipPos().y, -2.25f, 1e-3f);  // back on the fighting line
    EXPECT_TRUE(ship->fire);
}

TEST_F(FlyBy, WaitsForTheContinuePanelBeforeCompleting) {
    Entity* panel = gm().rewardVideo.get();
    Entity* window = gm().missionComplete.get();
    panel->setActive(true);
    ship->startRoutine("ship_flyby");
    seconds(3.5);
    EXPECT_FALSE(window->activeSelf());
    panel->setActive(false);
    h.frames(2);
    EXPECT_TRUE(window->activeSelf());
}

}  // namespace
}  // namespace sf::game::ship_fixture
