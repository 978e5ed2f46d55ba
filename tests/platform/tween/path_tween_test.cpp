// Path tweens on objects: start point, speed, waypoint calls, loops, orientation and locks.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/tween/fake_binding.h"
#include "platform/tween/tweens.h"

namespace sf {
namespace {

void expectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// objects stands before tweens and enemy because members are initialised in order and both
// initialisers use it. reached and standing grow together, one entry per waypoint call, so
// standing[i] is the position at the call recorded in reached[i].
struct PathTweens : ::testing::Test {
    test::FakeBinding objects;
    Tweens tweens{objects};
    TweenTarget enemy = objects.add({0, 5, 0});
    const std::vector<Vec3> dive{{2, 4, 0}, {1, 1, 0}, {-2, 0, 0}, {0, -3, 0}};
    std::vector<int> reached;
    std::vector<Vec3> standing;  // where the enemy stood at each call

    // Makes a path tween for the enemy that logs its waypoint calls. The ease is linear so that
    // the share of time passed equals the share of the path covered, which the expected positions
    // rely on; a test can still set another ease on the returned handle.
    PathTween fly(std::span<const Vec3> points, float duration, PathType type = PathType::CatmullRom) {
        return tweens.path(enemy, points, duration, type, PathMode::Sidescroller2D, 3)
            .setEase(Ease::Linear)
            .onWaypointChange([this](int i) {
                reached.push_back(i);
                standing.push_back(objects[enemy].position);
            });
    }
};

TEST_F(PathTweens, StartsFromWhereTheTargetIsAndEndsOnTheLastPoint) {
    objects[enemy].position = {0, 6, 0};  // moved after the tween was made: the start is taken later
    PathTween p = fly(dive, 2);
    bool done = false;
    p.onComplete([&] { done = true; });
    // The path is built when the tween starts, so one update has to run before positionAt can be
    // asked. 0.001 s of 2 s is the fraction 0.0005, and one second later it is 0.5005.
    tweens.update(0.001f, 0);
    expectNear(p.positionAt(0), {0, 6, 0});
    expectNear(objects[enemy].position, p.positionAt(0.0005f));
    tweens.update(1, 0);
    expectNear(objects[enemy].position, p.positionAt(0.5005f));
    tweens.update(1, 0);
    expectNear(objects[enemy].position, {0, -3, 0});
    EXPECT_TRUE(done);
}

TEST_F(PathTweens, SpeedBasedDurationIsPathLengthOverSpeed) {
    const Vec3 legs[] = {{3, 5, 0}, {3, 1, 0}};
    // With setSpeedBased the 2 is units per second. The legs are 3 and 4 long, so 7 / 2 gives 3.5
    // s, and after 0.5 s the enemy has gone 1 unit along the first leg.
    PathTween p = fly(legs, 2, PathType::Linear).setSpeedBased();
    tweens.update(0.5f, 0);
    EXPECT_FLOAT_EQ(p.pathLength(), 7);
    EXPECT_FLOAT_EQ(p.duration(), 3.5f);
    expectNear(objects[enemy].position, {1, 5, 0});
}

TEST_F(PathTweens, RelativePointsAreOffsetsFromTheStart) {
    objects[enemy].position = {1, 1, 0};
    const Vec3 loop[] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    fly(loop, 1, PathType::Linear).setRelative();
    tweens.update(1, 0);
    // Three points give four calls, because waypoint 0 is the start itself. Each offset counts
    // from the start and not from the point before it: (1, 1) + (1, 1) = (2, 2).
    EXPECT_EQ(standing.size(), 4u);
    expectNear(standing[1], {2, 1, 0});
    expectNear(standing[2], {2, 2, 0});
    expectNear(objects[enemy].position, {1, 2, 0});
}

TEST_F(PathTweens, EachWaypointIsCalledOnceInOrderStandingOnIt) {
    fly(dive, 2).setEase(Ease::InOutSine);
    // 200 frames of 0.011 s make 2.2 s, enough to pass the end at 2 s. No frame falls exactly on a
    // waypoint, so the tween has to place the enemy there before each call.
    for (int i = 0; i < 200; ++i) tweens.update(0.011f, 0);
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 3, 4}));
    expectNear(standing[0], {0, 5, 0});
    for (size_t i = 1; i < standing.size(); ++i) expectNear(standing[i], dive[i - 1]);
}

