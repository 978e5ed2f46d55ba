// Tweens of objects: which values they read and write, axis ownership, and their life with the
// object.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/tween/fake_binding.h"
#include "platform/tween/tweens.h"

namespace sf {
namespace {

void expectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The ship starts at (1, 2, 3), a different value on each axis, so a write to the wrong axis
// shows. objects has to come first because the other two members are initialised from it.
struct Targets : ::testing::Test {
    test::FakeBinding objects;
    Tweens tweens{objects};
    TweenTarget ship = objects.add({1, 2, 3});
};

TEST_F(Targets, SingleAxisMovesWriteOnlyTheirAxisAndCombine) {
    tweens.moveX(ship, 5, 1).setEase(Ease::Linear);
    tweens.moveY(ship, -2, 2).setEase(Ease::Linear);
    tweens.update(0.5f, 0);
    // After 0.5 s x is halfway from 1 to 5, and y is a quarter of the way from 2 to -2.
    expectNear(objects[ship].position, {3, 1, 3});
    tweens.update(1.5f, 0);
    expectNear(objects[ship].position, {5, -2, 3});
}

TEST_F(Targets, OnASharedAxisTheTweenStartedLastGovernsWhileBothRun) {
    tweens.moveY(ship, 10, 4).setEase(Ease::Linear);
    tweens.update(0.5f, 0);
    tweens.move(ship, {0, -4, 0}, 1).setEase(Ease::Linear);
    // The later tween starts at the next update, from where the earlier one has just put y (4).
    tweens.update(0.5f, 0);
    // All three axes are halfway from (1, 4, 3) to (0, -4, 0). The first tween would put y at 4,
    // but the later one has the last word.
    expectNear(objects[ship].position, {0.5f, 0, 1.5f});
    tweens.update(0.5f, 0);
    expectNear(objects[ship].position, {0, -4, 0});
    tweens.update(0.5f, 0);  // the later one has ended; the first one runs on alone
    // The first tween kept its own time while it was covered: at 2 s of 4 it is halfway from 2 to
    // 10, so y jumps to 6 instead of going on from -4.
    EXPECT_NEAR(objects[ship].position.y, 2 + 8 * 0.5f, 1e-4f);
}

TEST_F(Targets, RelativeAndSpeedBasedMoves) {
    Tween t = tweens.moveY(ship, -8, 5).setSpeedBased().setEase(Ease::Linear);  // 10 units at 5/s
    Tween r = tweens.moveX(ship, 2, 1).setRelative().setEase(Ease::Linear);
    tweens.update(1, 0);
    // With setSpeedBased the 5 is a speed, and the duration is known once the tween has started
    // and measured its distance.
    EXPECT_FLOAT_EQ(t.duration(), 2);
    expectNear(objects[ship].position, {3, -3, 3});
    EXPECT_FALSE(r.active());
}

TEST_F(Targets, LocalMovesWorkInTheParentsFrame) {
    objects[ship].origin = {10, 0, 0};  // local position is (-9, 2, 3)
    tweens.moveLocal(ship, {0, 0, 0}, 1);
    tweens.update(1, 0);
    expectNear(objects[ship].position, {10, 0, 0});
}

TEST_F(Targets, RotateFastTakesTheShortWayAndBeyond360SpinsTheFullDifference) {
    objects[ship].rotation = Quat::euler({0, 0, 350});
    tweens.rotate(ship, {0, 0, 10}, 1).setEase(Ease::Linear);
    tweens.update(0.5f, 0);
    const float z = objects[ship].rotation.toEuler().z;
    // The angle may read as just under 360 or just over 0. Shifting by 180 around the fmod maps
    // both close to 0: 359.999 becomes -0.001.
    EXPECT_NEAR(std::fmod(z + 180, 360) - 180, 0, 1e-3f);  // through 0, not back through 180

    TweenTarget wheel = objects.add();
    // 720 degrees is the same orientation as 0, so the short way would not turn at all. After
    // 0.125 s the wheel has turned 90 degrees and after 0.375 s 270. Both samples lie within the
    // first turn, where the angle read back from the rotation is still unambiguous.
    tweens.rotate(wheel, {0, 0, 720}, 1, RotateMode::FastBeyond360).setEase(Ease::Linear);
    tweens.update(0.125f, 0);
    EXPECT_NEAR(objects[wheel].rotation.toEuler().z, 90, 1e-2f);
    tweens.update(0.25f, 0);
    EXPECT_NEAR(objects[wheel].rotation.toEuler().z, 270, 1e-2f);
}

TEST_F(Targets, ScaleAndAnchoredPosition) {
    TweenTarget panel = objects.add();
    objects[panel].anchored = {100, -1250};
    tweens.scaleTo(ship, {2, 2, 1}, 1).setEase(Ease::Linear);
    tweens.anchorPosY(panel, 1729, 0.15f).setEase(Ease::Linear);
    tweens.anchorPosX(panel, 0.6f, 1).setSnapping().setEase(Ease::Linear);
    tweens.update(0.5f, 0);
    expectNear(objects[ship].scale, {1.5f, 1.5f, 1});
    // The y tween ended after 0.15 s and must keep its end value while the x tween goes on writing
    // the same anchored position. Halfway from 100 to 0.6 is 50.3, which snapping rounds to 50.
    EXPECT_FLOAT_EQ(objects[panel].anchored.y, 1729);
    EXPECT_FLOAT_EQ(objects[panel].anchored.x, 50);  // 100 -> 0.6, halfway, snapped
}

TEST_F(Targets, PunchSwingsOutAndBackOnItsOwnAxes) {
    const Vec3 start = objects[ship].position;
    tweens.punchPosition(ship, {0, 1, 0}, 1, 3, 0).setEase(Ease::Linear);  // 3 swings, never below
    tweens.moveX(ship, 4, 1).setEase(Ease::Linear);  // x belongs to another tween
    // These start beyond the opposite ends of the expected range, so the first sample replaces
    // both.
    float highest = -1, lowest = 1;
    for (int i = 0; i < 100; ++i) {
        tweens.update(0.01f, 0);
        const float dy = objects[ship].position.y - start.y;
        highest = std::max(highest, dy);
        lowest = std::min(lowest, dy);
    }
    // The peak may fall between two frames of 0.01 s, hence the wide tolerance.
    EXPECT_NEAR(highest, 1, 1e-2f);
    EXPECT_GE(lowest, 0);
    expectNear(objects[ship].position, {4, start.y, start.z});

    TweenTarget popup = objects.add();
    // The last argument lets the punch swing through to the other side, where the 0 above kept it
    // on one. Swings also shrink with time: in the middle of the second of two, half of the 0.5 is
    // left, so the scale is 1 - 0.25 = 0.75.
    tweens.punchScale(popup, {0.5f, 0.5f, 0}, 1, 2, 1).setEase(Ease::Linear);
    tweens.update(0.75f, 0);  // middle of the second swing: the other way
    expectNear(objects[popup].scale, {0.75f, 0.75f, 1});
    tweens.update(0.25f, 0);
    expectNear(objects[popup].scale, {1, 1, 1});
}

TEST_F(Targets, ShakeIsRepeatableForASeedStaysInStrengthAndEndsAtRest) {
    // Runs one shake on a new object and returns its position after each frame. Every run has the
    // same rest position and a generator fresh from its seed, so the seed is the only thing that
    // can make two trails differ.
    auto record = [&](uint32_t seed) {
        TweenTarget t = objects.add({2, 3, 4});
        std::mt19937 rng(seed);
        tweens.shakePosition(t, 0.5f, 0.5f, rng, 20).setEase(Ease::Linear);
        std::vector<Vec3> trail;
        for (int i = 0; i < 50; ++i) {
            tweens.update(0.01f, 0);
            trail.push_back(objects[t].position);
        }
        return trail;
    };
    const auto a = record(7), b = record(7), c = record(8);
    ASSERT_EQ(a.size(), b.size());
    bool moved = false, differs = false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Compared exactly: the same seed has to give the same trail to the last bit, not just a
        // similar one.
        EXPECT_EQ(a[i], b[i]);
        EXPECT_LE(distance(a[i], {2, 3, 4}), 0.5f + 1e-4f);
        EXPECT_EQ(a[i].z, 4);  // shakes stay in the plane
        // Without this check a shake that never moved would pass the limits above.
        moved |= distance(a[i], {2, 3, 4}) > 0.2f;
        differs |= !(a[i] == c[i]);
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(differs);
    expectNear(a.back(), {2, 3, 4});
}

TEST_F(Targets, CountTextShowsWholeNumbersWithoutSeparators) {
    TweenTarget label = objects.add();
    Tween t = tweens.countText(label, 0, 1234567, 0.25f).setEase(Ease::Linear);
    EXPECT_TRUE(tweens.isTweening(label));  // running as soon as it is made
    std::set<std::string> shown;
    for (int i = 0; i < 10; ++i) {
        tweens.update(0.05f, 0);
        shown.insert(objects[label].text);
    }
    EXPECT_EQ(objects[label].text, "1234567");
    // The second frame ends at 0.1 s of 0.25 s, and 0.4 * 1234567 = 493826.8. The number has to be
    // rounded, since cutting it off would show 493826.
    EXPECT_TRUE(shown.count("493827"));  // 0.4 of the way, rounded
    for (const std::string& s : shown) EXPECT_EQ(s.find_first_not_of("0123456789"), std::string::npos) << s;
    EXPECT_FALSE(t.active());
}

TEST_F(Targets, TweensDieSilentlyWithTheirTarget) {
    int calls = 0;
    float v = 0;
    tweens.move(ship, {0, 0, 0}, 1).onComplete([&] { ++calls; }).onUpdate([&] { ++calls; });
    // This tween writes a plain float and has no object of its own; linkTo ties its life to the
    // ship.
    tweens.tweenFloat(&v, 1, 1).linkTo(ship).onComplete([&] { ++calls; });
    TweenTarget other = objects.add();
    tweens.moveX(other, 3, 1);
    objects.destroy(ship);
    tweens.update(2, 2);
    EXPECT_EQ(calls, 0);
    // The update is longer than the tween, so v = 0 shows that a tween whose object is gone does
    // not even write its end value.
    EXPECT_EQ(v, 0);
    EXPECT_FLOAT_EQ(objects[other].position.x, 3);
    EXPECT_EQ(tweens.liveCount(), 0);
}

TEST_F(Targets, ATweenForNoObjectEndsWithoutCallbacks) {
    bool called = false;
    objects[TweenTarget{}].position = {7, 7, 7};  // what a stray write to "none" would change
    tweens.move(TweenTarget{}, {1, 1, 1}, 0.5f).onComplete([&] { called = true; });
    tweens.update(1, 0);
    EXPECT_FALSE(called);
    // This counts calls of setPosition, so even a write that left the value unchanged would show.
    EXPECT_EQ(objects[TweenTarget{}].positionWrites, 0);
    EXPECT_EQ(tweens.liveCount(), 0);
}

TEST_F(Targets, AReusedSlotIsNotTheOldTarget) {
    tweens.moveX(ship, 9, 1);
    // The handle still carries generation 1, so the binding no longer reports it as alive,
    // although the slot itself is in use. The move must not touch the new owner: x stays 1.
    objects[ship].gen = 2;  // the object model reused the slot for something new
    tweens.update(1, 0);
    EXPECT_FLOAT_EQ(objects[ship].position.x, 1);
}

TEST_F(Targets, KillTweensOfOneTarget) {
    TweenTarget other = objects.add();
    std::vector<std::string> done;
    tweens.moveX(ship, 5, 1).onComplete([&] { done.push_back("x"); });
    tweens.moveY(ship, 5, 1).setDelay(2).onComplete([&] { done.push_back("y"); });
    tweens.moveX(other, 5, 1);
    tweens.update(0.5f, 0);
    EXPECT_TRUE(tweens.isTweening(ship));
    // The y move is still waiting out its delay of 2 s, yet it counts, jumps to its end and calls
    // its callback like the running one.
    EXPECT_EQ(tweens.killTweensOf(ship, true), 2);
    EXPECT_EQ(done, (std::vector<std::string>{"x", "y"}));
    expectNear(objects[ship].position, {5, 5, 3});  // completing jumps to the end values
    EXPECT_FALSE(tweens.isTweening(ship));
    EXPECT_TRUE(tweens.isTweening(other));
    tweens.killAll();
    EXPECT_FALSE(tweens.isTweening(other));
    EXPECT_EQ(tweens.liveCount(), 0);
}

TEST_F(Targets, ACallbackMayKillTheTweensOfItsOwnTarget) {
    int later = 0;
    tweens.moveX(ship, 5, 0.1f).onComplete([&] { tweens.killTweensOf(ship); });
    tweens.moveY(ship, 5, 1).onUpdate([&] { ++later; });
    // One update passes the end of the x move, and its callback kills both tweens while that
    // update is still going through them. The y move must not get its turn after that, so its
    // onUpdate never runs.
    tweens.update(0.5f, 0);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(tweens.liveCount(), 0);
}

}  // namespace
}  // namespace sf
