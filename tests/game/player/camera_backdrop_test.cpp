// The play camera easing back to its rest point, the backdrop scrolling with the ship, and the
// flickering backdrop tint.
#include <gtest/gtest.h>

#include "game/fixtures/flow/flow_support.h"
#include "game/player/bg_color.h"
#include "game/player/bg_scroller.h"
#include "game/player/cam_follow.h"
#include "harness.h"
#include "platform/render/backdrop.h"

using namespace sf;
using namespace sf::game;

namespace {

// Runs the camera and two backdrops with frame lengths picked for each effect. The camera eases
// once per fixed step, so step() makes frames of exactly that length, while scrolling and tint
// follow game time and get longer frames. Expected positions are worked out from the rest point
// after the camera has been moved away by hand.
struct BackdropFixture : ::testing::Test {
    test::Harness h{flow_fixture::contentDir()};
    Entity* camera = nullptr;
    void SetUp() override {
        h.open("G1Backdrop");
        camera = h.world().find("Camera");
    }
    // One frame of exactly one fixed step.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) h.engine.frame(Time::kFixedStep);
    }
    Backdrop* backdrop(const char* name) { return h.world().find(name)->getComponent<Backdrop>(); }
};

// The tolerance takes up float rounding from repeated easing.
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(BackdropFixture, CameraStartsAtItsRestPointPlusTheOffset) {
    step();
    expectNear(camera->position(), {0.5f, 1.125f, -10});
}

TEST_F(BackdropFixture, CameraCoversTenPercentOfTheWayBackPerFixedStep) {
    step();
    const Vec3 rest{0.5f, 1.125f, -10};
    camera->setPosition(rest + Vec3{1, -2, 0.5f});
    step();
    expectNear(camera->position(), rest + Vec3{0.9f, -1.8f, 0.45f});
    step(2);
    // Three steps in all leave 0.9 * 0.9 * 0.9 = 0.729 of the starting distance.
    expectNear(camera->position(), rest + Vec3{1, -2, 0.5f} * 0.729f);
    // After 203 steps the remainder is far below the tolerance, so the camera counts as home.
    step(200);
    expectNear(camera->position(), rest);
}

TEST_F(BackdropFixture, CameraSpeedIsClampedToTheUnitRange) {
    step();
    auto* follow = camera->getComponent<CamFollow>();
    const Vec3 rest{0.5f, 1.125f, -10};
    // A speed of 3 acts as 1 and covers the whole way in one step without overshooting; -1 acts as
    // 0, so the camera stays put instead of drifting away.
    follow->cameraSpeed = 3;
    camera->setPosition(rest + Vec3{2, 0, 0});
    step();
    expectNear(camera->position(), rest);
    follow->cameraSpeed = -1;
    camera->setPosition(rest + Vec3{2, 0, 0});
    step(5);
    expectNear(camera->position(), rest + Vec3{2, 0, 0});
}

TEST_F(BackdropFixture, BackdropShiftsWithTheShipAndScrollsDownAtItsSpeed) {
    Backdrop* stars = backdrop("Stars");
    h.frames(3);
    EXPECT_EQ(stars->textureOffset, Vec2(0, 0));  // no ship yet: nothing moves
    Entity* ship = h.world().createEntity("player");
    ship->tag = "Player";
    ship->setPosition({2, -2.25f, 0});
    h.frames(1);  // found in this update, applied from the next
    // Scrolling adds up from frame to frame, so it is measured against this start value.
    float y0 = stars->textureOffset.y;
    h.engine.frame(0.1);
    EXPECT_NEAR(stars->textureOffset.x, 0.1f, 1e-6f);
    EXPECT_NEAR(stars->textureOffset.y - y0, 0.05f, 1e-5f);
    ship->setPosition({-1, -2.25f, 0});
    h.engine.frame(0.2);
    // The sideways shift follows the ship's position, not its path: x = 2 gave 0.1 and x = -1
    // gives -0.05. Scrolling adds 0.5 per second, so 0.1 s and 0.2 s make 0.15.
    EXPECT_NEAR(stars->textureOffset.x, -0.05f, 1e-6f);
    EXPECT_NEAR(stars->textureOffset.y - y0, 0.15f, 1e-5f);
}

TEST_F(BackdropFixture, TintIsATriangleWavePeakingEveryPointThreeSeconds) {
    Backdrop* nebula = backdrop("Nebula");
    // Game time after each 0.05 s frame, and the gamma-space tint it gives.
    const std::vector<std::pair<double, float>> wave = {
        {0.05, 0.2478f}, {0.10, 0.3492f}, {0.15, 0.4236f}, {0.20, 0.3492f}, {0.25, 0.2478f},
        {0.30, 0.0f},    {0.35, 0.2478f}, {0.45, 0.4236f}, {0.60, 0.0f},    {0.75, 0.4236f}};
    double t = 0;
    for (auto [at, tint] : wave) {
        // Adding 0.05 repeatedly drifts slightly; the slack prevents an extra frame when t falls
        // just short of the target.
        while (t < at - 1e-9) {
            h.engine.frame(0.05);
            t += 0.05;
        }
        SCOPED_TRACE("t = " + std::to_string(at));
        // In linear terms the wave climbs to 0.15 at 0.15 s and is back at 0 at 0.30 s; the sRGB
        // curve turns 0.15 into about 0.4236.
        EXPECT_NEAR(nebula->tint.r, tint, 0.003f);
        EXPECT_EQ(nebula->tint.r, nebula->tint.g);
        EXPECT_EQ(nebula->tint.r, nebula->tint.b);
        EXPECT_EQ(nebula->tint.r, nebula->tint.a);
    }
}

}  // namespace