TEST_F(PathTweens, OneHugeFrameCallsEveryWaypointBeforeCompleting) {
    // The -1 marks completion in the same list, which proves that it comes after the last waypoint
    // call even when one frame covers both.
    fly(dive, 2).onComplete([this] { reached.push_back(-1); });
    tweens.update(0.3f, 0);
    tweens.update(60, 0);
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 3, 4, -1}));
    for (size_t i = 1; i < 5; ++i) expectNear(standing[i], dive[i - 1]);
}

TEST_F(PathTweens, LoopsCallEveryWaypointOncePerPass) {
    const Vec3 two[] = {{1, 5, 0}, {1, 6, 0}};
    fly(two, 1, PathType::Linear).setLoops(2, LoopType::Yoyo);
    tweens.update(10, 0);
    // The turning point appears twice, as the end of the first pass and the start of the way back.
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 2, 1, 0}));
    expectNear(objects[enemy].position, {0, 5, 0});

    reached.clear();
    // The yoyo brought the enemy back to (0, 5, 0), so this path has the same shape as the first
    // one. At 1.25 s the second pass is a quarter done: 0.25 of a length of 2 is x = 0.5.
    fly(two, 1, PathType::Linear).setLoops(2, LoopType::Restart);
    tweens.update(0.5f, 0);
    tweens.update(0.75f, 0);  // into the second pass: back on the start, a quarter along
    expectNear(objects[enemy].position, {0.5f, 5, 0});
    tweens.update(1, 0);
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 0, 1, 2}));
}

TEST_F(PathTweens, IncrementalLoopsCarryOnFromTheEnd) {
    const Vec3 step[] = {{1, 5, 0}};
    fly(step, 1, PathType::Linear).setLoops(3, LoopType::Incremental);
    // Each pass starts from the end of the one before: one whole pass and half of the next give x
    // = 1.5, and three passes give 3.
    tweens.update(1.5f, 0);
    expectNear(objects[enemy].position, {1.5f, 5, 0});
    tweens.update(5, 0);
    expectNear(objects[enemy].position, {3, 5, 0});
}

TEST_F(PathTweens, AWaypointCallbackMayStartAnotherPathThatThenGoverns) {
    // As a diving enemy breaks off at a waypoint: the new path starts from where it stands.
    const std::vector<Vec3> away{{5, 0, 0}};
    // Declared ahead of the entry path because its callback assigns to this handle by reference in
    // a later update.
    PathTween breakOff;
    PathTween entry = tweens.path(enemy, dive, 4, PathType::CatmullRom, PathMode::Sidescroller2D, 3)
        .setEase(Ease::Linear)
        .onWaypointChange([&](int i) {
            if (i == 2) breakOff = tweens.path(enemy, away, 1, PathType::Linear).setEase(Ease::Linear);
        });
    std::vector<Vec3> trail;
    // A gen of 0 means that the callback has not made the second path yet, so the loop goes on
    // until that path exists and has ended. The limit of 80 frames equals the entry path's 4 s.
    for (int i = 0; i < 80 && (!breakOff.id().gen || breakOff.active()); ++i) {
        tweens.update(0.05f, 0);
        if (breakOff.active()) trail.push_back(objects[enemy].position);
    }
    ASSERT_GT(trail.size(), 10u);
    EXPECT_TRUE(entry.active());  // left running underneath
    // From the frame after the call (when it starts) the later path shows: a straight line to
    // (5, 0, 0), although the entry path is still written first in every frame.
    const Vec3 start = trail[1], line = (Vec3{5, 0, 0} - start).normalized();
    // The cross product with a unit vector has the length of the distance from the line, so 0
    // means that the enemy is on it.
    for (size_t i = 1; i < trail.size(); ++i) EXPECT_NEAR(cross(trail[i] - start, line).length(), 0, 1e-3f);
    expectNear(objects[enemy].position, {5, 0, 0});
}

TEST_F(PathTweens, NoPointsAtASpeedMeansAnImmediateEndOnTheStart) {
    bool done = false;
    // A path without points has length 0, and 0 / 3 is a duration of 0 s. The start still counts
    // as waypoint 0 and gets its call.
    fly({}, 3).setSpeedBased().onComplete([&] { done = true; });
    tweens.update(0.01f, 0);
    EXPECT_TRUE(done);
    EXPECT_EQ(reached, std::vector<int>{0});
    expectNear(objects[enemy].position, {0, 5, 0});
}

