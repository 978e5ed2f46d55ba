// Event order depends on collider ids only, never on creation history or memory layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "event_log.h"

namespace sf {
namespace {

using Type = ContactEvent::Type;

bool idOrder(const test::LoggedEvent& x, const test::LoggedEvent& y) {
    if (x.step != y.step) return x.step < y.step;
    if (x.a != y.a) return x.a < y.a;
    return x.b < y.b;
}

TEST(EventOrder, OneStepsEventsAreSortedByColliderIdsWhateverTheCreationOrder) {
    TriggerWorld world;
    // Churn the slots so that slot order differs from creation and placement order.
    std::vector<BodyId> scratch;
    for (int i = 0; i < 8; ++i) {
        BodyId b = world.createBody(BodyType::Kinematic, {100, 100}, 0, 0);
        world.addCircle(b, 0.1f, {}, false, 0);
        scratch.push_back(b);
    }
    for (int i : {5, 1, 7, 3, 0, 6, 2, 4}) world.destroyBody(scratch[i]);

    std::vector<ColliderId> row;  // left to right along y = 0
    for (int i = 0; i < 8; ++i) row.push_back(test::circleBody(world, {float(i), 0}, 0.3f, false));
    BodyId barBody = world.createBody(BodyType::Kinematic, {3.5f, 5}, 0, 0);
    ColliderId bar = world.addBox(barBody, {9, 0.2f}, {}, 0, true, 0);
    ASSERT_TRUE(test::runSteps(world, 1).empty());

    world.setTransform(barBody, {3.5f, 0}, 0);
    auto entered = test::runSteps(world, 1);
    ASSERT_EQ(entered.size(), row.size());
    EXPECT_TRUE(std::is_sorted(entered.begin(), entered.end(), idOrder));
    for (const auto& e : entered) {
        EXPECT_EQ(e.type, Type::Enter);
        EXPECT_LT(e.a, e.b);
        EXPECT_TRUE(e.a == bar || e.b == bar);
    }
    // The row was not created in slot order, so this order is not the creation order.
    std::vector<ColliderId> others;
    for (const auto& e : entered) others.push_back(e.a == bar ? e.b : e.a);
    EXPECT_NE(others, row);

    // Exits caused by one destroy call come sorted too.
    world.destroyBody(barBody);
    std::vector<ContactEvent> exits = test::drain(world);
    ASSERT_EQ(exits.size(), row.size());
    EXPECT_TRUE(std::is_sorted(
        exits.begin(), exits.end(), [](const ContactEvent& x, const ContactEvent& y) {
            return std::pair(x.a.collider, x.b.collider) < std::pair(y.a.collider, y.b.collider);
        }));
}

// A scripted swarm: movers with velocities, periodic teleports, disables and destroys. Events
// buffered by the calls before step n are logged as tick 2n, those of the step as tick 2n + 1.
std::vector<test::LoggedEvent> scriptedRun() {
    TriggerWorld world;
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    std::vector<BodyId> bodies;
    std::vector<ColliderId> colliders;
    for (int i = 0; i < 60; ++i) {
        BodyId b = world.createBody(BodyType::Kinematic, {next() * 6 - 3, next() * 10 - 5}, 0, i);
        world.setVelocity(b, {next() * 4 - 2, next() * 4 - 2});
        bool trigger = i % 3 != 0;
        colliders.push_back(i % 2 ? world.addCircle(b, 0.1f + next() * 0.3f, {}, trigger, i)
                                  : world.addBox(b, {0.2f + next() * 0.4f, 0.2f + next() * 0.4f},
                                                 {}, next() * 90, trigger, i));
        bodies.push_back(b);
    }
    std::vector<test::LoggedEvent> log;
    for (int step = 1; step <= 300; ++step) {
        if (step % 50 == 0) {
            for (size_t i = 0; i < bodies.size(); i += 7)
                world.setTransform(bodies[i], {next() * 6 - 3, next() * 10 - 5}, next() * 360);
        }
        if (step % 40 == 0) world.setEnabled(colliders[size_t(step / 40)], step % 80 != 0);
        if (step == 150) world.destroyBody(bodies[10]);
        if (step == 151) {
            BodyId b = world.createBody(BodyType::Kinematic, {0, 0}, 0, 99);
            world.addCircle(b, 2, {}, true, 99);
        }
        for (const ContactEvent& e : test::drain(world))
            log.push_back({2 * step, e.type, e.a.collider, e.b.collider});
        auto batch = test::runSteps(world, 1, 2 * step + 1);
        log.insert(log.end(), batch.begin(), batch.end());
        for (size_t i = 0; i < bodies.size(); ++i) {
            auto p = world.bodyPosition(bodies[i]);
            if (!p) continue;
            BodyInfo info = *world.body(bodies[i]);
            Vec2 v = info.velocity;
            if (std::abs(p->x) > 3) v.x = p->x > 0 ? -std::abs(v.x) : std::abs(v.x);
            if (std::abs(p->y) > 5) v.y = p->y > 0 ? -std::abs(v.y) : std::abs(v.y);
            world.setVelocity(bodies[i], v);
        }
    }
    return log;
}

TEST(EventOrder, AScriptedRunIsSortedWithinEachStepOrCallAndRepeatsExactly) {
    auto first = scriptedRun();
    ASSERT_GT(first.size(), 100u);  // the script really exercises contacts
    EXPECT_TRUE(std::is_sorted(first.begin(), first.end(), idOrder));
    int enters = 0, exits = 0;
    for (const auto& e : first) (e.type == Type::Enter ? enters : exits)++;
    EXPECT_GT(exits, 50);
    EXPECT_GE(enters, exits);  // every exit follows an enter of the same pair
    EXPECT_EQ(scriptedRun(), first);
}

}  // namespace
}  // namespace sf
