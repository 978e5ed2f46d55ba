// Routines and delayed calls: when they run, which clock they follow, and when they end.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "recorder.h"

using namespace sf;
using namespace sf::test;

namespace {

constexpr double kFrame = 1.0 / 60;

struct RoutineFixture : ::testing::Test {
    World w;
    Entity* e = nullptr;
    Recorder* r = nullptr;
    void SetUp() override {
        log::setQuiet(true);
        e = w.createEntity("E");
        r = e->addComponent<Recorder>();
        r->logFrames = false;  // only the routines' own notes matter here
        // Gets the start callback out of the way, so that tests begin with a component already
        // running and an empty journal.
        w.frame(kFrame);
        journal().clear();
    }
    void frames(int n) { for (int i = 0; i < n; ++i) w.frame(kFrame); }
};

// Notes "begin" before its first wait, which shows how far a routine gets inside startRoutine
// itself.
Routine gameWait(Recorder* r, double s) {
    r->note("begin");
    co_await waitSeconds(s);
    r->note("waited");
}
Routine realWait(Recorder* r, double s) {
    co_await waitRealSeconds(s);
    r->note("real");
}

TEST_F(RoutineFixture, FirstStepRunsAtOnce) {
    r->startRoutine(gameWait(r, 1.0));
    EXPECT_EQ(joined(), "E:begin");
}

TEST_F(RoutineFixture, GameSecondsStallAtTimeScaleZeroWhileRealSecondsGoOn) {
    r->startRoutine(gameWait(r, 0.5));
    r->startRoutine(realWait(r, 0.5));
    // Drops the "begin" noted when gameWait started.
    journal().clear();
    w.setTimeScale(0);
    // Sixty frames are one second of unscaled time, past the 0.5 s deadline, while game time
    // stands still.
    frames(60);
    EXPECT_EQ(joined(), "E:real");
    w.setTimeScale(1);
    // 31/60 = 0.517 s. Thirty frames would land right on 0.5 s, where rounding could decide the
    // result.
    frames(31);
    EXPECT_EQ(joined(), "E:waited");
}

TEST_F(RoutineFixture, GameSecondsResumeOnTheFirstFrameAtOrPastTheDeadline) {
    r->startRoutine(gameWait(r, 0.1));
    journal().clear();
    frames(5);  // 5/60 = 0.083 s
    EXPECT_EQ(joined(), "");
    frames(1);  // 0.1 s
    EXPECT_EQ(joined(), "E:waited");
}

Routine frameOrder(Recorder* r) {
    co_await waitEndOfFrame();
    r->note("eof");
    co_await waitNextFrame();
    r->note("next");
}

TEST_F(RoutineFixture, EndOfFrameComesAfterLateUpdateAndOneFrameAfterUpdate) {
    r->logFrames = true;
    r->onUpdate = [](Recorder& self) {
        // Started from within update, so the first wait ends in this same frame, after the late
        // pass. The second wait ends in the next frame, between update and late.
        self.startRoutine(frameOrder(&self));
        self.onUpdate = nullptr;
    };
    w.frame(kFrame);
    EXPECT_EQ(joined(), "E:update E:late E:eof");
    w.frame(kFrame);
    EXPECT_EQ(joined(), "E:update E:next E:late");
}

TEST_F(RoutineFixture, UntilAndWhilePredicates) {
    bool open = false;
    // The routine takes its data as parameters, which are copied into the coroutine frame.
    // Captures would stay in the lambda object and not travel with the routine.
    auto until = [](Recorder* r, bool* flag) -> Routine {
        co_await waitUntil([flag] { return *flag; });
        r->note("until");
    };
    auto whilst = [](Recorder* r, bool* flag) -> Routine {
        co_await waitWhile([flag] { return !*flag; });
        r->note("while");
    };
    r->startRoutine(until(r, &open));
    r->startRoutine(whilst(r, &open));
    frames(3);
    EXPECT_EQ(joined(), "");
    // Both predicates now let go, and the routines resume on the next frame in the order they were
    // started.
    open = true;
    frames(1);
    EXPECT_EQ(joined(), "E:until E:while");
}

TEST_F(RoutineFixture, StopByNameAndByHandle) {
    r->startRoutine("ticker");
    RoutineId second = r->startRoutine("ticker");
    EXPECT_EQ(joined(), "E:tick E:tick");
    // Ends only the second ticker, so the next frame notes one tick instead of two. Stopping by
    // name then ends the one that remains.
    r->stopRoutine(second);
    frames(1);
    EXPECT_EQ(joined(), "E:tick");
    r->stopRoutine("ticker");
    frames(2);
    EXPECT_EQ(joined(), "");
    EXPECT_EQ(w.scheduler().routineCount(), 0u);
}

// An unknown name gives a result that tests false, for routines and plain methods alike.
TEST_F(RoutineFixture, UnknownRoutineNameIsRefused) {
    EXPECT_FALSE(r->startRoutine("nope"));
    EXPECT_FALSE(r->call("nope"));
}

TEST_F(RoutineFixture, DisableKeepsRoutinesDeactivateAndDestroyEndThem) {
    r->startRoutine("ticker");
    journal().clear();
    // Disabling the component does not stop its routine, which ticks in the next frame.
    // Deactivating the entity does: no tick follows E:disable below.
    r->setEnabled(false);
    frames(1);
    EXPECT_EQ(joined(), "E:disable E:tick");
    r->setEnabled(true);
    e->setActive(false);
    frames(1);
    EXPECT_EQ(joined(), "E:enable E:disable");
    e->setActive(true);
    // A new routine, since deactivation ended the first; this one is to be ended by the destroy.
    r->startRoutine("ticker");
    w.destroy(e);
    frames(1);
    EXPECT_EQ(w.scheduler().routineCount(), 0u);
}

TEST_F(RoutineFixture, RoutineThatDeactivatesItsOwnEntityEndsCleanly) {
    auto selfStop = [](Entity* ent) -> Routine {
        co_await waitNextFrame();
        // The routine is running when its entity goes inactive, so its body carries on to the next
        // co_await and is dropped there.
        ent->setActive(false);
        co_await waitNextFrame();  // never resumed
        ADD_FAILURE() << "resumed after deactivation";
    };
    r->startRoutine(selfStop(e));
    frames(3);
    EXPECT_EQ(w.scheduler().routineCount(), 0u);
}

TEST_F(RoutineFixture, WaitForAnotherRoutine) {
    auto inner = [](Recorder* rec) -> Routine {
        co_await waitSeconds(0.05);
        rec->note("inner");
    };
    auto outer = [inner](Recorder* rec) -> Routine {
        // The inner routine starts while this expression is evaluated, and the outer one waits on
        // the id it returns. The inner wait of 0.05 s takes about three frames, so five leave room
        // for both to finish.
        co_await waitFor(rec->startRoutine(inner(rec)));
        rec->note("outer");
    };
    r->startRoutine(outer(r));
    frames(5);
    EXPECT_EQ(joined(), "E:inner E:outer");
}

// Frames are recycled: a routine that starts after another ended may get its frame. Each must
// still see only its own locals, and a frame too big to recycle must work the same.
TEST_F(RoutineFixture, RecycledAndOversizedFramesKeepTheirOwnLocals) {
    auto held = [](Recorder* rec, int id, int waits) -> Routine {
        // Lives in the frame across the waits, so a frame handed to two live routines would show
        // up as a wrong name.
        const std::string mine = "held" + std::to_string(id);
        for (int i = 0; i < waits; ++i) co_await waitNextFrame();
        rec->note(mine.c_str());
    };
    auto big = [](Recorder* rec) -> Routine {
        std::array<int, 1024> values{};  // 4 KiB, kept across the wait
        for (size_t i = 0; i < values.size(); ++i) values[i] = int(i);
        co_await waitNextFrame();
        long sum = 0;
        for (int v : values) sum += v;
        // The values 0 to 1023 add up to 1023 x 1024 / 2 = 523776; another sum means the array
        // changed during the wait.
        rec->note(sum == 1023L * 1024 / 2 ? "big" : "big corrupted");
    };
    r->startRoutine(held(r, 1, 1));
    r->startRoutine(held(r, 2, 3));
    // The first routine ends on frame one and the second still has a frame to wait, so the next
    // ones start with one frame given back and another in use.
    frames(2);
    EXPECT_EQ(joined(), "E:held1");
    // Ids 3, 4 and 5 wait one, two and three frames. The first of the next three frames ends
    // held2, held3 and big in starting order, the second held4 and the third held5.
    for (int id = 3; id <= 5; ++id) r->startRoutine(held(r, id, id - 2));
    r->startRoutine(big(r));
    frames(3);
    EXPECT_EQ(joined(), "E:held2 E:held3 E:big E:held4 E:held5");
}

TEST_F(RoutineFixture, ErrorEndsOnlyTheRoutine) {
    auto failing = []() -> Routine {
        co_await waitNextFrame();
        // The exception must not leave the frame call: the ticker ticks in both frames and is the
        // one routine left.
        throw std::runtime_error("Wave cannot be emtpy.");
    };
    r->startRoutine(failing());
    r->startRoutine("ticker");
    journal().clear();
    frames(2);
    EXPECT_EQ(joined(), "E:tick E:tick");
    EXPECT_EQ(w.scheduler().routineCount(), 1u);
}

TEST_F(RoutineFixture, DelayedAndRepeatingCalls) {
    // Due on the third frame: 2/60 = 0.033 s is too early and 3/60 = 0.05 s is enough. After that
    // the call is no longer pending.
    r->invoke("bump", 0.05);
    EXPECT_TRUE(r->isInvoking("bump"));
    frames(2);
    EXPECT_EQ(r->counter, 0);
    frames(1);
    EXPECT_EQ(r->counter, 1);
    EXPECT_FALSE(r->isInvoking("bump"));

    r->counter = 0;
    r->invokeRepeating("bump", 0.0, 0.1);
    frames(60);  // one second: calls at 0, 0.1, ..., 0.9 (and 1.0 lands on the last frame)
    EXPECT_GE(r->counter, 10);
    EXPECT_LE(r->counter, 11);
    // Without a name it cancels every pending call of this component.
    r->cancelInvoke();
    int before = r->counter;
    frames(30);
    EXPECT_EQ(r->counter, before);
    EXPECT_FALSE(r->isInvoking());
}

TEST_F(RoutineFixture, DelayedCallsSurviveDisableButNotDestroy) {
    // Due by the second frame, at 2/60 = 0.033 s, and made although the component is disabled.
    r->invoke("bump", 0.02);
    r->setEnabled(false);
    frames(3);
    EXPECT_EQ(r->counter, 1);
    r->invoke("bump", 0.02);
    // After the destroy the raw pointer must not be read, so the test asks the handle instead of
    // the counter.
    Ref<Recorder> ref = r;
    w.destroy(e);
    frames(3);
    EXPECT_FALSE(ref);
}

TEST_F(RoutineFixture, CancelOneMethodLeavesOthers) {
    r->invoke("bump", 0.02);
    // A routine's name can be delayed like a method's. No frame runs here, so only the pending
    // calls are compared.
    r->invoke("ticker", 0.02);
    r->cancelInvoke("bump");
    EXPECT_FALSE(r->isInvoking("bump"));
    EXPECT_TRUE(r->isInvoking("ticker"));
}

}  // namespace
