// The ship's steering: under the finger inside the bounds, room for the second ship, the clamp
// to the level bounds, and the on-screen joystick.
#include "ship_scene.h"

#include "platform/ui/joystick.h"

namespace sf::game::ship_fixture {
namespace {

using Steering = ShipScene;

TEST_F(Steering, FollowsAFingerInsideTheBoundsAtDepth12) {
    float right = -ship->levelBounds.x;
    ASSERT_NEAR(right, 2.742f, 0.01f);  // the play camera's half width at z = 0

    struct Case {
        const char* what;
        float fingerX;
        bool secondShip;
        float expectX;
    };
    const float w = ship->mytrig->bounds().size().x;
    const Case cases[] = {
        {"inside", 1.0f, false, 1.0f},
        {"left of the left edge", -3.0f, false, 0.0f},
        {"right of the right edge", 2.9f, false, 0.0f},
        {"just inside the right edge", right - 0.05f, false, right - 0.05f},
        {"inside, with the second ship", 1.5f, true, 1.5f},
        {"within 1.5 widths of the edge, with the second ship", right - 1.5f * w + 0.05f, true, 0.0f},
        {"outside 1.5 widths of the edge, with the second ship", right - 1.5f * w - 0.05f, true,
         right - 1.5f * w - 0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shipEntity().setPosition({0, -2.25f, 0});
        if (c.secondShip) ship->doubleShip();
        touch(TouchPhase::Began, fingerFor(c.fingerX, 12));
        h.frames(3);  // the touch lands, the update asks for the move, the next physics step makes it
        EXPECT_NEAR(shipPos().x, c.expectX, 1e-3f);
        EXPECT_NEAR(shipPos().y, -2.25f, 1e-4f);
        touch(TouchPhase::Ended, fingerFor(c.fingerX, 12));
        h.frames(2);
        if (c.secondShip) ship->player2->setActive(false);
        ship->powerupTimer = -1;  // double fire ends at the next update
        h.frames(1);
    }
}

// Keys and the stick: full speed from the frame after the press, rest from the frame after the
// release, and the whole ship (both ships while the second flies) inside the view at each edge.
TEST_F(Steering, KeysAndTheStickStartAndStopAtOnceAndKeepTheWholeShipInView) {
    struct Case {
        const char* what;
        const char* key;  // null: the stick
        float dir;
        bool secondShip;
    };
    const Case cases[] = {
        {"right arrow", "right", 1, false},
        {"left arrow", "left", -1, false},
        {"d key, with the second ship", "d", 1, true},
        {"stick right", nullptr, 1, false},
        {"stick left, with the second ship", nullptr, -1, true},
        {"stick right, with the second ship", nullptr, 1, true},
    };
    Input& in = *h.world().service<Input>();
    const float perFrame = ship->moveSpeed / 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shipEntity().setPosition({0, -2.25f, 0});
        if (c.secondShip) ship->doubleShip();
        h.frames(2);
        auto hold = [&](bool down) {
            if (c.key) in.injectKey(c.key, down);
            else if (down) in.setAxisOverride("Horizontal", c.dir);
            else in.clearAxisOverride("Horizontal");
        };
        hold(true);
        std::vector<float> steps;
        for (int i = 0; i < 4; ++i) {
            float x = shipPos().x;
            h.frames(1);
            steps.push_back((shipPos().x - x) * c.dir);
        }
        EXPECT_NEAR(steps[1], perFrame, 1e-4f);  // full speed by the second frame
        EXPECT_NEAR(steps[2], perFrame, 1e-4f);
        EXPECT_NEAR(steps[3], perFrame, 1e-4f);
        hold(false);
        h.frames(2);
        float rest = shipPos().x;
        h.frames(10);
        EXPECT_FLOAT_EQ(shipPos().x, rest);  // no glide after the release

        hold(true);
        seconds(3);  // far past the edge
        ViewRect view = MainCamera::main()->view().viewRectAtZ(0);
        WorldBox b = ship->_rend->bounds();
        EXPECT_GE(b.min.x, view.left - 1e-3f);
        EXPECT_LE(b.max.x, view.right + 1e-3f);
        EXPECT_NEAR(c.dir > 0 ? view.right - b.max.x : b.min.x - view.left, 0, c.secondShip && c.dir > 0 ? 1.0f : perFrame);
        if (c.secondShip) {
            WorldBox b2 = ship->player2->getComponent<SpriteRenderer>()->bounds();
            EXPECT_LE(b2.max.x, view.right + 1e-3f);
            if (c.dir > 0) {
                EXPECT_NEAR(view.right - b2.max.x, 0, perFrame);
            }
        }
        EXPECT_NEAR(shipPos().y, -2.25f, 1e-4f);
        hold(false);
        h.frames(2);
        if (c.secondShip) ship->player2->setActive(false);
        ship->powerupTimer = -1;
        h.frames(1);
    }
}

TEST_F(Steering, AFingerOutsideTheBoundsStillFires) {
    clearShots();
    sounds.take();
    touch(TouchPhase::Began, fingerFor(-3.5f, 12));
    seconds(0.6);
    EXPECT_NEAR(shipPos().x, 0, 1e-4f);
    EXPECT_EQ(countOf(sounds.names(), "player_laser"), 3);  // now, +0.25 s, +0.5 s
    EXPECT_FALSE(shots().empty());
}

TEST_F(Steering, StaysInsideTheLevelBounds) {
    float L = ship->levelBounds.x;
    shipEntity().setPosition({5, -2.25f, 0});
    h.frames(1);
    EXPECT_FLOAT_EQ(shipPos().x, -L);
    shipEntity().setPosition({-7, -2.25f, 3});
    h.frames(1);
    EXPECT_FLOAT_EQ(shipPos().x, L);
    EXPECT_FLOAT_EQ(shipPos().z, 0);
}

TEST_F(Steering, JoystickSetsTheVelocityAndItsTouchDoesNotSteer) {
    Entity* stick = world().find("Hud")->findChild("Stick");
    ASSERT_NE(stick, nullptr);
    stick->setActive(true);
    h.frames(1);
    // The base spans screen x 170..370 around 270; half its width is full deflection.
    touch(TouchPhase::Began, {320, 150});
    h.frames(2);
    EXPECT_FLOAT_EQ(ship->_joystick_script->horizontal(), 0.5f);
    EXPECT_FLOAT_EQ(ship->myRB->velocity().x, 0.5f * ship->moveSpeed);
    EXPECT_FLOAT_EQ(ship->myRB->velocity().y, 0);
    float x0 = shipPos().x;
    seconds(0.5);
    EXPECT_NEAR(shipPos().x - x0, 0.5f * ship->moveSpeed * 0.5f, 0.1f);
    EXPECT_NEAR(shipPos().y, -2.25f, 1e-4f);
    seconds(1);  // a long push ends at the edge
    EXPECT_FLOAT_EQ(shipPos().x, -ship->levelBounds.x);
    touch(TouchPhase::Ended, {320, 150});
    h.frames(2);
    EXPECT_FLOAT_EQ(ship->myRB->velocity().x, 0);
}

TEST_F(Steering, NothingMovesTheShipWhileItCannotMove) {
    ship->canMove = false;
    touch(TouchPhase::Began, fingerFor(1.2f, 12));
    h.frames(3);
    EXPECT_NEAR(shipPos().x, 0, 1e-4f);
}

}  // namespace
}  // namespace sf::game::ship_fixture
