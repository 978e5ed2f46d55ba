// The incremental broadphase (grid cells, overflow list, pair bookkeeping, shape shortcuts)
// against a brute-force oracle that tests every pair's shapes after every step of a scripted
// scene.
#include <gtest/gtest.h>

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>

#include <array>
#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "event_log.h"
#include "platform/physics/trigger_grid.h"

namespace sf {
namespace {

using PairSet = std::set<std::pair<ColliderId, ColliderId>>;

// A small generator whose state depends only on the seed and the number of draws, so a failing
// step can be reached again. Adding or removing a draw changes the rest of the scene.
class Lcg {
public:
    explicit Lcg(uint32_t seed) : s_(seed) {}
    float uniform(float lo, float hi) {
        // The unsigned arithmetic wraps around at 32 bits, which the language defines.
        s_ = s_ * 1664525u + 1013904223u;
        // Uses the upper 24 bits, as many as a float holds exactly, so the fraction stays below 1.
        return lo + (hi - lo) * float(s_ >> 8) / float(1u << 24);
    }
    // The remainder folds a result that was rounded up to n back to 0, keeping it a valid index. n
    // must be above zero.
    int below(int n) { return int(uniform(0, float(n))) % n; }

private:
    uint32_t s_;
};

// Every pair that should be touching, computed from scratch.
PairSet oracle(const TriggerWorld& world, const std::vector<ColliderId>& colliders) {
    // One collider as Box2D needs it for an overlap test. Both shapes are filled in, but only the
    // one chosen by isBox is used.
    struct Placed {
        ColliderId id;
        BodyId body;
        bool trigger;
        bool heard;
        b2PolygonShape box;
        b2CircleShape circle;
        bool isBox;
        b2Transform xf;
    };
    std::vector<Placed> live;
    for (ColliderId id : colliders) {
        auto info = world.collider(id);
        // The list keeps the ids of destroyed colliders, so a failed lookup is normal here and is
        // skipped like a disabled collider.
        if (!info || !info->enabled) continue;
        BodyInfo body = *world.body(info->body);
        Placed p{id, info->body, info->trigger, info->heard, {}, {}, info->shape == ColliderShape::Box, {}};
        // SetAsBox takes half extents and radians, while the world stores full sizes and degrees.
        p.box.SetAsBox(info->size.x / 2, info->size.y / 2, b2Vec2(info->offset.x, info->offset.y),
                       info->angleDeg * kDeg2Rad);
        // Box2D gives polygons a thin skin by default. Without this line, boxes slightly apart
        // would count as touching.
        p.box.m_radius = 0;
        p.circle.m_p.Set(info->offset.x, info->offset.y);
        p.circle.m_radius = info->radius;
        p.xf.Set(b2Vec2(body.position.x, body.position.y), body.angleDeg * kDeg2Rad);
        live.push_back(p);
    }
    PairSet touching;
    // The second index starts after the first, so each pair is tested once and no collider is
    // tested against itself.
    for (size_t i = 0; i < live.size(); ++i)
        for (size_t j = i + 1; j < live.size(); ++j) {
            const Placed& a = live[i];
            const Placed& b = live[j];
            // A pair counts only if it spans two bodies, has at least one trigger and has at least
            // one heard collider. Two unheard triggers that overlap are therefore not expected.
            if (a.body == b.body || (!a.trigger && !b.trigger) || (!a.heard && !b.heard)) continue;
            // The cast gives both branches a common pointer type, which the conditional needs.
            const b2Shape* sa = a.isBox ? static_cast<const b2Shape*>(&a.box) : &a.circle;
            const b2Shape* sb = b.isBox ? static_cast<const b2Shape*>(&b.box) : &b.circle;
            if (b2TestOverlap(sa, 0, sb, 0, a.xf, b.xf))
                touching.insert(std::minmax(a.id, b.id));
        }
    return touching;
}

// Applies drained events to the set they describe; an Enter of a touching pair or an Exit of
// a pair that is not touching is itself a fault.
void apply(TriggerWorld& world, PairSet& reported, int step) {
    // Events are applied in the order drained, so a pair may leave and enter again within one
    // batch.
    for (const ContactEvent& e : test::drain(world)) {
        auto key = std::make_pair(e.a.collider, e.b.collider);
        // Events carry the lower id first. The oracle orders its pairs the same way, and without
        // that the two sets could not be compared.
        ASSERT_LT(e.a.collider, e.b.collider);
        if (e.type == ContactEvent::Type::Enter)
            ASSERT_TRUE(reported.insert(key).second) << "double Enter on step " << step;
        else
            ASSERT_EQ(reported.erase(key), 1u) << "Exit without Enter on step " << step;
    }
}

TEST(BroadphaseOracle, ScriptedSceneReportsExactlyTheOverlapsOfEveryStep) {
    TriggerWorld world;
    Lcg rng(2024);
    std::vector<BodyId> bodies;
    std::vector<ColliderId> colliders;
    // Adds a box or a circle with equal chance. About two in three are triggers and one in three
    // sits off its body's centre.
    auto addCollider = [&](BodyId body) {
        bool box = rng.below(2) == 0;
        bool trigger = rng.below(3) != 0;
        Vec2 offset = rng.below(3) == 0 ? Vec2{rng.uniform(-0.5f, 0.5f), rng.uniform(-0.5f, 0.5f)}
                                        : Vec2{};
        colliders.push_back(
            box ? world.addBox(body, {rng.uniform(0.05f, 0.8f), rng.uniform(0.05f, 0.8f)}, offset,
                               rng.uniform(0, 90), trigger, 0)
                : world.addCircle(body, rng.uniform(0.05f, 0.4f), offset, trigger, 0));
        world.setHeard(colliders.back(), rng.below(2) == 0);  // half of them a crowd of bullets
    };
    for (int i = 0; i < 60; ++i) {
        BodyId b = world.createBody(BodyType::Kinematic, {rng.uniform(-3, 3), rng.uniform(-5, 5)},
                                    rng.uniform(0, 360), 0);
        addCollider(b);
        // Every fourth body gets a second collider, 15 of the 60, which makes 75 in all. The two
        // on one body may overlap but must not be reported.
        if (i % 4 == 0) addCollider(b);  // a child collider on the same body
        bodies.push_back(b);
    }
    auto randomVelocity = [&] {
        // Slow tweens, shot speeds, and a few faster than the look-ahead extrapolates.
        float speed = std::array<float, 4>{0.5f, 4, 12, 40}[size_t(rng.below(4))];
        float a = rng.uniform(0, 2 * kPi);
        return Vec2{std::cos(a), std::sin(a)} * speed;
    };
    for (BodyId b : bodies) world.setVelocity(b, randomVelocity());

    // Built from events, apart from the listener changes below, so a single lost or extra event
    // leaves it different from the oracle.
    PairSet reported;
    size_t peak = 0;
    for (int step = 1; step <= 400; ++step) {
        // Between steps, what game code does: teleports, moves, velocity changes, toggles,
        // reshapes, destroys and respawns.
        for (int k = 0; k < 4; ++k) {
            // The same body may be drawn more than once before a step, which also tests edits laid
            // on top of each other.
            BodyId b = bodies[size_t(rng.below(int(bodies.size())))];
            if (!world.valid(b)) continue;
            switch (rng.below(5)) {
            case 0: world.setTransform(b, {rng.uniform(-3, 3), rng.uniform(-5, 5)}, 0); break;
            // The hop is taken from the present position and lands at the next step, so a teleport
            // drawn later in this loop does not cancel it.
            case 1: world.moveTo(b, *world.bodyPosition(b) + Vec2{0.3f, -0.2f}, 30); break;
            case 2: world.setVelocity(b, randomVelocity()); break;
            case 3: world.setVelocity(b, {}); break;
            default: break;
            }
        }
        ColliderId c = colliders[size_t(rng.below(int(colliders.size())))];
        // Empty for a collider destroyed earlier, whose id is still in the list.
        if (auto info = world.collider(c)) {
            switch (rng.below(6)) {
            case 0: world.setEnabled(c, !info->enabled); break;
            case 1: world.setTrigger(c, !info->trigger); break;
            case 2:
                if (info->shape == ColliderShape::Box)
                    world.setBox(c, info->size * 1.5f, info->offset, info->angleDeg + 10);
                else
                    world.setCircle(c, info->radius * 0.7f, info->offset + Vec2{0.1f, 0});
                break;
            case 3:
                // Replacement needs both this case and a step divisible by 7, so it stays rare.
                // The new collider goes on the same body and its id is appended to the list.
                if (step % 7 == 0) {
                    world.destroyCollider(c);
                    addCollider(info->body);
                }
                break;
            default: break;
            }
        }
        // Takes the events raised by the edits above before the step adds its own, so both batches
        // are checked for double Enters and stray Exits.
        apply(world, reported, step);
        // A fatal assertion inside apply() leaves only apply(), so the test has to stop itself
        // here.
        if (HasFatalFailure()) return;

        world.step(test::kFixedStep);
        apply(world, reported, step);
        if (HasFatalFailure()) return;
        // Comparing whole sets catches missed contacts as well as invented ones.
        ASSERT_EQ(reported, oracle(world, colliders)) << "after step " << step;
        peak = std::max(peak, reported.size());

        // A listener comes or goes as the last step left things: the contacts with unheard
        // colliders are taken up or dropped without events.
        if (step % 3 == 0) {
            ColliderId c = colliders[size_t(rng.below(int(colliders.size())))];
            if (auto info = world.collider(c)) {
                // The change brings no events, so the set is corrected by hand below. Otherwise
                // the next comparison would fail without a fault in the world.
                world.setHeard(c, !info->heard);
                PairSet now = oracle(world, colliders);
                // Drops the pairs with this collider that no longer count, such as those where it
                // was the only heard side.
                std::erase_if(reported, [&](const auto& p) { return (p.first == c || p.second == c) && !now.count(p); });
                // Adds the pairs that now count. Inserting one that is already present changes
                // nothing.
                for (const auto& p : now)
                    if (p.first == c || p.second == c) reported.insert(p);
            }
        }

        // Keep the scene inside a 6 x 10 field so that contacts keep happening.
        for (BodyId b : bodies) {
            Vec2 p = *world.bodyPosition(b);
            // Events caused by this teleport are drained in the next round.
            if (std::abs(p.x) > 3.5f || std::abs(p.y) > 5.5f)
                world.setTransform(b, {rng.uniform(-3, 3), rng.uniform(-5, 5)}, 0);
        }
    }
    // Guards against a scene where nothing touches, in which comparing two empty sets would prove
    // nothing.
    EXPECT_GT(peak, 10u);  // the scene really is busy
}

// Specks to colliders far wider than a cell takes, growing and shrinking across that limit,
// in clusters a grid table apart (sharing buckets) and far outside the field.
TEST(BroadphaseOracle, CollidersOfEverySizeAnywhereReportExactlyTheOverlapsOfEveryStep) {
    // The width of the whole table in world units. Two positions this far apart fall in the same
    // bucket though they are nowhere near each other, so only a test of the real shapes can tell
    // them apart.
    const float alias = TriggerGrid::kTableSide * TriggerGrid::kCellSize;
    const std::array<Vec2, 4> centres{Vec2{0, 0}, Vec2{alias, 0}, Vec2{alias, -alias},
                                      Vec2{-700, 500}};
    TriggerWorld world;
    Lcg rng(77);
    std::vector<BodyId> bodies;
    std::vector<ColliderId> colliders;
    // Body i belongs to centre i % 4, which gives each cluster 25 bodies. The same index brings a
    // strayed body back to its own cluster.
    auto spot = [&](size_t i) {
        return centres[i % centres.size()] + Vec2{rng.uniform(-3, 3), rng.uniform(-3, 3)};
    };
    auto randomVelocity = [&] {
        float speed = std::array<float, 4>{0, 1, 12, 40}[size_t(rng.below(4))];
        float a = rng.uniform(0, 2 * kPi);
        return Vec2{std::cos(a), std::sin(a)} * speed;
    };
    for (size_t i = 0; i < 100; ++i) {
        BodyId b = world.createBody(BodyType::Kinematic, spot(i), rng.uniform(0, 360), 0);
        // A draw of 0 gives 0.02, 0.5 gives about 0.63 and 1 gives 20. Each tenfold range gets
        // about the same share, where an even spread would leave hardly any specks.
        float size = 0.02f * std::pow(1000.0f, rng.uniform(0, 1));  // 0.02 to 20, log-uniform
        bool trigger = rng.below(3) != 0;
        colliders.push_back(rng.below(2) == 0
                                ? world.addBox(b, {size, size * rng.uniform(0.1f, 1)}, {},
                                               rng.uniform(0, 90), trigger, 0)
                                : world.addCircle(b, size / 2, {}, trigger, 0));
        world.setHeard(colliders.back(), rng.below(3) != 0);
        world.setVelocity(b, randomVelocity());
        bodies.push_back(b);
    }

    PairSet reported;
    size_t peak = 0;
    for (int step = 1; step <= 300; ++step) {
        for (int k = 0; k < 3; ++k) {
            ColliderId c = colliders[size_t(rng.below(int(colliders.size())))];
            // Read without a check because this scene never destroys a collider.
            auto info = *world.collider(c);
            // Three times larger or smaller, kept between 0.02 and 30.
            float factor = rng.below(2) == 0 ? 3.0f : 1 / 3.0f;
            if (info.shape == ColliderShape::Box) {
                float longest = std::max(info.size.x, info.size.y);
                // A step past either limit is turned round. A longest side of 12 would grow to 36,
                // above 30, so it shrinks to 4 instead.
                if (longest * factor > 30 || longest * factor < 0.02f) factor = 1 / factor;
                world.setBox(c, info.size * factor, {}, info.angleDeg);
            } else {
                // The limits are half those of the boxes because a radius is half the width.
                if (info.radius * factor > 15 || info.radius * factor < 0.01f) factor = 1 / factor;
                world.setCircle(c, info.radius * factor, {});
            }
        }
        world.setVelocity(bodies[size_t(rng.below(int(bodies.size())))], randomVelocity());

        world.step(test::kFixedStep);
        // One batch holds the events of the resizes and of the step, since nothing is drained in
        // between here.
        apply(world, reported, step);
        if (HasFatalFailure()) return;
        ASSERT_EQ(reported, oracle(world, colliders)) << "after step " << step;
        peak = std::max(peak, reported.size());

        for (size_t i = 0; i < bodies.size(); ++i) {
            Vec2 offset = *world.bodyPosition(bodies[i]) - centres[i % centres.size()];
            // Bodies come back to within 3 of their centre and are moved only beyond 4, so one
            // just placed has room to travel first.
            if (std::abs(offset.x) > 4 || std::abs(offset.y) > 4)
                world.setTransform(bodies[i], spot(i), 0);
        }
    }
    // Shows that the clusters stayed dense enough for the comparisons to mean something.
    EXPECT_GT(peak, 10u);
}

}  // namespace
}  // namespace sf
