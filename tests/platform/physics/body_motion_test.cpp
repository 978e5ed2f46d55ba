// How bodies move: velocity, moveTo at the next step, immediate teleports.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "event_log.h"

namespace sf {
namespace {

// A missing position stops this helper before it is read, but the calling test carries on.
void expectNear(std::optional<Vec2> got, Vec2 want) {
    ASSERT_TRUE(got.has_value());
    EXPECT_NEAR(got->x, want.x, 1e-4f);
    EXPECT_NEAR(got->y, want.y, 1e-4f);
}

TEST(BodyMotion, VelocityIsIntegratedEachStep) {
    TriggerWorld world;
    BodyId body = world.createBody(BodyType::Dynamic, {1, -1}, 0, 0);
    ASSERT_TRUE(world.setVelocity(body, {1, 2}));
    // Fifty steps of 0.02 s make one second, so velocity (1, 2) takes the body from (1, -1) to (2,
    // 1). The tolerance in expectNear absorbs the rounding of fifty additions.
    for (int i = 0; i < 50; ++i) world.step(test::kFixedStep);
    expectNear(world.bodyPosition(body), {2, 1});
    EXPECT_EQ(world.body(body)->velocity, (Vec2{1, 2}));
}

TEST(BodyMotion, MoveToLandsExactlyAtTheNextStepInsteadOfThatStepsVelocity) {
    TriggerWorld world;
    BodyId body = world.createBody(BodyType::Kinematic, {0, 0}, 0, 0);
    world.setVelocity(body, {10, 0});
    ASSERT_TRUE(world.moveTo(body, {3, 4}, 30));
    EXPECT_EQ(world.bodyPosition(body), (Vec2{0, 0}));  // not before the step

    world.step(test::kFixedStep);
    EXPECT_EQ(world.bodyPosition(body), (Vec2{3, 4}));
    EXPECT_EQ(world.body(body)->angleDeg, 30.0f);

    world.step(test::kFixedStep);  // velocity resumes
    // One step at velocity 10 adds 10 * 0.02 = 0.2 to the x of 3 that the move had set.
    expectNear(world.bodyPosition(body), {3.2f, 4});
}

TEST(BodyMotion, TeleportIsImmediateAndDoesNotCancelAPendingMove) {
    TriggerWorld world;
    BodyId body = world.createBody(BodyType::Kinematic, {0, 0}, 0, 0);
    ColliderId c = world.addCircle(body, 0.5f, {1, 0}, true, 0);
    world.moveTo(body, {-2, 0}, 0);                     // game code asks for a move...
    ASSERT_TRUE(world.setTransform(body, {5, 5}, 90));  // ...then the frame loop pushes transforms
    EXPECT_EQ(world.bodyPosition(body), (Vec2{5, 5}));
    // The circle sits at offset (1, 0). Turned by 90 degrees that becomes (0, 1), so its centre is
    // at (5, 6) with no step in between.
    EXPECT_NEAR(world.bounds(c)->center().x, 5, 1e-5f);
    EXPECT_NEAR(world.bounds(c)->center().y, 6, 1e-5f);

    // The move asked for before the teleport is still pending and wins at the step.
    world.step(test::kFixedStep);
    EXPECT_EQ(world.bodyPosition(body), (Vec2{-2, 0}));
}

TEST(BodyMotion, MoveToOntoAnotherColliderEntersOnThatStep) {
    TriggerWorld world;
    ColliderId target = test::circleBody(world, {0, 0}, 0.5f, false);
    BodyId ship = world.createBody(BodyType::Kinematic, {-3, 0}, 0, 0);
    ColliderId trig = world.addBox(ship, {0.5f, 0.5f}, {}, 0, true, 0);
    ASSERT_TRUE(test::runSteps(world, 1).empty());
    // At x = -0.6 the box reaches to -0.35, past the circle's left edge at -0.5. From -3 it
    // reached only -2.75.
    world.moveTo(ship, {-0.6f, 0}, 0);
    std::vector<test::LoggedEvent> expected{{1, ContactEvent::Type::Enter, target, trig}};
    // Two steps are run but one event is expected, so a contact that lasts is not entered again.
    EXPECT_EQ(test::runSteps(world, 2), expected);
}

class NonPositiveStep : public testing::TestWithParam<float> {};

TEST_P(NonPositiveStep, AppliesPendingMovesButNoVelocity) {
    TriggerWorld world;
    BodyId mover = world.createBody(BodyType::Kinematic, {0, 0}, 0, 0);
    BodyId placed = world.createBody(BodyType::Kinematic, {0, 0}, 0, 0);
    // One body has only a velocity and the other only a pending move, so each effect is seen by
    // itself.
    world.setVelocity(mover, {1, 1});
    world.moveTo(placed, {2, 0}, 0);
    world.step(GetParam());
    EXPECT_EQ(world.bodyPosition(mover), (Vec2{0, 0}));
    EXPECT_EQ(world.bodyPosition(placed), (Vec2{2, 0}));
}

// NaN is neither above nor below zero, so a check written as "less than or equal to zero" would
// let it through.
INSTANTIATE_TEST_SUITE_P(Steps, NonPositiveStep,
                         testing::Values(0.0f, -0.02f, std::numeric_limits<float>::quiet_NaN()));

}  // namespace
}  // namespace sf
