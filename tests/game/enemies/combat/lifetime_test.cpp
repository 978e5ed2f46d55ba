// Timed removal: pooled and plain DestroyThis, the "powerUp1" off-screen rule, removal 10 s
// after leaving the screen, score pop-ups, and messages hidden by time or touch.
#include <gtest/gtest.h>

#include "game/enemies/combat/destroy_points.h"
#include "game/enemies/combat/destroy_this.h"
#include "game/enemies/combat/off_screen_destroyer.h"
#include "game/fixtures/flow/flow_support.h"
#include "harness.h"
#include "platform/input/input.h"
#include "platform/pool/pool.h"
#include "platform/render/sprite_renderer.h"

using namespace sf;
using namespace sf::game;

namespace {

// Every test opens the scene afresh and steps it by hand. Removal times are bracketed: the entity
// is checked shortly before it is due and again shortly after, so a test allows a few frames of
// slack but no wrong duration.
struct LifetimeFixture : ::testing::Test {
    test::Harness h{flow_fixture::contentDir()};
    void SetUp() override {
        h.open("G1Lifetime");
        h.frames(1);
    }
    // Counts 60 frames to the second. Adding 0.5 rounds to the nearest frame, so a product that
    // lands just under a whole number does not lose one.
    void seconds(double s) { h.frames(int(s * 60 + 0.5)); }
    // Finds only entities without a parent and skips those already being destroyed, so a null
    // result means the entity is gone or was never at the top level.
    Entity* top(const std::string& name) {
        for (Entity* e : h.world().topLevel())
            if (e->name == name && !e->isDestroying()) return e;
        return nullptr;
    }
    // Set up before it wakes, as content would.
    DestroyThis* withDestroyThis(Entity* e, float aliveTime) {
        e->setActive(false);
        auto* d = e->addComponent<DestroyThis>();
        d->aliveTime = aliveTime;
        e->setActive(true);
        return d;
    }
    // A sprite in view that is watched from then on (a watch that starts before the first
    // sighting ends at that sighting).
    Entity* watchedInView(const char* name) {
        Entity* e = h.world().createEntity(name);
        e->addComponent<SpriteRenderer>()->sprite.name = "g1dot";
        // The sprite has to be seen before the watch is added, or its first sighting would end the
        // watch.
        h.frames(2);
        e->addComponent<OffScreenDestroyer>();
        h.frames(1);
        return e;
    }
    // A watch that has ended stays on the entity as a disabled component, so its presence alone
    // does not show that it is running.
    static bool watched(const Entity* e) {
        auto* w = e->getComponent<OffScreenDestroyer>();
        return w && w->enabled();
    }
    static constexpr Vec3 kOffScreen{20, 0, 0};
};

TEST_F(LifetimeFixture, APooledShotGoesBackToItsPoolTwoSecondsAfterEachSpawn) {
    ObjectPool& pool = h.engine.pool();
    Entity* shot = pool.spawn("flow/shot", {0, -2, 0});
    // The second round shows that the two seconds run from each spawn: by then the shot is over
    // three seconds old, yet it must still be active 1.9 s after it was spawned again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("spawn " + std::to_string(round + 1));
        seconds(1.9);
        EXPECT_TRUE(shot->activeSelf());
        EXPECT_EQ(pool.freeCount("flow/shot"), 0u);
        seconds(0.2);
        EXPECT_FALSE(shot->activeSelf());
        EXPECT_EQ(pool.freeCount("flow/shot"), 1u);
        EXPECT_FALSE(shot->isDestroying());
        seconds(1);
        EXPECT_EQ(pool.spawn("flow/shot", {0, -2, 0}), shot);  // the same instance, armed again
    }
}

TEST_F(LifetimeFixture, APlainEntityIsDestroyedAndDisablingCancelsTheRemoval) {
    ASSERT_TRUE(top("Effect"));
    seconds(0.6);
    EXPECT_FALSE(top("Effect"));

    Entity* e = h.world().createEntity("Spark");
    auto* d = withDestroyThis(e, 0.5f);
    h.frames(1);
    // Switched off well before the 0.5 s are up; the full second that follows would be enough for
    // the removal if it were still pending.
    d->setEnabled(false);
    seconds(1);
    EXPECT_TRUE(top("Spark"));
    d->setEnabled(true);
    seconds(0.6);
    EXPECT_FALSE(top("Spark"));
}

TEST_F(LifetimeFixture, PowerUpInViewStays) {
    seconds(3);
    EXPECT_TRUE(top("powerUp1 (drop)"));
}

TEST_F(LifetimeFixture, PowerUpBackInViewWithinItsTimeStays) {
    Entity* p = top("powerUp1 (drop)");
    p->setPosition(kOffScreen);
    // Shorter than the drop's time out of view, which the next test places between 0.9 and 1.2 s.
    // The 3 s afterwards would expose a removal that coming back had not cancelled.
    seconds(0.6);
    p->setPosition({0, 0, 0});
    seconds(3);
    EXPECT_TRUE(top("powerUp1 (drop)"));
}

TEST_F(LifetimeFixture, PowerUpThatStaysOutOfViewIsRemovedAfterItsTime) {
    top("powerUp1 (drop)")->setPosition(kOffScreen);
    seconds(0.9);
    EXPECT_TRUE(top("powerUp1 (drop)"));
    seconds(0.3);
    EXPECT_FALSE(top("powerUp1 (drop)"));
}

