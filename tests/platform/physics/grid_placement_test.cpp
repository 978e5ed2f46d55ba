// Where colliders sit in the broadphase grid must not change what they report: several shared
// cells, colliders too wide for cells, bucket aliases a table width apart, coordinates beyond
// the cell range.
#include <gtest/gtest.h>

#include "event_log.h"
#include "platform/physics/trigger_grid.h"

namespace sf {
namespace {

using test::LoggedEvent;
using Type = ContactEvent::Type;

struct Piece {
    Vec2 pos;
    Vec2 boxSize;  // a circle when zero
    float radius = 0;
};
Piece circle(Vec2 pos, float radius) { return {pos, {}, radius}; }
Piece box(Vec2 pos, Vec2 size) { return {pos, size, 0}; }

ColliderId place(TriggerWorld& world, const Piece& p) {
    BodyId body = world.createBody(BodyType::Kinematic, p.pos, 0, 0);
    if (p.boxSize.x > 0) return world.addBox(body, p.boxSize, {}, 0, true, 0);
    return world.addCircle(body, p.radius, {}, true, 0);
}

struct PlacementCase {
    const char* name;
    Piece a, b;
};
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class TouchingPair : public testing::TestWithParam<PlacementCase> {};

TEST_P(TouchingPair, EntersOnceStaysQuietAndExitsOnceWhenPulledApart) {
    TriggerWorld world;
    ColliderId a = place(world, GetParam().a);
    ColliderId b = place(world, GetParam().b);
    ASSERT_LT(a, b);
    std::vector<LoggedEvent> entered{{1, Type::Enter, a, b}};
    EXPECT_EQ(test::runSteps(world, 3), entered);

    // Nudged without parting: still one contact, no repeat.
    BodyId bodyB = world.collider(b)->body;
    Vec2 at = *world.bodyPosition(bodyB);
    world.setTransform(bodyB, at + Vec2{0, 0.05f}, 0);
    EXPECT_TRUE(test::runSteps(world, 2).empty());

    world.setTransform(bodyB, at + Vec2{0, 200}, 0);
    std::vector<LoggedEvent> exited{{1, Type::Exit, a, b}};
    EXPECT_EQ(test::runSteps(world, 2), exited);
}

const float kAlias = TriggerGrid::kTableSide * TriggerGrid::kCellSize;

INSTANTIATE_TEST_SUITE_P(
    Places, TouchingPair,
    testing::Values(
        PlacementCase{"InOneCell", circle({0.3f, 0.3f}, 0.1f), circle({0.4f, 0.3f}, 0.1f)},
        PlacementCase{"AroundACellCorner", circle({0, 0}, 0.3f), circle({-0.2f, -0.2f}, 0.3f)},
        PlacementCase{"SharingManyCells", box({0, 0}, {4, 4}), box({1, -1}, {4, 4})},
        PlacementCase{"BothTooWideForCells", box({0, 0}, {40, 1}), box({5, 0.5f}, {40, 1})},
        PlacementCase{"SmallOneAtTheEndOfAWideOne", box({0, 0}, {40, 1}),
                      circle({-19.9f, 0.6f}, 0.2f)},
        PlacementCase{"FarOutsideTheField", circle({-700.2f, 500.7f}, 0.5f),
                      circle({-700.9f, 500.3f}, 0.5f)},
        PlacementCase{"BeyondTheCellRange", circle({1e10f, 0}, 1), circle({1e10f, 1.5f}, 1)},
        PlacementCase{"BeyondTheCellRangeNegative", box({-1e10f, -5}, {4, 4}),
                      circle({-1e10f, -2.5f}, 1)},
        PlacementCase{"OneInCellsOneBeyond", box({0, 0}, {3e9f, 1}), circle({0, 0.9f}, 0.5f)}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

TEST(GridPlacement, BoxesAsWideAsTheCellRangeGoToTheOverflowList) {
    const float edge = float(1 << 30);
    GridCells cells;
    EXPECT_FALSE(TriggerGrid::cover(b2AABB{{-edge, 0}, {edge, 1}}, cells));
    EXPECT_FALSE(TriggerGrid::cover(b2AABB{{0, -edge}, {1, edge}}, cells));
    EXPECT_TRUE(TriggerGrid::cover(b2AABB{{-edge, -edge}, {-edge + 1, -edge + 1}}, cells));

    // From -2^30 to 2^30 the span wraps in 32 bits: such a collider was once spread over
    // billions of cells, and stepping it never returned.
    TriggerWorld world;
    place(world, box({0, 0}, {2147483648.0f, 0.46f}));
    place(world, circle({3, 50}, 0.5f));
    EXPECT_TRUE(test::runSteps(world, 2).empty());
}

TEST(GridPlacement, ContactLastsWhileAProbeSlidesAlongAColliderTooWideForCells) {
    TriggerWorld world;
    ColliderId bar = place(world, box({0, 0}, {40, 0.4f}));
    ColliderId probe = test::circleBody(world, {-15, 0}, 0.1f);
    BodyId probeBody = world.collider(probe)->body;
    world.setVelocity(probeBody, {12, 0});  // 24 units along the bar over 100 steps
    std::vector<LoggedEvent> entered{{1, Type::Enter, bar, probe}};
    EXPECT_EQ(test::runSteps(world, 100), entered);
    world.setVelocity(probeBody, {0, 12});  // clear of the bar on the second step
    std::vector<LoggedEvent> exited{{2, Type::Exit, bar, probe}};
    EXPECT_EQ(test::runSteps(world, 4), exited);
}

TEST(GridPlacement, GrowingPastTheCellLimitAndBackKeepsTheContact) {
    TriggerWorld world;
    ColliderId grower = place(world, box({0, 0}, {0.5f, 0.5f}));
    ColliderId probe = test::circleBody(world, {0.3f, 0}, 0.1f);
    ASSERT_EQ(test::runSteps(world, 1).size(), 1u);
    ASSERT_TRUE(world.setBox(grower, {30, 30}, {}, 0));
    EXPECT_TRUE(test::runSteps(world, 2).empty());
    ASSERT_TRUE(world.setBox(grower, {0.5f, 0.5f}, {}, 0));
    EXPECT_TRUE(test::runSteps(world, 2).empty());
    ASSERT_TRUE(world.setBox(grower, {30, 30}, {40, 0}, 0));
    std::vector<LoggedEvent> exited{{1, Type::Exit, grower, probe}};
    EXPECT_EQ(test::runSteps(world, 2), exited);
}

TEST(GridPlacement, CollidersATableWidthApartShareBucketsButNotContacts) {
    TriggerWorld world;
    ColliderId origin = test::circleBody(world, {0.5f, 0.5f}, 0.3f);
    ColliderId neighbour = test::circleBody(world, {0.9f, 0.5f}, 0.3f);
    for (Vec2 alias : {Vec2{kAlias, 0}, Vec2{0, kAlias}, Vec2{-kAlias, kAlias}})
        test::circleBody(world, Vec2{0.5f, 0.5f} + alias, 0.3f);
    std::vector<LoggedEvent> expected{{1, Type::Enter, origin, neighbour}};
    EXPECT_EQ(test::runSteps(world, 3), expected);
}

// More colliders than the table has buckets, over a field several tables wide: the table grows
// between steps, moving every collider, and the standing contacts go on without events.
TEST(GridPlacement, ACrowdOutgrowingTheTableKeepsItsContacts) {
    TriggerWorld world;
    const int side = 75;  // 5625 lone colliders, 2 apart: 150 units across
    std::vector<BodyId> bodies;
    std::vector<LoggedEvent> entered;
    for (int i = 0; i < side * side; ++i) {
        Vec2 at{float(i % side) * 2, float(i / side) * 2};
        ColliderId lone = test::circleBody(world, at, 0.4f);
        bodies.push_back(world.collider(lone)->body);
        if (i % 700 == 0) {
            ColliderId partner = test::circleBody(world, at + Vec2{0.5f, 0.1f}, 0.4f);
            bodies.push_back(world.collider(partner)->body);
            entered.push_back({1, Type::Enter, lone, partner});
        }
    }
    EXPECT_EQ(test::runSteps(world, 1), entered);
    for (BodyId b : bodies) world.setVelocity(b, {3, -1});  // all in step: every one is re-tested
    EXPECT_TRUE(test::runSteps(world, 3).empty());

    world.setTransform(bodies[1], {-50, -50}, 0);  // the first partner leaves
    std::vector<LoggedEvent> exited{{1, Type::Exit, entered[0].a, entered[0].b}};
    EXPECT_EQ(test::runSteps(world, 1), exited);
}

}  // namespace
}  // namespace sf
