// Timing of single tweens, on plain floats: delay, duration, ease, loops, clocks, callbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tween/fake_binding.h"
#include "platform/tween/tweens.h"

namespace sf {
namespace {

// Feeds hand-made frames to tweens of a plain float and checks the value, the live count and the
// callbacks after each one. The first time given to update moves ordinary tweens and the second
// moves those set to real time, so many tests leave the second at 0. Tweens keep writing through a
// pointer or setter until they end or are killed, so their targets have to outlive the updates.
// objects is declared before tweens because it is handed to it on construction.
struct Timing : ::testing::Test {
    test::FakeBinding objects;
    Tweens tweens{objects};
    float value = 0;

    void run(float seconds, float step = 0.1f) {
        // The small margin keeps rounding in t from adding a frame: run(0.5f, 0.25f) makes exactly
        // two updates. Time passes in whole steps, so run(100, 0.7f) makes 143 of them and goes
        // slightly past 100.
        for (float t = 0; t < seconds - 1e-6f; t += step) tweens.update(step, step);
    }
};

TEST_F(Timing, DelayHoldsTheStartThenTheTweenPlaysItsDuration) {
    tweens.tweenFloat(&value, 10, 1).setDelay(0.5f).setEase(Ease::Linear);
    // The second frame ends just as the delay does and leaves no time for the tween itself. The
    // next 0.25 s is a quarter of the way, 2.5 of 10.
    run(0.5f, 0.25f);
    EXPECT_FLOAT_EQ(value, 0);
    tweens.update(0.25f, 0);
    EXPECT_FLOAT_EQ(value, 2.5f);
    tweens.update(0.75f, 0);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_EQ(tweens.liveCount(), 0);
}

TEST_F(Timing, DefaultEaseIsOutQuad) {
    tweens.tweenFloat(&value, 8, 1);
    tweens.update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(value, 6);  // OutQuad(0.5) = 0.75
}

TEST_F(Timing, StartValueIsTakenWhenTheDelayEndsNotWhenMade) {
    tweens.tweenFloat(&value, 10, 1).setDelay(1).setEase(Ease::Linear);
    tweens.update(0.5f, 0);
    value = 6;  // something else moved it meanwhile
    tweens.update(0.5f, 0);
    tweens.update(0.5f, 0);
    // Half of the way from 6 to 10. A start taken when the tween was made would give 5 here.
    EXPECT_FLOAT_EQ(value, 8);
}

TEST_F(Timing, FrameLongerThanTheTweenStillEndsOnTheEndValue) {
    int completed = 0;
    // OutBack swings past its end before settling, so a frame that overruns has to land on the end
    // value itself rather than on some point of the curve.
    tweens.tweenFloat(&value, 3, 0.2f).setEase(Ease::OutBack).onComplete([&] { ++completed; });
    tweens.update(5, 5);
    EXPECT_FLOAT_EQ(value, 3);
    EXPECT_EQ(completed, 1);
    tweens.update(1, 1);
    EXPECT_EQ(completed, 1);
}

TEST_F(Timing, LoopTypes) {
    struct Case {
        LoopType type;
        float at;        // seconds into a 3 x 1 s tween from 0 to 10
        float expected;
    };
    // In the second pass Yoyo runs backwards, so 1.25 s gives 10 - 2.5 = 7.5. Incremental starts
    // each pass where the last one ended: 2.5 s gives 20 + 5 = 25. At 9 s all three passes are
    // over; an odd count leaves Yoyo at the far end.
    const Case cases[] = {
        {LoopType::Restart, 1.25f, 2.5f}, {LoopType::Restart, 2.5f, 5},  {LoopType::Restart, 9, 10},
        {LoopType::Yoyo, 1.25f, 7.5f},    {LoopType::Yoyo, 2.25f, 2.5f}, {LoopType::Yoyo, 9, 10},
        {LoopType::Incremental, 1.5f, 15}, {LoopType::Incremental, 2.5f, 25}, {LoopType::Incremental, 9, 30},
    };
    for (const Case& c : cases) {
        value = 0;
        int steps = 0;
        tweens.tweenFloat(&value, 10, 1).setEase(Ease::Linear).setLoops(3, c.type).onStepComplete([&] { ++steps; });
        tweens.update(c.at, c.at);  // one frame, however many passes it spans
        EXPECT_FLOAT_EQ(value, c.expected) << static_cast<int>(c.type) << " at " << c.at;
        // One step for each finished pass, even when a single frame spans several: 2 at 2.5 s, and
        // no more than 3 at 9 s.
        EXPECT_EQ(steps, std::min(3, static_cast<int>(c.at))) << static_cast<int>(c.type) << " at " << c.at;
        // Cases that stop in mid-pass leave a live tween, which would go on writing value and
        // counting into a steps that is gone.
        tweens.killAll();
    }
}

TEST_F(Timing, EvenYoyoLoopsEndWhereTheyStarted) {
    value = 2;
    tweens.tweenFloat(&value, 10, 0.5f).setLoops(2, LoopType::Yoyo);
    run(1.2f);
    EXPECT_FLOAT_EQ(value, 2);
    EXPECT_EQ(tweens.liveCount(), 0);
}

TEST_F(Timing, EndlessLoopsNeverComplete) {
    bool completed = false;
    tweens.tweenFloat(&value, 1, 0.1f).setLoops(-1).onComplete([&] { completed = true; });
    // Each 0.7 s frame spans about seven passes of 0.1 s.
    run(100, 0.7f);
    EXPECT_FALSE(completed);
    EXPECT_EQ(tweens.liveCount(), 1);
}

TEST_F(Timing, SpeedBasedDurationIsDistanceOverSpeedMeasuredAtStart) {
    value = 2;
    // With setSpeedBased the 5 is a speed in units per second, not a duration.
    Tween t = tweens.tweenFloat(&value, -8, 5).setSpeedBased().setEase(Ease::Linear).setDelay(0.1f);
    value = 7;  // the distance is measured when the delay ends: 15 units at 5 per second
    tweens.update(0.1f, 0);
    tweens.update(1.5f, 0);
    EXPECT_FLOAT_EQ(t.duration(), 3);
    // Half of the 3 s has passed: 7 - 7.5. Measured from 2, the tween would last only 2 s.
    EXPECT_FLOAT_EQ(value, -0.5f);
    tweens.update(1.5f, 0);
    EXPECT_FLOAT_EQ(value, -8);
}

TEST_F(Timing, RealTimeTweensRunWhileTheGameIsPaused) {
    float game = 0, real = 0;
    tweens.tweenFloat(&game, 1, 1).setEase(Ease::Linear);
    tweens.tweenFloat(&real, 1, 1).setEase(Ease::Linear).setRealTime();
    for (int i = 0; i < 5; ++i) tweens.update(0, 0.1f);
    EXPECT_FLOAT_EQ(game, 0);
    EXPECT_FLOAT_EQ(real, 0.5f);
}

TEST_F(Timing, TimeScaleAndPause) {
    Tween t = tweens.tweenFloat(&value, 1, 1).setEase(Ease::Linear).setTimeScale(2);
    // At double speed 0.25 s counts as 0.5 s, so two such frames finish the tween and the paused
    // one between them adds nothing.
    tweens.update(0.25f, 0);
    EXPECT_FLOAT_EQ(value, 0.5f);
    t.pause();
    EXPECT_FALSE(t.isPlaying());
    tweens.update(0.25f, 0);
    EXPECT_FLOAT_EQ(value, 0.5f);
    t.play();
    tweens.update(0.25f, 0);
    EXPECT_FLOAT_EQ(value, 1);
}

TEST_F(Timing, KillWithAndWithoutCompleting) {
    float a = 0, b = 0;
    std::vector<std::string> done;
    Tween ta = tweens.tweenFloat(&a, 4, 1).onComplete([&] { done.push_back("a"); });
    Tween tb = tweens.tweenFloat(&b, 4, 1).setLoops(3, LoopType::Incremental).onComplete([&] { done.push_back("b"); });
    tweens.update(0.5f, 0);
    const float aHalf = a;
    ta.kill();
    tb.kill(true);
    tweens.update(1, 0);
    EXPECT_FLOAT_EQ(a, aHalf);
    // The kill comes in the first pass, yet all three count: 3 x 4 = 12.
    EXPECT_FLOAT_EQ(b, 12);  // end of the last incremental pass
    EXPECT_EQ(done, std::vector<std::string>{"b"});
    EXPECT_FALSE(ta.active());
    // Setters on a dead handle still return something to chain on, so the kill is reached and must
    // not call onComplete late.
    ta.setDelay(3).kill(true);  // a dead handle does nothing
    EXPECT_EQ(done.size(), 1u);
}

TEST_F(Timing, ZeroDurationCompletesAtTheNextUpdateEvenWithNoTimePassing) {
    bool completed = false;
    tweens.tweenFloat(&value, 5, 0).onComplete([&] { completed = true; });
    // A frame of zero length still has to visit the tweens, or this one would stay pending while
    // the game is paused.
    tweens.update(0, 0);
    EXPECT_FLOAT_EQ(value, 5);
    EXPECT_TRUE(completed);
}

TEST_F(Timing, TweensMadeInACallbackStartAtTheNextUpdate) {
    float second = 0;
    tweens.tweenFloat(&value, 1, 0.5f).onComplete([&] { tweens.tweenFloat(&second, 1, 0.5f).setEase(Ease::Linear); });
    tweens.update(1, 0);
    EXPECT_FLOAT_EQ(value, 1);
    // The first tween needed only 0.5 s of this 1 s frame, but the rest is not passed on to the
    // new one.
    EXPECT_FLOAT_EQ(second, 0);
    tweens.update(0.25f, 0);
    EXPECT_FLOAT_EQ(second, 0.5f);
}

TEST_F(Timing, GetterSetterRelativeAndSnapping) {
    float stored = 3;
    int updates = 0;
    // setRelative adds the 10 to the starting 3, so the end is 13. The setter gets values already
    // rounded by setSnapping.
    tweens.tweenFloat([&] { return stored; }, [&](float v) { stored = v; }, 10, 1)
        .setRelative()
        .setSnapping()
        .setEase(Ease::Linear)
        .onUpdate([&] { ++updates; });
    tweens.update(0.33f, 0);
    EXPECT_FLOAT_EQ(stored, 6);  // 3 + 3.3, rounded
    tweens.update(1, 0);
    EXPECT_FLOAT_EQ(stored, 13);
    // The frame that completes the tween counts as an update too.
    EXPECT_EQ(updates, 2);
}

TEST_F(Timing, SettingsAreFrozenOnceStarted) {
    Tween t = tweens.tweenFloat(&value, 10, 1).setEase(Ease::Linear);
    tweens.update(0.5f, 0);
    t.setRelative().setSpeedBased().setDelay(5);
    tweens.update(0.25f, 0);
    // A delay taken up now would hold the value at 5, and a speed of 1 unit per second would
    // stretch the tween to 10 s.
    EXPECT_FLOAT_EQ(value, 7.5f);
}

}  // namespace
}  // namespace sf
