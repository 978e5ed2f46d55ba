#include "platform/camera/camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sf {
namespace {

void expectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Camera, LevelBoundsFromTheTopRightPixelAtTheCamerasDepth) {
    const Camera cam(540, 960);
    // What the game does: the screen's top-right pixel at a depth equal to the camera's z.
    const Vec3 bounds = cam.screenToWorld({540, 960, cam.position.z});
    const ViewRect play = cam.viewRectAtZ(0);
    EXPECT_LT(bounds.x, 0);
    EXPECT_NEAR(bounds.x, play.left, 1e-4f);         // the left edge of the play area...
    EXPECT_NEAR(-bounds.x, play.right, 1e-4f);       // ...whose right edge is -x
    EXPECT_NEAR(bounds.y, play.bottom, 1e-4f);       // and the bottom edge
    EXPECT_NEAR(bounds.y, -3.75f, 1e-4f);
    EXPECT_NEAR(bounds.x, -2.7421875f, 1e-4f);
    EXPECT_NEAR(bounds.z, -20, 1e-4f);               // the mirrored point lies behind the camera
}

TEST(Camera, BottomLeftCornerOfThePlayAreaIsPixelZero) {
    const Camera cam(540, 960);
    const ViewRect play = cam.viewRectAtZ(0);
    expectNear(cam.worldToScreen({play.left, play.bottom, 0}), {0, 0, 10});
    expectNear(cam.worldToScreen({play.right, play.top, 0}), {540, 960, 10});
    expectNear(cam.worldToScreen({0, 1.125f, 5}), {270, 480, 15});  // on the view axis
}

TEST(Camera, PlayAreaSizeFollowsTheFieldOfViewAndTheScreensShape) {
    struct Case { float w, h, width; };
    const Case cases[] = {{540, 960, 5.484375f}, {1080, 1920, 5.484375f}, {960, 960, 9.75f}};
    for (const Case& c : cases) {
        const ViewRect r = Camera(c.w, c.h).viewRectAtZ(0);
        EXPECT_NEAR(r.height(), 9.75f, 1e-3f) << c.w << "x" << c.h;
        EXPECT_NEAR(r.width(), c.width, 1e-3f) << c.w << "x" << c.h;
        EXPECT_NEAR(r.top, 6.0f, 1e-3f);
        EXPECT_NEAR(r.left, -r.right, 1e-5f);
    }
    const ViewRect far = Camera(540, 960).viewRectAtZ(10);  // twice as far: twice the size
    EXPECT_NEAR(far.height(), 19.5f, 1e-3f);
}

TEST(Camera, ScreenAndWorldRoundTrip) {
    Camera cam(540, 960);
    cam.position = {0.3f, 1.5f, -12};
    cam.rotation = Quat::euler({0, 0, 4});  // a shaken camera rolls a little
    const Vec3 points[] = {{0, 0, 10}, {540, 960, 2}, {123, 456, 30}, {540, 960, -10}, {17, 900, 0.5f}};
    for (const Vec3& s : points) {
        expectNear(cam.worldToScreen(cam.screenToWorld(s)), s, 2e-3f);
    }
}

TEST(Camera, LogicalPixelsCountDownFromTheTop) {
    const Camera cam(540, 960);
    const ViewRect play = cam.viewRectAtZ(0);
    expectNear(cam.worldToLogical({play.left, play.top, 0}), {0, 0, 10});
    expectNear(cam.worldToLogical({play.left, play.bottom, 0}), {0, 960, 10});
    // A touch at the top-left pixel, 10 units deep, lands on the play area's top-left corner.
    expectNear(cam.logicalToWorld({0, 0, 10}), {play.left, play.top, 0});
}

TEST(Camera, AnEmptyScreenSizeKeepsTheLastOne) {
    Camera cam(540, 960);
    cam.setScreenSize(0, 0);
    EXPECT_FLOAT_EQ(cam.aspect(), 0.5625f);
    EXPECT_FALSE(std::isnan(cam.screenToWorld({10, 10, 10}).x));
}

}  // namespace
}  // namespace sf
