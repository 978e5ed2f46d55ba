// How contacts end: disabling, destroying, changing trigger or shape, teleporting.
#include <gtest/gtest.h>

#include "event_log.h"

namespace sf {
namespace {

using test::LoggedEvent;
using Type = ContactEvent::Type;

// Checks that a standing contact ends with one Exit, and can start again, when a collider is
// disabled, destroyed, reshaped or moved. The fixture hands each test a trigger and a solid
// already in contact with their Enter drained; the test makes a change, drains or runs steps, and
// compares ids and step numbers. Disabling and destroying buffer the Exit inside the call, so a
// drain sees it at once, while a new trigger flag, shape or position takes effect at the next
// step. The last tests build their own world.
class ContactLifetime : public testing::Test {
protected:
    // A trigger touching a solid collider, both at rest.
    void SetUp() override {
        // The ship spans x -0.5..0.5 and the rock 0.4..0.8, an overlap of 0.1. The ship's collider
        // is created first and so holds the lower id, which puts it on side a of their events.
        shipBody = world.createBody(BodyType::Kinematic, {0, 0}, 0, 1);
        ship = world.addCircle(shipBody, 0.5f, {}, true, 11);
        rockBody = world.createBody(BodyType::Kinematic, {0.6f, 0}, 0, 2);
        rock = world.addBox(rockBody, {0.4f, 0.4f}, {}, 0, false, 22);
        world.step(test::kFixedStep);
        // Taking the Enter out here leaves the buffer empty, so whatever a test drains later comes
        // from its own changes.
        auto entered = test::drain(world);
        ASSERT_EQ(entered.size(), 1u);
        ASSERT_EQ(entered[0].type, Type::Enter);
    }

