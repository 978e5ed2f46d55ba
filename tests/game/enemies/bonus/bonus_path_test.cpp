// Bonus-stage flyers: where their path comes from, how each sequence ends, which flyers fire and
// when, and the hand-over from a wing whose leader is gone.
#include <gtest/gtest.h>

#include <functional>

#include "game/enemies/bonus/bonus_path.h"
#include "game/enemies/combat/destroy_this.h"
#include "game/enemies/combat/enemy_fire.h"
#include "game/enemies/combat/spawner.h"
#include "game/enemies/flight/dual_wing.h"
#include "game/fixtures/waves/waves_scene.h"
#include "platform/core/scene_loader.h"

using namespace sf;
using namespace sf::game;

namespace {

// Runs the play scene for one frame before each test, then adds a shared parent for the flyers.
// Tests set a flyer's fields through the callback of flyer(), step the world, and read back
// waypoints, state or shots.
struct Flyers : waves_fixture::PlayScene {
    Entity* group = nullptr;

    void SetUp() override {
        PlayScene::SetUp();
        frames(1);
        group = world().createEntity("BonusGroup");
    }
    // A flyer under `parent`, set up before its first frame.
    BonusPath* flyer(Vec3 at, const std::function<void(BonusPath&)>& set, Entity* parent = nullptr) {
        Entity* e = spawn("bonus/flyer", at, parent ? parent : group);
        auto* b = e->getComponent<BonusPath>();
        set(*b);
        return b;
    }
    // A spawner offering the "bonus" paths, for flyers that take their path from it. In a group
    // of its own: once its flyers are gone it takes its group with it.
    Entity* spawnerWithPaths() {
        Entity* s = world().createEntity("Spawner", world().createEntity("PathGroup"));
        // Inactive while the component is added and its path files are filled in, so the spawner
        // is not running with an empty list.
        s->setActive(false);
        const auto paths = world().content()->resources().loadFolder("bonus");
        s->addComponent<Spawner>()->xmlRawFile.assign(paths.begin(), paths.end());
        s->setActive(true);
        return s;
    }
    int shots() {
        std::vector<Entity*> all;
        world().findAllWithTag("enemyProjectile", all);
        return int(all.size());
    }
    void clearShots() {
        std::vector<Entity*> all;
        world().findAllWithTag("enemyProjectile", all);
        for (Entity* e : all) world().destroy(e);
        frames(1);
    }
};

TEST_F(Flyers, OwnPathsAreJoinedInOrderAndMirroredOnTheLeft) {
    for (float x : {0.5f, -0.5f}) {
        SCOPED_TRACE(x);
        BonusPath* b = flyer({x, 4, 0}, [&](BonusPath& b) {
            const auto paths = world().content()->resources().loadFolder("bonus");  // arc, then tail
            b.xmlRawFile.assign(paths.begin(), paths.end());
        });
        frames(1);
        // The expected x values are written for the right side and multiplied by m: a start at x =
        // -0.5 gives m = -1, so the first point (1, 3) becomes (-1, 3). Five arc points come
        // first, then two of the tail.
        const float m = x < 0 ? -1.0f : 1.0f;
        const std::vector<Vec3> want{{1 * m, 3, 0},  {0.5f * m, 2.5f, 0}, {0, 2, 0}, {-0.5f * m, 2.5f, 0},
                                     {-1 * m, 3, 0}, {-1 * m, 2, 0},      {0, 1.5f, 0}};
        EXPECT_EQ(b->waypoints0, want);
        EXPECT_EQ(b->waypoints1, want);
    }
}

TEST_F(Flyers, TheThirdSequenceTakesItsSpawnersDrawnPath) {
    Entity* s = spawnerWithPaths();
    auto* spawner = s->getComponent<Spawner>();
    BonusPath* b = flyer({0.5f, 4, 0}, [](BonusPath& b) { b.seq3 = true; }, s);
    frames(1);
    const std::vector<Vec3> arc{{1, 3, 0}, {0.5f, 2.5f, 0}, {0, 2, 0}, {-0.5f, 2.5f, 0}, {-1, 3, 0}};
    const std::vector<Vec3> tail{{-1, 2, 0}, {0, 1.5f, 0}};
    // The spawner draws one of the two files, so the expectation follows the drawn index: 0 is the
    // arc, otherwise the tail. The two are not joined here.
    EXPECT_EQ(b->waypoints0, spawner->xmlfiletouse == 0 ? arc : tail);
}

TEST_F(Flyers, EachSequenceEndsItsOwnWay) {
    // With inactive the entity lives on but is switched off, with cleanUp its DestroyThis has been
    // enabled, and with destroyed the reference has gone empty.
    enum class End { inactive, cleanUp, destroyed };
    struct Case {
        const char* name;
        bool seq1, seq2, seq3, seq4, withCleanUp;
        End end;
    };
    // seq2 and seq3 carry a clean-up component that must not change their ending, while seq1 and
    // seq4 run with and without one because their ending depends on it.
    const Case cases[] = {{"seq1", true, false, false, false, false, End::inactive},
                          {"seq1 with clean-up", true, false, false, false, true, End::cleanUp},
                          {"seq2", false, true, false, false, true, End::inactive},
                          {"seq3", false, false, true, false, true, End::destroyed},
                          {"seq4", false, false, false, true, false, End::destroyed},
                          {"seq4 with clean-up", false, false, false, true, true, End::cleanUp}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BonusPath* b = flyer({0.5f, 4, 0}, [&](BonusPath& b) {
            b.seq1 = c.seq1, b.seq2 = c.seq2, b.seq3 = c.seq3, b.seq4 = c.seq4;
            b.isrelative = true;
        }, c.seq3 ? spawnerWithPaths() : nullptr);
        Entity& e = b->entity();
        DestroyThis* dt = nullptr;
        if (c.withCleanUp) {
            dt = e.addComponent<DestroyThis>();
            // Far longer than the 4.5 seconds the case runs, so an enabled clean-up does not
            // remove the flyer before the checks.
            dt->aliveTime = 100;
            dt->setEnabled(false);
        }
        // Some endings destroy the flyer, so this reference is asked before e or dt is touched
        // again.
        Ref<Entity> self = &e;
        seconds(0.5);
        ASSERT_TRUE(self);
        EXPECT_TRUE(e.activeSelf()) << "still on its way";
        seconds(4);
        switch (c.end) {
            case End::inactive:
                ASSERT_TRUE(self);
                EXPECT_FALSE(e.activeSelf());
                if (dt) {
                    EXPECT_FALSE(dt->enabled());
                }
                break;
            case End::cleanUp:
                ASSERT_TRUE(self);
                EXPECT_TRUE(dt->enabled()) << "handed over to its clean-up";
                break;
            case End::destroyed: EXPECT_FALSE(self); break;
        }
        if (self) world().destroy(self.get());
        frames(1);
    }
}

TEST_F(Flyers, TheFirstSequenceFliesItsLoopsThenHandsOver) {
    // About 3.5 units a pass; at 4 units per second just under a second.
    BonusPath* b = flyer({1.5f, 3.5f, 0}, [](BonusPath& b) {
        b.seq1 = true;
        b.loops = 2;
    });
    DestroyThis* dt = b->entity().addComponent<DestroyThis>();
    dt->aliveTime = 100;
    dt->setEnabled(false);
    int ends = 0;
    bool atEnd = false;
    // 240 frames are four seconds at 60 a second, about twice what two passes need, so a missing
    // hand-over ends the loop and fails below.
    for (int i = 0; i < 240 && !dt->enabled(); ++i) {
        frames(1);
        const bool near = (b->entity().position() - Vec3{-1, 3, 0}).length() < 0.1f;
        // Counts arrivals, not frames: at 4 units a second a frame covers about 0.07 units, so
        // several frames in a row can lie within 0.1 of the arc's end.
        if (near && !atEnd) ++ends;
        atEnd = near;
    }
    EXPECT_TRUE(dt->enabled());
    EXPECT_EQ(ends, 2) << "two passes, then the hand-over";
}

TEST_F(Flyers, OnlyTwoInThreeFireOncePerPassAtTheirWaypointInArcadeMode) {
    // sibling is the flyer's index in its row: 0 and 3 stay silent, while 1, 2 and 4 may fire.
    // Sibling 4 still makes no shot because waypoint 9 lies beyond the arc's five points, and
    // outside arcade mode the expected count is 0.
    struct Case {
        bool arcade;
        int sibling;
        int fireAt;  // 0: the default waypoint 3
        int shots;
    };
    // Two passes of the arc each.
    const Case cases[] = {{true, 0, 0, 0}, {true, 1, 0, 2}, {true, 2, 4, 2}, {true, 3, 0, 0},
                          {true, 4, 9, 0}, {false, 1, 0, 0}, {false, 2, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "arcade " << c.arcade << ", sibling " << c.sibling);
        gm().arcade = c.arcade;
        Entity* row = world().createEntity("Row");
        BonusPath* b = nullptr;
        // Spawns sibling + 1 flyers, so that the last one, kept in b, has the wanted index.
        for (int i = 0; i <= c.sibling; ++i)
            b = flyer({1.5f, 3.5f, 0}, [&](BonusPath& b) {
                b.seq1 = true;
                b.loops = 2;
                b.FireOnThisWayPoint = c.fireAt;
            }, row);
        // The others lose their gun but stay in the row, since removing them would change the
        // index of the flyer under test.
        for (Entity* other : row->children())  // only the flyer under test carries a gun
            if (other != &b->entity()) world().destroy(other->getComponent<enemyFire>());
        seconds(2.5);
        EXPECT_EQ(shots(), c.shots);
        // A zero is replaced by 3 in the field itself, even in flyers that do not fire.
        EXPECT_EQ(b->FireOnThisWayPoint, c.fireAt == 0 ? 3 : c.fireAt);
        world().destroy(row);
        clearShots();
    }
}

TEST_F(Flyers, AWingWhoseLeaderIsGoneFliesItsOwnBonusPath) {
    Entity* leader = world().createEntity("Leader");
    Entity* wing = spawn("bonus/flyer", {0.5f, 4, 0}, group);
    Ref<Entity> self = wing;
    wing->getComponent<BonusPath>()->seq4 = true;
    // Switched off before the first frame, so that finding it on after the leader is destroyed
    // shows the hand-over took place.
    wing->getComponent<BonusPath>()->setEnabled(false);
    auto* dual = wing->addComponent<DualWing>();
    dual->leader = leader;
    frames(2);
    EXPECT_FALSE(wing->getComponent<BonusPath>()->enabled());
    const Vec3 before = wing->position();
    world().destroy(leader);
    frames(3);
    ASSERT_TRUE(self);
    EXPECT_TRUE(wing->getComponent<BonusPath>()->enabled());
    EXPECT_FALSE(wing->getComponent<DualWing>()) << "the wing component leaves";
    seconds(0.3);
    ASSERT_TRUE(self);
    EXPECT_GT((wing->position() - before).length(), 0.5f) << "and the flyer is on its way";
}

}  // namespace
