// Which pairs report, and on which step.
#include <gtest/gtest.h>

#include <cmath>

#include "event_log.h"

namespace sf {
namespace {

using test::LoggedEvent;
using Type = ContactEvent::Type;

// Follows one pair through its whole life under velocity alone. Both crossings fall half a step
// away from a step boundary, so small rounding errors in the positions cannot shift an event to a
// neighbouring step.
TEST(TriggerContacts, TwoMovingTriggersEnterAndExitOnTheStepTheyOverlapAndPart) {
    TriggerWorld world;
    // Closing at 2 units/s from 6 apart, radii summing to 0.9: the shapes first overlap after
    // 127.5 steps of 0.02 s and part after 172.5, so the events land on steps 128 and 173.
    BodyId left = world.createBody(BodyType::Kinematic, {-3, 0}, 0, 1);
    BodyId right = world.createBody(BodyType::Kinematic, {3, 0}, 0, 2);
    ColliderId a = world.addCircle(left, 0.45f, {}, true, 10);
    ColliderId b = world.addCircle(right, 0.45f, {}, true, 20);
    world.setVelocity(left, {1, 0});
    world.setVelocity(right, {-1, 0});

    std::vector<LoggedEvent> expected{{128, Type::Enter, a, b}, {173, Type::Exit, a, b}};
    // Running on to step 250 also shows that nothing is reported while they overlap or after they
    // part.
    EXPECT_EQ(test::runSteps(world, 250), expected);
}

// Shapes whose outlines meet exactly, at positions that round, touch: the broadphase's boxes
// must be the shapes' own to the last bit, or the pair is dropped before the exact test.
TEST(TriggerContacts, OutlinesMeetingExactlyTouchOnTurnedAndUnturnedBodies) {
    // A half turn maps the box onto itself but swings the ball from above the body's centre to
    // below it, so its bounds come from a rotated offset.
    for (float angle : {0.0f, 180.0f})
        for (float left : {0.1f, -3.7f, 12.345f}) {
            TriggerWorld world;
            const float half = 0.15f;
            BodyId a = world.createBody(BodyType::Kinematic, {left, 0.3f}, angle, 1);
            ColliderId box = world.addBox(a, {2 * half, 0.2f}, {}, 0, true, 1);
            ColliderId ball = world.addCircle(a, 0.05f, {0, 0.4f}, true, 2);
            // The other box's left edge lands on this one's right edge; the other circle sits
            // on top of this one.
            const float edge = world.bounds(box)->max.x;
            float right = edge + half;
            while (right - half > edge) right = std::nextafter(right, -1e9f);
            while (right - half < edge) right = std::nextafter(right, 1e9f);
            BodyId b = world.createBody(BodyType::Kinematic, {right, 0.3f}, 0, 2);
            ColliderId other = world.addBox(b, {2 * half, 0.1f}, {}, 0, false, 3);
            const float top = world.bounds(ball)->max.y;
            BodyId c = world.createBody(BodyType::Kinematic, {left, top + 0.05f}, 0, 3);
            ColliderId cap = world.addCircle(c, 0.05f, {}, false, 4);
            // Confirms that the world arrives at the same left edge; otherwise the boxes would not
            // meet exactly and the case would test something else.
            ASSERT_EQ(world.bounds(other)->min.x, edge);
            // The box and the ball share a body, and the other two are solids, so these are the
            // two pairs that can report.
            std::vector<LoggedEvent> expected{{1, Type::Enter, box, other}, {1, Type::Enter, ball, cap}};
            EXPECT_EQ(test::runSteps(world, 1), expected) << "angle " << angle << ", left " << left;
        }
}

TEST(TriggerContacts, EventsCarryColliderAndBodyValuesOfBothSides) {
    TriggerWorld world;
    BodyId ship = world.createBody(BodyType::Kinematic, {0, 0}, 0, 100);
    BodyId shot = world.createBody(BodyType::Dynamic, {0, 0.1f}, 0, 200);
    // Each of the four values differs, so a swapped side, or body and collider data mixed up,
    // would show in the checks below.
    ColliderId wing = world.addBox(ship, {1, 1}, {0, 0}, 0, true, 101);  // a child's collider
    ColliderId bullet = world.addCircle(shot, 0.1f, {}, true, 201);
    world.step(test::kFixedStep);
    auto events = test::drain(world);
    ASSERT_EQ(events.size(), 1u);
    const ContactEvent& e = events[0];
    EXPECT_EQ(e.type, Type::Enter);
    EXPECT_EQ(e.a.collider, wing);
    EXPECT_EQ(e.a.body, ship);
    EXPECT_EQ(e.a.colliderData, 101u);
    EXPECT_EQ(e.a.bodyData, 100u);
    EXPECT_EQ(e.b.collider, bullet);
    EXPECT_EQ(e.b.body, shot);
    EXPECT_EQ(e.b.colliderData, 201u);
    EXPECT_EQ(e.b.bodyData, 200u);
}

// One combination of trigger flags and body types, with the expected outcome. The body types vary
// to show that the flags alone decide.
struct FilterCase {
    const char* name;
    bool triggerA, triggerB;
    BodyType typeA, typeB;
    bool reports;
};
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

class TriggerFilter : public testing::TestWithParam<FilterCase> {};

TEST_P(TriggerFilter, APairReportsWhenAtLeastOneSideIsATrigger) {
    const FilterCase& c = GetParam();
    TriggerWorld world;
    BodyId a = world.createBody(c.typeA, {0, 0}, 0, 1);
    BodyId b = world.createBody(c.typeB, {0.3f, 0}, 0, 2);
    world.addCircle(a, 0.5f, {}, c.triggerA, 1);
    // The box spans x 0.05..0.55, well inside the circle's reach of 0.5, so a silent case is due
    // to the flags and not to distance.
    world.addBox(b, {0.5f, 0.5f}, {}, 0, c.triggerB, 2);
    auto log = test::runSteps(world, 3);
    if (c.reports) {
        // One event in three steps: the Enter is not repeated while the overlap lasts.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].step, 1);
        EXPECT_EQ(log[0].type, Type::Enter);
    } else {
        EXPECT_TRUE(log.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, TriggerFilter,
    testing::Values(
        FilterCase{"KinematicTriggers", true, true, BodyType::Kinematic, BodyType::Kinematic, true},
        FilterCase{"TriggerAgainstSolid", true, false, BodyType::Kinematic, BodyType::Kinematic,
                   true},
        FilterCase{"SolidAgainstTrigger", false, true, BodyType::Dynamic, BodyType::Kinematic,
                   true},
        FilterCase{"DynamicTriggers", true, true, BodyType::Dynamic, BodyType::Dynamic, true},
        FilterCase{"KinematicSolids", false, false, BodyType::Kinematic, BodyType::Kinematic,
                   false},
        FilterCase{"DynamicSolids", false, false, BodyType::Dynamic, BodyType::Dynamic, false}),
    [](const testing::TestParamInfo<FilterCase>& info) { return info.param.name; });

TEST(TriggerContacts, CollidersOfOneBodyNeverTouchEachOther) {
    TriggerWorld world;
    BodyId ship = world.createBody(BodyType::Kinematic, {0, 0}, 0, 1);
    ColliderId hull = world.addCircle(ship, 0.5f, {}, true, 1);
    // The wing spans x -0.1..0.9 and so overlaps the hull, and both are triggers. Sharing a body
    // is all that keeps this pair silent.
    ColliderId wing = world.addBox(ship, {1, 0.2f}, {0.4f, 0}, 0, true, 2);
    ColliderId rock = test::circleBody(world, {0.3f, 0}, 0.2f);
    // Five steps move the ship by just 0.01, so both contacts with the rock hold throughout.
    world.setVelocity(ship, {0.1f, 0});  // keeps both of the ship's colliders re-tested

    auto log = test::runSteps(world, 5);
    std::vector<LoggedEvent> expected{{1, Type::Enter, hull, rock}, {1, Type::Enter, wing, rock}};
    EXPECT_EQ(log, expected);
}

TEST(TriggerContacts, APairOfTwoUnheardCollidersIsNeverReported) {
    struct Case {
        bool heardA, heardB, reports;
    };
    // Both colliders are triggers and overlap in each case, so the heard flags alone decide
    // whether the pair reports. One heard side is enough.
    for (Case c : {Case{true, true, true}, Case{true, false, true}, Case{false, true, true}, Case{false, false, false}}) {
        TriggerWorld world;
        ColliderId a = test::circleBody(world, {0, 0}, 0.5f);
        ColliderId b = test::circleBody(world, {0.3f, 0}, 0.5f);
        ASSERT_TRUE(world.setHeard(a, c.heardA));
        ASSERT_TRUE(world.setHeard(b, c.heardB));
        EXPECT_EQ(world.collider(a)->heard, c.heardA);
        std::vector<LoggedEvent> expected;
        if (c.reports) expected = {{1, Type::Enter, a, b}, {3, Type::Exit, a, b}};
        auto log = test::runSteps(world, 2);
        world.setTransform(world.collider(b)->body, {5, 0}, 0);
        // Numbering goes on at 3, so the Exit is logged as the third step of one continuous run.
        auto parted = test::runSteps(world, 1, 3);
        log.insert(log.end(), parted.begin(), parted.end());
        // All cases share one test, so the message names the flags of the one that failed.
        EXPECT_EQ(log, expected) << "heard " << c.heardA << c.heardB;
    }
}

TEST(TriggerContacts, BecomingHeardTakesUpStandingContactsSilentlyAndLosingItDropsThem) {
    TriggerWorld world;
    ColliderId a = test::circleBody(world, {0, 0}, 0.5f);
    ColliderId b = test::circleBody(world, {0.3f, 0}, 0.5f);
    ColliderId c = test::circleBody(world, {-0.3f, 0}, 0.5f);
    // The flags are cleared before the first step, so even the first overlaps bring no Enter. The
    // three circles all overlap, b and c too at 0.6 apart.
    for (ColliderId id : {a, b, c}) world.setHeard(id, false);
    EXPECT_TRUE(test::runSteps(world, 2).empty());

    // Already touching both: no Enter now or on the next steps, but an Exit when they part.
    ASSERT_TRUE(world.setHeard(a, true));
    EXPECT_TRUE(test::drain(world).empty());
    EXPECT_TRUE(test::runSteps(world, 2).empty());
    world.setTransform(world.collider(b)->body, {5, 0}, 0);
    // Moving b also parts it from c, but neither of those two is heard, so one Exit is expected
    // and not two.
    std::vector<LoggedEvent> parted{{1, Type::Exit, a, b}};
    EXPECT_EQ(test::runSteps(world, 1), parted);

    // Dropped without an Exit; touching again while unheard says nothing either.
    ASSERT_TRUE(world.setHeard(a, false));
    EXPECT_TRUE(test::drain(world).empty());
    // With c moved away and b moved back, one step holds both a parting and a new touch for a, and
    // both must stay silent.
    world.setTransform(world.collider(c)->body, {5, 5}, 0);
    world.setTransform(world.collider(b)->body, {0.3f, 0}, 0);
    EXPECT_TRUE(test::runSteps(world, 2).empty());
    // A default id names no collider in this world, so the call reports failure.
    EXPECT_FALSE(world.setHeard(ColliderId{}, true));
}

}  // namespace
}  // namespace sf