TEST_F(PathTweens, PositionLockLeavesThatAxisToOthers) {
    objects[enemy].position = {0, 5, 7};
    const Vec3 far[] = {{4, 5, 0}};
    // The path runs from z = 7 to z = 0, so without the lock z would be 3.5 at the halfway point.
    fly(far, 1, PathType::Linear).setLockPosition(Axis::Z);
    tweens.update(0.5f, 0);
    expectNear(objects[enemy].position, {2, 5, 7});
}

// Square loop, counter-clockwise: right, up, left, down.
const std::vector<Vec3> kSquare{{2, 5, 0}, {2, 7, 0}, {0, 7, 0}, {0, 5, 0}};
// Directions of travel on the four sides of kSquare, in the same order.
const Vec3 kLegs[] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};

TEST_F(PathTweens, TwoDimensionalLookAheadAimsTheInPlaneAxisAlongThePath) {
    struct Case { Vec3 forward, up, aimed; };
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}, {1, 0, 0}},  // sprite normal as forward, its right axis leads
        {{0, 1, 0}, {0, 0, -1}, {0, 1, 0}},  // an in-plane forward leads itself
    };
    for (const Case& c : cases) {
        objects[enemy].position = {0, 5, 0};
        fly(kSquare, 4, PathType::Linear).setLookAt(0.01f, c.forward, c.up);
        // The sides are 2 long and the whole loop takes 4 s, so each side takes 1 s. Starting at
        // 0.5 s and stepping by 1 s samples the middle of each side, where the short look-ahead
        // does not reach round a corner. The step after the last side ends the tween, so the next
        // case starts alone.
        tweens.update(0.5f, 0);
        for (const Vec3& leg : kLegs) {
            const Quat q = objects[enemy].rotation;
            expectNear(q.rotate(c.aimed), leg, 1e-3f);
            expectNear(q.rotate({0, 0, 1}), {0, 0, 1}, 1e-4f);  // still facing the camera
            tweens.update(1, 0);
        }
    }
}

TEST_F(PathTweens, LookAheadFacesTheWayTravelledOnTheWayBack) {
    const Vec3 right[] = {{4, 5, 0}};
    fly(right, 1, PathType::Linear).setLookAt(0.01f, {0, 0, 1}, {1, 0, 0}).setLoops(2, LoopType::Yoyo);
    tweens.update(0.5f, 0);
    expectNear(objects[enemy].rotation.rotate({1, 0, 0}), {1, 0, 0});
    // 1.5 s is halfway through the return pass, where the enemy moves towards -x.
    tweens.update(1, 0);
    expectNear(objects[enemy].rotation.rotate({1, 0, 0}), {-1, 0, 0});
}

TEST_F(PathTweens, RotationLockedAboutZKeepsTheTurnIn2D) {
    objects[enemy].rotation = Quat::euler({0, 0, 30});
    fly(kSquare, 4, PathType::Linear).setLookAt(0.01f, {0, 0, 1}, {1, 0, 0}).setLockRotation(Axis::Z);
    // 1.5 s is in the middle of the side that goes up, where looking ahead would turn the enemy to
    // 90 degrees; the lock keeps its 30.
    tweens.update(1.5f, 0);
    EXPECT_NEAR(objects[enemy].rotation.toEuler().z, 30, 1e-3f);
}

TEST_F(PathTweens, FullThreeDLookAheadAimsForwardAlongThePath) {
    const Vec3 ramp[] = {{3, 5, 4}};
    // No ease is set here: on a single straight leg the direction is the same at any progress.
    // From (0, 5, 0) to (3, 5, 4) it is (3, 0, 4) / 5.
    tweens.path(enemy, ramp, 1, PathType::Linear, PathMode::Full3D).setLookAt(0.01f);
    tweens.update(0.25f, 0);
    const Quat q = objects[enemy].rotation;
    expectNear(q.rotate({0, 0, 1}), Vec3{3, 0, 4}.normalized());
    EXPECT_NEAR(q.rotate({1, 0, 0}).y, 0, 1e-4f);  // no roll: the right axis stays level
}

}  // namespace
}  // namespace sf
