// The bonus group: its line, diamond and column placements, its choice of flight path, and its
// removal once nothing is alive.
#include <gtest/gtest.h>

#include <set>

#include "game/enemies/bonus/bonus_points.h"
#include "game/fixtures/waves/waves_scene.h"

using namespace sf;
using namespace sf::game;

namespace {

struct Placed {
    double t;
    Vec3 pos;
};

struct BonusGroups : waves_fixture::PlayScene {
    // Kept for the whole test, so a later watch() does not report enemies that an earlier one has
    // already noted.
    std::set<uint64_t> seen;

    void SetUp() override {
        PlayScene::SetUp();
        frames(1);
    }
    bonusPoints* group(Vec3 at, bool formation, int spawnCount) {
        Entity* g = world().createEntity("BonusGroup");
        g->setPosition(at);
        auto* b = g->addComponent<bonusPoints>();
        b->enemy = waves_fixture::templ("enemies/target");
        b->formation = formation;
        b->spawnCount = spawnCount;
        return b;
    }
    // Steps `secs` seconds, noting each new enemy under `g` as it appears.
    std::vector<Placed> watch(Entity& g, double secs) {
        // Children are looked at after each frame, so a time is exact to one frame and a position
        // is the one held at first sight.
        std::vector<Placed> out;
        const double start = world().time().time;
        for (int i = 0; i < int(std::lround(secs * 60)); ++i) {
            frames(1);
            for (Entity* e : g.children())
                if (seen.insert(Ref<Entity>(e).packed()).second) out.push_back({world().time().time - start, e->position()});
        }
        return out;
    }
    void expectPlaced(const std::vector<Placed>& got, const std::vector<Vec3>& at, double spacing) {
        // Stops before the loop can index past the shorter list; a failure here ends this helper,
        // not the calling test.
        ASSERT_EQ(got.size(), at.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].pos.x, at[i].x, 1e-5f) << i;
            EXPECT_NEAR(got[i].pos.y, at[i].y, 1e-5f) << i;
            EXPECT_EQ(got[i].pos.z, 0) << i;
            if (i > 0) {
                // One and a half frames of slack, because enemies are sighted on whole frames: a
                // spacing of 0.125 seconds is 7.5 frames and shows up as 7 or 8.
                EXPECT_NEAR(got[i].t - got[i - 1].t, spacing, 1.5 / 60) << i;
            }
        }
    }
};

TEST_F(BonusGroups, ALineOfSpawnCountStepsLeftATenthApart) {
    // The group sits at z = 5 while its enemies are expected at z = 0, so its depth must not carry
    // over.
    bonusPoints* b = group({1, 3, 5}, false, 4);
    const auto got = watch(b->entity(), 1);
    expectPlaced(got, {{1, 3, 0}, {0.9f, 3, 0}, {0.8f, 3, 0}, {0.7f, 3, 0}}, 0.1);
    EXPECT_EQ(b->enemyCount, 0);
}

TEST_F(BonusGroups, AFormationIsADiamondOfFiveOrAColumnOfFour) {
    // The draw decides; with enough groups both shapes come up.
    std::set<size_t> shapes;
    // If both shapes are equally likely, twelve groups miss one of them about once in 2,000 runs.
    for (int i = 0; i < 12 && shapes.size() < 2; ++i) {
        // spawnCount is 0 here, so the four or five enemies come from the shape alone.
        bonusPoints* b = group({-1, 2, 0}, true, 0);
        const auto got = watch(b->entity(), 1);
        if (got.size() == 5)
            expectPlaced(got, {{-1, 1.3f, 0}, {-0.5f, 1.5f, 0}, {-1.5f, 1.5f, 0}, {-1, 1.5f, 0}, {-1, 2, 0}}, 0.1);
        else
            expectPlaced(got, {{-1, 2, 0}, {-1, 2.25f, 0}, {-1, 2.5f, 0}, {-1, 2.75f, 0}}, 0.125);
        shapes.insert(got.size());
        world().destroy(&b->entity());
        frames(1);
    }
    EXPECT_EQ(shapes, (std::set<size_t>{4, 5}));
}

TEST_F(BonusGroups, ItsFlightPathIsOneOfTheTwoMirrorImages) {
    world().createEntity("Straggler")->tag = "invaders";  // keeps the empty group alive
    bonusPoints* b = group({0, 3, 0}, false, 0);
    // No frame has run since the component was added, so both lists must already be filled; the
    // pick is checked one frame later.
    ASSERT_EQ(b->waypoints_bonus0.size(), 9u);
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(b->waypoints_bonus1[i].x, -b->waypoints_bonus0[i].x);
    frames(1);
    EXPECT_TRUE(b->RandomWaypointPick == b->waypoints_bonus0 || b->RandomWaypointPick == b->waypoints_bonus1);
}

TEST_F(BonusGroups, TheGroupGoesOnceNoEnemyOrRockIsLeft) {
    bonusPoints* b = group({0, 3, 0}, false, 2);
    // The group removes itself, so its end is watched through a reference rather than through b.
    Ref<Entity> g = &b->entity();
    // It stands outside the group, so its tag alone must keep the group alive.
    Entity* rock = world().createEntity("Rock");
    rock->tag = "rock";
    watch(*g, 0.5);
    std::vector<Entity*> enemies(g->children().begin(), g->children().end());
    ASSERT_EQ(enemies.size(), 2u);
    for (Entity* e : enemies) world().destroy(e);
    seconds(0.5);
    EXPECT_TRUE(g) << "a rock still counts as alive";
    world().destroy(rock);
    seconds(0.2);
    EXPECT_FALSE(g);
}

}  // namespace
