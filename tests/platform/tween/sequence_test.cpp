/*
 * Checks that a sequence plays its tweens, intervals and callbacks as one timeline, however that
 * time is cut into frames. The tests build a sequence from tweens made by the same Tweens object,
 * drive it with update, and compare the ship's position and a log of callbacks. They also cover
 * loops, nesting, killing, and what happens to an element once a sequence has taken it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tween/fake_binding.h"
#include "platform/tween/tweens.h"

namespace sf {
namespace {

struct Sequences : ::testing::Test {
    test::FakeBinding objects;
    Tweens tweens{objects};
    TweenTarget ship = objects.add();
    std::vector<std::string> log;

    // Returns a callback that adds what to the log. It keeps only the pointer until it is called,
    // so pass string literals or other text that lives as long as the tween.
    Callback<void()> note(const char* what) {
        return [this, what] { log.push_back(what); };
    }
    Vec3 at() { return objects[ship].position; }
};

TEST_F(Sequences, LeftoverTimeCarriesIntoTheNextElement) {
    for (float frame : {0.05f, 1.5f}) {  // many small frames, or one that spans both elements
        objects[ship].position = {};
        tweens.sequence()
            .append(tweens.moveX(ship, 1, 1).setEase(Ease::Linear))
            .append(tweens.moveY(ship, 1, 1).setEase(Ease::Linear));
        // The margin of 1e-4 keeps rounding in the summed t from adding a frame: both frame
        // lengths must stop at 1.5 s, where x is done and y is halfway.
        for (float t = 0; t < 1.5f - 1e-4f; t += frame) tweens.update(frame, 0);
        EXPECT_NEAR(at().x, 1, 1e-4f) << frame;
        EXPECT_NEAR(at().y, 0.5f, 1e-3f) << frame;
        // The second move is only half done, and left alone it would keep writing y in the next
        // round.
        tweens.killAll();
    }
}

TEST_F(Sequences, EventsHappenInTimelineOrderWhateverTheFrameLength) {
    for (float frame : {0.01f, 0.3f, 10.0f}) {
        log.clear();
        // On the timeline, y ends at 0.5 s, x at 1 s, the interval at 1.5 s and z at 1.75 s. The
        // inserted callback sits at 0.75 s and the scale runs from 1.2 s to 1.3 s, inside the
        // interval, so neither moves the elements that follow.
        tweens.sequence()
            .append(tweens.moveX(ship, 1, 1).onComplete(note("x")))
            .join(tweens.moveY(ship, 1, 0.5f).onComplete(note("y")))
            .appendCallback(note("after x"))
            .appendInterval(0.5f)
            .append(tweens.moveZ(ship, 1, 0.25f).onComplete(note("z")))
            .insertCallback(0.75f, note("at 0.75"))
            .insert(1.2f, tweens.scaleTo(ship, {2, 2, 2}, 0.1f).onComplete(note("scale")))
            .onComplete(note("done"));
        // The limit of 400 frames stops a sequence that never ends; at 0.01 s a frame it allows 4
        // s for a timeline of 1.75 s.
        for (int i = 0; i < 400 && tweens.liveCount() > 0; ++i) tweens.update(frame, 0);
        const std::vector<std::string> expected{"y", "at 0.75", "x", "after x", "scale", "z", "done"};
        EXPECT_EQ(log, expected) << "frames of " << frame;
        EXPECT_EQ(at(), (Vec3{1, 1, 1}));
    }
}

TEST_F(Sequences, SpeedBasedElementsMeasureFromWhereThePreviousOneEnded) {
    // The distance has to be measured when the second move starts. The ship is at x = 0 when the
    // tween is made, which would give 0 units and no duration at all.
    tweens.sequence()
        .append(tweens.moveX(ship, 4, 1).setEase(Ease::Linear))
        .append(tweens.moveX(ship, 0, 2).setSpeedBased().setEase(Ease::Linear));  // 4 units: 2 s
    tweens.update(2, 0);
    EXPECT_NEAR(at().x, 2, 1e-4f);
    tweens.update(1, 0);
    EXPECT_NEAR(at().x, 0, 1e-4f);
    EXPECT_EQ(tweens.liveCount(), 0);
}

TEST_F(Sequences, LoopsReplayFromTheFirstStartValues) {
    Sequence s = tweens.sequence()
                     .append(tweens.moveX(ship, 2, 1).setEase(Ease::Linear).onComplete(note("leg")))
                     .setLoops(3)
                     .onComplete(note("done"));
    tweens.update(1.5f, 0);
    EXPECT_NEAR(at().x, 1, 1e-4f);  // back at the start, halfway through the second pass
    // 2.75 s is three quarters into the third pass, so x = 1.5. The element's own callback runs
    // once per pass, the sequence's only after the last.
    tweens.update(1.25f, 0);
    EXPECT_NEAR(at().x, 1.5f, 1e-4f);
    EXPECT_TRUE(s.active());
    tweens.update(1, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"leg", "leg", "leg", "done"}));
    EXPECT_FALSE(s.active());
}

TEST_F(Sequences, KillingTheSequenceKillsItsElementsSilently) {
    Sequence s = tweens.sequence()
                     .append(tweens.moveX(ship, 1, 1).onComplete(note("x")))
                     .append(tweens.moveY(ship, 1, 1).onComplete(note("y")))
                     .onComplete(note("done"));
    tweens.update(0.5f, 0);
    // The second element has not started yet and must go as well, or liveCount would not drop to
    // 0.
    s.kill();
    tweens.update(5, 0);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(tweens.liveCount(), 0);
    EXPECT_FALSE(tweens.isTweening(ship));
}

TEST_F(Sequences, CompletingTheSequenceRunsWhatIsLeftToItsEnd) {
    Sequence s = tweens.sequence()
                     .append(tweens.moveX(ship, 1, 1).onComplete(note("x")))
                     .appendCallback(note("between"))
                     .append(tweens.moveY(ship, 1, 1).onComplete(note("y")))
                     .onComplete(note("done"));
    tweens.update(0.5f, 0);
    // kill(true) first plays the rest at once: the running move, the callback in between and the
    // move that has not started, in timeline order, then the sequence's own completion.
    s.kill(true);
    EXPECT_EQ(log, (std::vector<std::string>{"x", "between", "y", "done"}));
    EXPECT_EQ(at(), (Vec3{1, 1, 0}));
}

TEST_F(Sequences, AnElementKilledWithItsTargetLetsTheRestGoOn) {
    TweenTarget drone = objects.add();
    tweens.sequence()
        .append(tweens.moveX(drone, 5, 1))
        .append(tweens.moveX(ship, 3, 0.5f).setEase(Ease::Linear).onComplete(note("ship")))
        .onComplete(note("done"));
    tweens.update(0.25f, 0);
    objects.destroy(drone);
    tweens.update(0.25f, 0);  // the drone's element ends with its target; the next one gets the frame
    // The ship's move gets the whole 0.25 s, half of its 0.5 s, so x is half of 3.
    EXPECT_NEAR(at().x, 1.5f, 1e-4f);
    EXPECT_TRUE(log.empty());
    tweens.update(0.25f, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"ship", "done"}));
    EXPECT_EQ(tweens.liveCount(), 0);
}

TEST_F(Sequences, ElementsRunOnTheSequencesClock) {
    Sequence s = tweens.sequence()
                     .append(tweens.moveX(ship, 1, 1).setEase(Ease::Linear).setRealTime(false))
                     .setRealTime()
                     .setDelay(0.5f);
    // update takes game time first and real time second. The element asked for game time, which
    // stands still here, so it moves only because the sequence's clock replaces its own.
    tweens.update(0, 1);  // real time only: the delay passes and half the element plays
    EXPECT_NEAR(at().x, 0.5f, 1e-4f);
    s.pause();
    tweens.update(0, 1);
    EXPECT_NEAR(at().x, 0.5f, 1e-4f);
}

TEST_F(Sequences, StartedOrAdoptedTweensAreNotAdded) {
    Tween running = tweens.moveX(ship, 1, 1).setEase(Ease::Linear);
    tweens.update(0.5f, 0);
    Tween owned = tweens.moveY(ship, 1, 1).setEase(Ease::Linear);
    Sequence first = tweens.sequence().append(owned);
    // second gets neither tween: running has already started and owned belongs to first. Only the
    // interval is left, and it begins at once.
    Sequence second = tweens.sequence().append(running).append(owned).appendInterval(3);
    tweens.update(0.5f, 0);
    EXPECT_NEAR(at().x, 1, 1e-4f);    // ran on by itself
    EXPECT_NEAR(at().y, 0.5f, 1e-4f);  // played once, by the first sequence
    EXPECT_FALSE(first.active() && second.active() && running.active());
    EXPECT_TRUE(second.active());  // its interval still runs
}

TEST_F(Sequences, SequencesNest) {
    Sequence inner = tweens.sequence()
                         .append(tweens.moveX(ship, 1, 0.5f).setEase(Ease::Linear))
                         .append(tweens.moveX(ship, 0, 0.5f).setEase(Ease::Linear));
    tweens.sequence().append(inner).append(tweens.moveY(ship, 2, 1).setEase(Ease::Linear)).setLoops(2);
    // One pass lasts 2 s, 1 s for inner and 1 s for the move in y. At 1.5 s y is half of 2; at
    // 2.25 s inner is 0.25 s into its replay, so x is 0.5.
    tweens.update(1.5f, 0);
    EXPECT_NEAR(at().x, 0, 1e-4f);
    EXPECT_NEAR(at().y, 1, 1e-4f);
    tweens.update(0.75f, 0);  // second pass: the inner sequence replays
    EXPECT_NEAR(at().x, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace sf
