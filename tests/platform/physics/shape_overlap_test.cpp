// Exact shape tests: boxes and circles at the edge of touching, rotations and offsets.
#include <gtest/gtest.h>

#include <cmath>

#include "event_log.h"

namespace sf {
namespace {

struct Shape {
    ColliderShape kind;
    Vec2 size;         // box
    float radius = 0;  // circle
    Vec2 offset;
    float localAngleDeg = 0;
};

Shape box(Vec2 size, float localAngleDeg = 0, Vec2 offset = {}) {
    return {ColliderShape::Box, size, 0, offset, localAngleDeg};
}
Shape circle(float radius, Vec2 offset = {}) { return {ColliderShape::Circle, {}, radius, offset}; }

struct Placed {
    Shape shape;
    Vec2 pos;
    float bodyAngleDeg = 0;
};

ColliderId place(TriggerWorld& world, const Placed& p) {
    BodyId body = world.createBody(BodyType::Kinematic, p.pos, p.bodyAngleDeg, 0);
    if (p.shape.kind == ColliderShape::Box)
        return world.addBox(body, p.shape.size, p.shape.offset, p.shape.localAngleDeg, true, 0);
    return world.addCircle(body, p.shape.radius, p.shape.offset, true, 0);
}

struct OverlapCase {
    const char* name;
    Placed a, b;
    bool touching;
};
void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }


class ShapeOverlap : public testing::TestWithParam<OverlapCase> {};

TEST_P(ShapeOverlap, EnterOnlyWhenTheShapesThemselvesOverlap) {
    const OverlapCase& c = GetParam();
    TriggerWorld world;
    place(world, c.a);
    place(world, c.b);
    world.step(test::kFixedStep);
    auto events = test::drain(world);
    ASSERT_EQ(events.size(), c.touching ? 1u : 0u);
    if (c.touching) {
        EXPECT_EQ(events[0].type, ContactEvent::Type::Enter);
    }
}

using C = OverlapCase;
constexpr float kEps = 1e-3f;
const float kDiag = std::sqrt(0.5f);  // cos 45°

// The "apart" twins of the edge cases sit in the same grid cells as the "inside" ones, so only
// the shape test tells them apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeOverlap,
    testing::Values(
        C{"CirclesJustInside", {circle(0.5f), {0, 0}}, {circle(0.5f), {1 - kEps, 0}}, true},
        C{"CirclesJustApart", {circle(0.5f), {0, 0}}, {circle(0.5f), {1 + kEps, 0}}, false},
        C{"CirclesDiagonalInside", {circle(0.5f), {0, 0}},
          {circle(0.5f), {kDiag - kEps, kDiag - kEps}}, true},
        C{"CirclesDiagonalApart", {circle(0.5f), {0, 0}},
          {circle(0.5f), {kDiag + kEps, kDiag + kEps}}, false},
        C{"CircleOnBoxFaceInside", {box({2, 2}), {0, 0}}, {circle(0.5f), {1.5f - kEps, 0}},
          true},
        C{"CircleOnBoxFaceApart", {box({2, 2}), {0, 0}}, {circle(0.5f), {1.5f + kEps, 0}},
          false},
        // Near a corner the bounding boxes overlap well before the shapes do.
        C{"CircleAtBoxCornerInside", {box({2, 2}), {0, 0}},
          {circle(0.5f), {1 + 0.5f * kDiag - kEps, 1 + 0.5f * kDiag - kEps}}, true},
        C{"CircleAtBoxCornerApart", {box({2, 2}), {0, 0}},
          {circle(0.5f), {1 + 0.5f * kDiag + kEps, 1 + 0.5f * kDiag + kEps}}, false},
        // Boxes get no skin: a gap of 0.001 stays a gap.
        C{"BoxesJustInside", {box({1, 1}), {0, 0}}, {box({1, 1}), {1 - kEps, 0}}, true},
        C{"BoxesJustApart", {box({1, 1}), {0, 0}}, {box({1, 1}), {1 + kEps, 0}}, false},
        // Offset boxes far from the origin, corner to corner: both axes must close.
        C{"OffsetBoxesCornerInside", {box({2, 1}, 0, {0.5f, 0.25f}), {40, 30}},
          {box({1, 3}), {41.5f + 0.5f - kEps, 30.25f + 2 - kEps}}, true},
        C{"OffsetBoxesCornerApart", {box({2, 1}, 0, {0.5f, 0.25f}), {40, 30}},
          {box({1, 3}), {41.5f + 0.5f - kEps, 30.25f + 2 + kEps}}, false},
        // A thin bar along the diagonal (by body or by local angle) against small probes.
        C{"UnrotatedBarOnAxis", {box({2, 0.2f}), {0, 0}}, {circle(0.1f), {0.9f, 0}}, true},
        C{"UnrotatedBarOffDiagonal", {box({2, 0.2f}), {0, 0}},
          {circle(0.1f), {0.6f, 0.6f}}, false},
        C{"BodyRotatedBarOnDiagonal", {box({2, 0.2f}), {0, 0}, 45},
          {circle(0.1f), {0.6f, 0.6f}}, true},
        C{"BodyRotatedBarOffAxis", {box({2, 0.2f}), {0, 0}, 45}, {circle(0.1f), {0.9f, 0}},
          false},
        C{"LocallyRotatedBarOnDiagonal", {box({2, 0.2f}, 45), {0, 0}},
          {circle(0.1f), {0.6f, 0.6f}}, true},
        C{"LocallyRotatedBarOffAxis", {box({2, 0.2f}, 45), {0, 0}},
          {circle(0.1f), {0.9f, 0}}, false},
        // A unit square turned 45° reaches 0.7071 along x.
        C{"DiamondTipInside", {box({1, 1}), {0, 0}, 45}, {box({1, 1}), {1.2f, 0}}, true},
        C{"DiamondTipApart", {box({1, 1}), {0, 0}, 45}, {box({1, 1}), {1.215f, 0}}, false},
        // Offsets turn with the body: offset (2, 0) on a body at (1, 1) turned 90° sits at (1, 3).
        C{"OffsetCircleOnRotatedBody", {circle(0.25f, {2, 0}), {1, 1}, 90},
          {circle(0.25f), {1, 3.45f}}, true},
        C{"OffsetCircleNotWhereUnrotated", {circle(0.25f, {2, 0}), {1, 1}, 90},
          {circle(0.25f), {3, 1}}, false},
        // A bar 1 long at offset (2, 0) on a body turned 90° stands upright around (0, 2).
        C{"OffsetBarOnRotatedBodyAlongItsLength", {box({1, 0.2f}, 0, {2, 0}), {0, 0}, 90},
          {circle(0.05f), {0, 2.4f}}, true},
        C{"OffsetBarOnRotatedBodyBesideIt", {box({1, 0.2f}, 0, {2, 0}), {0, 0}, 90},
          {circle(0.05f), {0.4f, 2}}, false}),
    [](const testing::TestParamInfo<OverlapCase>& info) { return info.param.name; });

