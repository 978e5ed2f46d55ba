// Stale, null and malformed input: refused without touching live objects.
#include <gtest/gtest.h>

#include <limits>

#include "event_log.h"

namespace sf {
namespace {

// Feeds a TriggerWorld null ids, ids of destroyed objects, and NaN or infinite numbers, and
// expects every such call to be refused while live objects stay as they were. Two helpers push one
// bad id through the body calls and the collider calls, so a test only has to produce the id. A
// refusal shows as false, an empty optional, or a returned id that tests false.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The other arguments are ordinary finite values, which leaves the id as the only ground for
// refusal.
void expectBodyRefused(TriggerWorld& world, BodyId id) {
    EXPECT_FALSE(world.valid(id));
    EXPECT_FALSE(world.setVelocity(id, {1, 0}));
    EXPECT_FALSE(world.moveTo(id, {1, 0}, 0));
    EXPECT_FALSE(world.setTransform(id, {1, 0}, 0));
    EXPECT_FALSE(world.setBodyType(id, BodyType::Dynamic));
    EXPECT_FALSE(world.bodyPosition(id).has_value());
    EXPECT_FALSE(world.body(id).has_value());
    EXPECT_FALSE(world.addBox(id, {1, 1}, {}, 0, true, 0));
    EXPECT_FALSE(world.addCircle(id, 1, {}, true, 0));
    EXPECT_FALSE(world.destroyBody(id));
}

// The values differ from those of the live collider in the stale-id test: a call that got through
// to a reused slot would clear its enabled flag or change its radius from 0.5 to 1.
void expectColliderRefused(TriggerWorld& world, ColliderId id) {
    EXPECT_FALSE(world.valid(id));
    EXPECT_FALSE(world.setEnabled(id, false));
    EXPECT_FALSE(world.setTrigger(id, false));
    EXPECT_FALSE(world.setBox(id, {1, 1}, {}, 0));
    EXPECT_FALSE(world.setCircle(id, 1, {}));
    EXPECT_FALSE(world.bounds(id).has_value());
    EXPECT_FALSE(world.collider(id).has_value());
    EXPECT_FALSE(world.destroyCollider(id));
}

TEST(Handles, NullIdsAreRefused) {
    TriggerWorld world;
    world.createBody(BodyType::Kinematic, {0, 0}, 0, 0);  // slot 0 exists, generation 1
    EXPECT_FALSE(BodyId{});
    expectBodyRefused(world, BodyId{});
    expectColliderRefused(world, ColliderId{});
}

TEST(Handles, StaleIdsAreRefusedAndNeverReachTheObjectReusingTheSlot) {
    TriggerWorld world;
    BodyId old = world.createBody(BodyType::Kinematic, {0, 0}, 0, 7);
    ColliderId oldBox = world.addBox(old, {1, 1}, {}, 0, true, 7);
    ColliderId oldRing = world.addCircle(old, 1, {}, true, 7);
    // Neither collider is destroyed by hand, yet both ids must be refused afterwards: they go with
    // their body.
    ASSERT_TRUE(world.destroyBody(old));
    expectBodyRefused(world, old);
    expectColliderRefused(world, oldBox);
    expectColliderRefused(world, oldRing);

    BodyId fresh = world.createBody(BodyType::Kinematic, {9, 9}, 0, 8);
    ColliderId freshRing = world.addCircle(fresh, 0.5f, {}, true, 8);
    // Without slot reuse the checks below would pass without testing anything, hence the
    // assertions.
    ASSERT_EQ(fresh.slot, old.slot);
    ASSERT_TRUE(freshRing.slot == oldBox.slot || freshRing.slot == oldRing.slot);
    // Two collider slots were freed and one is taken again. Which one is left open, so the test
    // picks the stale id that shares it.
    ColliderId sameSlot = freshRing.slot == oldBox.slot ? oldBox : oldRing;
    expectBodyRefused(world, old);
    expectColliderRefused(world, sameSlot);
    // A stale moveTo or setTransform would have aimed the body at {1, 0}, and userData 7 would
    // mean the old body.
    EXPECT_EQ(world.bodyPosition(fresh), (Vec2{9, 9}));
    EXPECT_EQ(world.body(fresh)->userData, 8u);
    EXPECT_TRUE(world.collider(freshRing)->enabled);
    EXPECT_EQ(world.collider(freshRing)->radius, 0.5f);

    // A stale collider id must not end the contacts of the new one.
    ColliderId other = test::circleBody(world, {9, 9}, 0.5f);
    // Both circles are centred on {9, 9}, so the step reports one event. Draining it means the
    // next drain shows only what the stale destroyCollider caused.
    world.step(test::kFixedStep);
    ASSERT_EQ(test::drain(world).size(), 1u);
    EXPECT_FALSE(world.destroyCollider(sameSlot));
    EXPECT_TRUE(test::drain(world).empty());
    EXPECT_TRUE(world.valid(other));
}

TEST(Handles, NonFiniteNumbersAreRefusedAndLeaveStateAlone) {
    TriggerWorld world;
    EXPECT_FALSE(world.createBody(BodyType::Kinematic, {kNaN, 0}, 0, 0));
    EXPECT_FALSE(world.createBody(BodyType::Kinematic, {0, 0}, kInf, 0));
    BodyId body = world.createBody(BodyType::Kinematic, {1, 2}, 0, 0);
    EXPECT_FALSE(world.addBox(body, {kInf, 1}, {}, 0, true, 0));
    EXPECT_FALSE(world.addBox(body, {1, 1}, {}, kNaN, true, 0));
    EXPECT_FALSE(world.addCircle(body, kNaN, {}, true, 0));
    EXPECT_FALSE(world.addCircle(body, 1, {0, kInf}, true, 0));
    EXPECT_FALSE(world.setTransform(body, {kNaN, 0}, 0));
    EXPECT_FALSE(world.moveTo(body, {0, 0}, kNaN));
    EXPECT_FALSE(world.setVelocity(body, {kInf, 0}));
    ColliderId box = world.addBox(body, {1, 1}, {}, 0, true, 0);
    EXPECT_FALSE(world.setBox(box, {1, kNaN}, {}, 0));
    // A velocity or move target stored despite the refusal would take effect in this step, so the
    // position is compared after it.
    world.step(test::kFixedStep);
    EXPECT_EQ(world.bodyPosition(body), (Vec2{1, 2}));
    EXPECT_EQ(world.collider(box)->size, (Vec2{1, 1}));
}

}  // namespace
}  // namespace sf