    TriggerWorld world;
    BodyId shipBody, rockBody;
    ColliderId ship, rock;
};

TEST_F(ContactLifetime, DisablingBuffersExitAtOnceAndReEnablingEntersOnTheNextStep) {
    ASSERT_TRUE(world.setEnabled(ship, false));
    auto exited = test::drain(world);  // no step in between
    ASSERT_EQ(exited.size(), 1u);
    EXPECT_EQ(exited[0].type, Type::Exit);
    EXPECT_EQ(exited[0].a.collider, ship);
    EXPECT_EQ(exited[0].b.collider, rock);
    EXPECT_EQ(exited[0].a.colliderData, 11u);

    // Still overlapping while disabled, but silent; enabling reports again once stepped.
    EXPECT_TRUE(test::runSteps(world, 3).empty());
    ASSERT_TRUE(world.setEnabled(ship, true));
    EXPECT_TRUE(test::drain(world).empty());
    std::vector<LoggedEvent> expected{{1, Type::Enter, ship, rock}};
    // The second step shows that the standing contact is not reported again.
    EXPECT_EQ(test::runSteps(world, 2), expected);
}

TEST_F(ContactLifetime, DisableAndEnableWithinOneFrameReportsExitThenEnter) {
    world.setEnabled(ship, false);
    world.setEnabled(ship, true);
    // The Exit was buffered before the step, but runSteps drains after it, so both events carry
    // step 1 and their order in the batch tells them apart.
    std::vector<LoggedEvent> expected{{1, Type::Exit, ship, rock}, {1, Type::Enter, ship, rock}};
    EXPECT_EQ(test::runSteps(world, 2), expected);
}

TEST_F(ContactLifetime, DestroyingAColliderEndsItsContactAndItsSlotComesBackAsANewId) {
    ASSERT_TRUE(world.destroyCollider(rock));
    auto exited = test::drain(world);
    ASSERT_EQ(exited.size(), 1u);
    EXPECT_EQ(exited[0].type, Type::Exit);
    EXPECT_EQ(exited[0].b.collider, rock);
    // The event still carries the values given at creation, although the collider is already gone
    // when it is read.
    EXPECT_EQ(exited[0].b.colliderData, 22u);
    EXPECT_EQ(exited[0].b.bodyData, 2u);
    EXPECT_TRUE(test::runSteps(world, 2).empty());

    ColliderId again = world.addBox(rockBody, {0.4f, 0.4f}, {}, 0, false, 33);
    // The slot is reused with a new generation, so an id kept from before compares unequal instead
    // of naming the new collider.
    EXPECT_EQ(again.slot, rock.slot);
    EXPECT_NE(again, rock);
    std::vector<LoggedEvent> expected{{1, Type::Enter, ship, again}};
    EXPECT_EQ(test::runSteps(world, 2), expected);
}

TEST_F(ContactLifetime, DestroyingABodyEndsTheContactsOfAllItsColliders) {
    // The nose spans x 0.3..0.7 and overlaps both the ship's circle and the rock. The first shares
    // its body and the second is solid too, so neither pair reports.
    ColliderId nose = world.addCircle(shipBody, 0.2f, {0.5f, 0}, false, 12);
    world.step(test::kFixedStep);
    ASSERT_EQ(test::drain(world).size(), 0u);  // nose is solid, like the rock: no pair

    ColliderId probe = test::circleBody(world, {0.4f, 0}, 0.2f, true, 3);
    world.step(test::kFixedStep);
    ASSERT_EQ(test::drain(world).size(), 3u);  // probe meets ship, rock and nose

    ASSERT_TRUE(world.destroyBody(shipBody));
    auto exited = test::drain(world);
    // The fourth contact, rock with probe, does not involve the destroyed body and must not appear
    // here.
    ASSERT_EQ(exited.size(), 3u);
    std::vector<std::pair<ColliderId, ColliderId>> pairs;
    for (const ContactEvent& e : exited) {
        EXPECT_EQ(e.type, Type::Exit);
        EXPECT_EQ(e.a.bodyData, 1u);  // the ship's colliders hold the lower ids
        pairs.emplace_back(e.a.collider, e.b.collider);
    }
    // Sorted by the first id, then the second: the colliders were created in the order ship, rock,
    // nose, probe.
    std::vector<std::pair<ColliderId, ColliderId>> expected{
        {ship, rock}, {ship, probe}, {nose, probe}};
    EXPECT_EQ(pairs, expected);
    EXPECT_FALSE(world.valid(ship));
    EXPECT_FALSE(world.valid(nose));
}

TEST_F(ContactLifetime, ABodyMovesTheCollidersItKeepsAfterOneBetweenThemGoes) {
    // Far from the others: a body with three colliders, the middle one destroyed, then one added.
    BodyId rig = world.createBody(BodyType::Kinematic, {20, 0}, 0, 5);
    ColliderId left = world.addCircle(rig, 0.2f, {-0.5f, 0}, true, 51);
    ColliderId middle = world.addCircle(rig, 0.2f, {0, 0}, true, 52);
    ColliderId right = world.addCircle(rig, 0.2f, {0.5f, 0}, true, 53);
    ASSERT_TRUE(test::runSteps(world, 1).empty());
    // Taking out the middle one tests the body's record of its colliders: left and right must
    // still follow the body, and so must the one added next.
    ASSERT_TRUE(world.destroyCollider(middle));
    ColliderId top = world.addCircle(rig, 0.2f, {0, 0.5f}, true, 54);
    ASSERT_TRUE(test::runSteps(world, 1).empty());

    // A wide bar lies across all of them once the body moves onto it.
    BodyId barBody = world.createBody(BodyType::Kinematic, {0, 40}, 0, 6);
    // The bar reaches 1.5 from its centre and the rig's circles at most 0.7 from theirs, so all
    // three lie inside it.
    ColliderId bar = world.addBox(barBody, {3, 3}, {}, 0, false, 60);
    ASSERT_TRUE(test::runSteps(world, 1).empty());
    ASSERT_TRUE(world.setTransform(rig, {0, 40}, 0));
    // The added collider took the destroyed one's slot, and events come in slot order.
    ASSERT_EQ(top.slot, middle.slot);
    std::vector<LoggedEvent> expected{{1, Type::Enter, left, bar}, {1, Type::Enter, top, bar}, {1, Type::Enter, right, bar}};
    EXPECT_EQ(test::runSteps(world, 1), expected);

    ASSERT_TRUE(world.destroyBody(rig));
    auto exited = test::drain(world);
    ASSERT_EQ(exited.size(), 3u);
    EXPECT_FALSE(world.valid(left) || world.valid(right) || world.valid(top));
}

TEST_F(ContactLifetime, DestroyingCollidersWhileDeliveringLeavesTheDrainedEventsIntact) {
    // Three more triggers around the ship's trigger; the deliverer destroys each one it hears
    // about, as a hit handler returning a shot to its pool would.
    std::vector<ColliderId> shots;
    // Each shot is 0.5 from the ship's centre, within the radius sum of 0.6, and more than 0.2
    // from the other shots, so each one touches the ship alone.
    for (Vec2 at : {Vec2{-0.4f, -0.3f}, Vec2{-0.5f, 0}, Vec2{-0.4f, 0.3f}})
        shots.push_back(test::circleBody(world, at, 0.1f));
    world.step(test::kFixedStep);
    std::vector<ContactEvent> batch;
    world.drainEvents(batch);
    ASSERT_EQ(batch.size(), 3u);
    const std::vector<ContactEvent> copy = batch;

    for (const ContactEvent& e : batch) {
        EXPECT_EQ(e.type, Type::Enter);
        // The Exit goes into the world's own buffer. If it were added to the batch, this loop
        // would be walking a vector that changes under it.
        EXPECT_TRUE(world.destroyCollider(e.b.collider));
    }
    ASSERT_EQ(batch.size(), copy.size());
    for (size_t i = 0; i < batch.size(); ++i) {
        EXPECT_EQ(batch[i].a.collider, copy[i].a.collider);
        EXPECT_EQ(batch[i].b.collider, copy[i].b.collider);
    }

    // The same vector is passed again and must end up with the three Exits alone, not with the
    // Enters in front of them.
    world.drainEvents(batch);
    ASSERT_EQ(batch.size(), 3u);
    for (size_t i = 0; i < batch.size(); ++i) {
        EXPECT_EQ(batch[i].type, Type::Exit);
        EXPECT_EQ(batch[i].a.collider, ship);
        EXPECT_EQ(batch[i].b.collider, shots[i]);
    }
}

TEST_F(ContactLifetime, LosingTheLastTriggerEndsTheContactAndRegainingItFindsItWithoutMoving) {
    // The rock is solid, so the pair now has no trigger although the shapes still overlap.
    ASSERT_TRUE(world.setTrigger(ship, false));
    EXPECT_TRUE(test::drain(world).empty());  // found by the step, not inside the call
    std::vector<LoggedEvent> exited{{1, Type::Exit, ship, rock}};
    EXPECT_EQ(test::runSteps(world, 2), exited);

    // The other side becomes the trigger this time. Nothing has moved, so the step has to retest
    // the pair because of the flag alone.
    ASSERT_TRUE(world.setTrigger(rock, true));
    std::vector<LoggedEvent> entered{{1, Type::Enter, ship, rock}};
    EXPECT_EQ(test::runSteps(world, 2), entered);
}

// The ship's new circle and whether it still reaches the rock. Shrunk to 0.39 it stops 0.01 short;
// moved by -0.2 it ends at x = 0.3; moved up by 0.2 it is still 0.4 from the rock's face, within
// its radius of 0.5.
struct ReshapeCase {
    const char* name;
    float shipRadius;
    Vec2 shipOffset;
    bool stillTouching;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failure would print the struct's raw bytes.
void PrintTo(const ReshapeCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds just the parameter. TestWithParam would bring in a second testing::Test
// base beside the fixture's.
class Reshape : public ContactLifetime, public testing::WithParamInterface<ReshapeCase> {};

TEST_P(Reshape, ResizedOrReOffsetColliderIsRetestedAtTheNextStep) {
    const ReshapeCase& c = GetParam();
    ASSERT_TRUE(world.setCircle(ship, c.shipRadius, c.shipOffset));
    auto log = test::runSteps(world, 2);
    if (c.stillTouching) {
        EXPECT_TRUE(log.empty());
    } else {
        std::vector<LoggedEvent> expected{{1, Type::Exit, ship, rock}};
        EXPECT_EQ(log, expected);
    }
}

// The rock's near face is at x = 0.4.
INSTANTIATE_TEST_SUITE_P(Cases, Reshape,
                         testing::Values(ReshapeCase{"Grown", 2.0f, {}, true},
                                         ReshapeCase{"ShrunkAway", 0.39f, {}, false},
                                         ReshapeCase{"OffsetAway", 0.5f, {-0.2f, 0}, false},
                                         ReshapeCase{"OffsetAlong", 0.5f, {0, 0.2f}, true}),
                         [](const testing::TestParamInfo<ReshapeCase>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // use only letters, digits and underscores.
                             return info.param.name;
                         });

TEST_F(ContactLifetime, ShrinkingABoxEndsTheContactAndRegrowingItStartsAnother) {
    ASSERT_TRUE(world.setBox(rock, {0.1f, 0.1f}, {0.3f, 0}, 0));  // spans x 0.85..0.95
    // Had the call taken effect, a circle of radius 1 around x = 0.6 would still cover the ship
    // and the Exit below would not come.
    ASSERT_FALSE(world.setCircle(rock, 1.0f, {}));                // a box stays a box
    std::vector<LoggedEvent> exited{{1, Type::Exit, ship, rock}};
    EXPECT_EQ(test::runSteps(world, 2), exited);
    ASSERT_TRUE(world.setBox(rock, {1, 1}, {}, 0));
    std::vector<LoggedEvent> entered{{1, Type::Enter, ship, rock}};
    EXPECT_EQ(test::runSteps(world, 2), entered);
}

TEST(Teleport, OnlyTheOverlapAtTheEndOfAStepCounts) {
    TriggerWorld world;
    ColliderId wall = test::circleBody(world, {0, 0}, 0.5f, false);
    BodyId jumperBody = world.createBody(BodyType::Kinematic, {-5, 0}, 0, 0);
    ColliderId jumper = world.addCircle(jumperBody, 0.2f, {}, true, 0);
    ASSERT_TRUE(test::runSteps(world, 1).empty());

    // Jumping clean across in one step touches nothing.
    world.setTransform(jumperBody, {5, 0}, 0);
    EXPECT_TRUE(test::runSteps(world, 1).empty());
    // Neither does a velocity fast enough to pass through between two steps.
    world.setTransform(jumperBody, {-5, 0}, 0);
    // At 0.02 s a step this moves 10 units, from x = -5 to x = 5, past the wall without ending a
    // step on it.
    world.setVelocity(jumperBody, {500, 0});
    EXPECT_TRUE(test::runSteps(world, 1).empty());
    // Left running, the velocity would carry the jumper 10 units off the wall in the very step
    // that should report the landing.
    world.setVelocity(jumperBody, {0, 0});

    // Landing on it enters on that step; leaving exits on the next.
    world.setTransform(jumperBody, {0.3f, 0}, 0);
    std::vector<LoggedEvent> entered{{1, Type::Enter, wall, jumper}};
    EXPECT_EQ(test::runSteps(world, 1), entered);
    world.setTransform(jumperBody, {-5, 0}, 0);
    std::vector<LoggedEvent> exited{{1, Type::Exit, wall, jumper}};
    EXPECT_EQ(test::runSteps(world, 1), exited);
}

TEST(DisabledCollider, NeverEntersAndCanBeDisabledBeforeItsFirstStep) {
    TriggerWorld world;
    ColliderId wall = test::circleBody(world, {0, 0}, 0.5f, false);
    ColliderId trap = test::circleBody(world, {0, 0}, 0.5f, true);
    ASSERT_TRUE(world.setEnabled(trap, false));
    EXPECT_FALSE(world.collider(trap)->enabled);
    EXPECT_TRUE(test::runSteps(world, 3).empty());
    // Both circles share a centre, so they have overlapped all along; enabling alone brings the
    // Enter.
    world.setEnabled(trap, true);
    std::vector<LoggedEvent> expected{{1, Type::Enter, wall, trap}};
    EXPECT_EQ(test::runSteps(world, 1), expected);
}

}  // namespace
}  // namespace sf