void expectBounds(const std::optional<Aabb2>& got, Vec2 min, Vec2 max) {
    ASSERT_TRUE(got.has_value());
    EXPECT_NEAR(got->min.x, min.x, 1e-5f);
    EXPECT_NEAR(got->min.y, min.y, 1e-5f);
    EXPECT_NEAR(got->max.x, max.x, 1e-5f);
    EXPECT_NEAR(got->max.y, max.y, 1e-5f);
}

TEST(ColliderBounds, FollowOffsetAndRotationOfBodyAndCollider) {
    TriggerWorld world;
    BodyId turned = world.createBody(BodyType::Kinematic, {1, 1}, 90, 0);
    ColliderId ring = world.addCircle(turned, 0.25f, {2, 0}, true, 0);
    ColliderId bar = world.addBox(turned, {1, 0.2f}, {2, 0}, 0, true, 0);
    ColliderId diamond = world.addBox(turned, {2, 2}, {0, 0}, 45, true, 0);
    const float r2 = std::sqrt(2.0f);

    expectBounds(world.bounds(ring), {0.75f, 2.75f}, {1.25f, 3.25f});
    expectBounds(world.bounds(bar), {0.9f, 2.5f}, {1.1f, 3.5f});
    expectBounds(world.bounds(diamond), {1 - r2, 1 - r2}, {1 + r2, 1 + r2});
    EXPECT_NEAR(world.bounds(bar)->size().y, 1.0f, 1e-5f);

    // A teleport moves the bounds at once, before any step.
    world.setTransform(turned, {0, 0}, 0);
    expectBounds(world.bounds(bar), {1.5f, -0.1f}, {2.5f, 0.1f});
}

TEST(ColliderBounds, MirroredSizeIsTakenByMagnitude) {
    TriggerWorld world;
    BodyId body = world.createBody(BodyType::Kinematic, {0, 0}, 0, 0);
    ColliderId mirrored = world.addBox(body, {-2, 1}, {}, 0, true, 0);
    ColliderId negative = world.addCircle(body, -0.5f, {}, true, 0);
    expectBounds(world.bounds(mirrored), {-1, -0.5f}, {1, 0.5f});
    expectBounds(world.bounds(negative), {-0.5f, -0.5f}, {0.5f, 0.5f});
    EXPECT_EQ(world.collider(mirrored)->size, (Vec2{2, 1}));
}

}  // namespace
}  // namespace sf