// The view rule goes by the entity's name: this one has a sprite in view just like the drop, but
// its name gives it no reprieve.
TEST_F(LifetimeFixture, AnythingElseIgnoresViewChanges) {
    Entity* e = h.world().createEntity("l1");
    e->addComponent<SpriteRenderer>()->sprite.name = "g1dot";
    withDestroyThis(e, 1);
    seconds(0.95);
    EXPECT_TRUE(e->getComponent<SpriteRenderer>()->isVisible());
    EXPECT_TRUE(top("l1"));
    seconds(0.1);  // in view all along, still removed on time
    EXPECT_FALSE(top("l1"));
}

TEST_F(LifetimeFixture, LeavingTheScreenRemovesTheEntityTenSecondsLater) {
    Entity* d = watchedInView("Drifter");
    d->setPosition(kOffScreen);
    seconds(9.9);
    EXPECT_TRUE(top("Drifter"));
    seconds(0.2);
    EXPECT_FALSE(top("Drifter"));
}

TEST_F(LifetimeFixture, ComingOnScreenEndsTheWatchForGood) {
    Entity* d = watchedInView("Drifter");
    d->setPosition(kOffScreen);
    // Half of the ten seconds, so a removal is pending when the entity comes back.
    seconds(5);
    d->setPosition({0, 0, 0});
    h.frames(2);
    EXPECT_FALSE(watched(d));
    d->setPosition(kOffScreen);
    // Longer than ten seconds, so a watch still running would have removed it.
    seconds(12);
    EXPECT_TRUE(top("Drifter"));
}

// A returning diver switches its ended watch on again instead of adding one.
TEST_F(LifetimeFixture, AWatchSwitchedOnAgainRemovesTheEntityAfterItNextLeaves) {
    Entity* d = watchedInView("Drifter");
    d->setPosition(kOffScreen);
    h.frames(2);
    d->setPosition({0, 0, 0});
    h.frames(2);
    ASSERT_FALSE(watched(d));
    // Switched on while the entity is in view and already seen, so the watch waits for the next
    // exit and then counts a full ten seconds.
    d->getComponent<OffScreenDestroyer>()->setEnabled(true);
    h.frames(1);
    d->setPosition(kOffScreen);
    seconds(9.9);
    EXPECT_TRUE(top("Drifter"));
    seconds(0.2);
    EXPECT_FALSE(top("Drifter"));
}

TEST_F(LifetimeFixture, AnEntityThatFirstShowsUpAfterItsWatchStartedIsNoLongerWatched) {
    Entity* e = h.world().createEntity("Diver");
    e->setPosition(kOffScreen);
    e->addComponent<SpriteRenderer>()->sprite.name = "g1dot";
    e->addComponent<OffScreenDestroyer>();
    // These frames pass out of view, so the first sighting comes only after the watch has started.
    h.frames(2);
    e->setPosition({0, 0, 0});
    h.frames(2);
    EXPECT_FALSE(watched(e));
}

TEST_F(LifetimeFixture, LeavingTheScreenInTheBackgroundDoesNotCount) {
    Entity* d = watchedInView("Drifter");
    // The focus goes first, so the exit itself happens in the background and starts no countdown.
    h.world().broadcastFocus(false);
    d->setPosition(kOffScreen);
    seconds(11);
    EXPECT_TRUE(top("Drifter"));
}

TEST_F(LifetimeFixture, LosingTheFocusDropsAPendingRemoval) {
    Entity* d = watchedInView("Drifter");
    d->setPosition(kOffScreen);
    seconds(5);
    h.world().broadcastFocus(false);
    h.world().broadcastFocus(true);
    // 5 s and 6 s add up to more than ten, so the old countdown would have ended by now. Getting
    // the focus back does not revive it, although the entity is still out of view.
    seconds(6);
    EXPECT_TRUE(top("Drifter"));
}

TEST_F(LifetimeFixture, ScorePopupDetachesToTheRootAndGoesAfterItsTime) {
    Entity* points = top("Points");
    ASSERT_TRUE(points);
    EXPECT_EQ(points->parent(), nullptr);
    EXPECT_EQ(points->position(), Vec3(1.5f, 2, 0));  // kept where it was shown
    seconds(1.4);
    EXPECT_TRUE(top("Points"));
    seconds(0.2);
    EXPECT_FALSE(top("Points"));

    // Late in a run the removal is due at now + aliveTime, not at aliveTime on the clock.
    seconds(10);
    Entity* late = h.world().createEntity("LatePoints");
    late->addComponent<destroyPoints>()->aliveTime = 1.5f;
    seconds(1.4);
    EXPECT_TRUE(top("LatePoints"));
    seconds(0.2);
    EXPECT_FALSE(top("LatePoints"));
}

TEST_F(LifetimeFixture, MessageHidesAfterItsTime) {
    Entity* m = top("Message");
    m->setActive(true);
    seconds(1.9);
    EXPECT_TRUE(m->activeSelf());
    seconds(0.2);
    EXPECT_FALSE(m->activeSelf());
}

TEST_F(LifetimeFixture, MessageHidesAtTheFirstTouchAndItsOldTimerIsCancelled) {
    Entity* m = top("Message");
    m->setActive(true);
    seconds(0.5);
    Input& in = h.engine.input();
    in.injectTouch(0, TouchPhase::Began, {270, 480});
    h.frames(1);
    EXPECT_FALSE(m->activeSelf());
    // The finger is lifted and two frames pass before the message is shown again, so the old touch
    // cannot hide it a second time.
    in.injectTouch(0, TouchPhase::Ended, {270, 480});
    h.frames(2);
    seconds(0.5);
    m->setActive(true);  // t = 1.0 s: hides at 3.0 s, not at the first timer's 2.5 s
    // Reaches about 2.6 s, past the first timer's end but short of the second's; the next half
    // second passes the second.
    seconds(1.6);
    EXPECT_TRUE(m->activeSelf());
    seconds(0.5);
    EXPECT_FALSE(m->activeSelf());
}

}  // namespace
