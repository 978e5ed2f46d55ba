#include "platform/tween/path.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sf {
namespace {

void expectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(TweenPath, LinearPathMeasuresItsLegsAndWalksThemAtConstantSpeed) {
    TweenPath p;
    const Vec3 pts[] = {{3, 0, 0}, {3, 1, 0}};
    p.build({0, 0, 0}, pts, PathType::Linear, 10);
    EXPECT_FLOAT_EQ(p.length(), 4);
    EXPECT_FLOAT_EQ(p.waypointFraction(1), 0.75f);
    expectNear(p.positionAt(0.5f), {2, 0, 0});
    expectNear(p.positionAt(0.875f), {3, 0.5f, 0});
    expectNear(p.positionAt(-1), {0, 0, 0});
    expectNear(p.positionAt(2), {3, 1, 0});
}

TEST(TweenPath, CatmullRomPassesThroughEveryWaypoint) {
    TweenPath p;
    const Vec3 pts[] = {{1, 2, 0}, {-1, 3, 0}, {0.5f, -2, 0}, {2, 0, 1}};
    p.build({0, 0, 0}, pts, PathType::CatmullRom, 10);
    ASSERT_EQ(p.waypointCount(), 5);
    float polyline = 0;
    for (int i = 0; i < p.waypointCount(); ++i) {
        expectNear(p.positionAt(p.waypointFraction(i)), p.waypoint(i), 1e-3f);
        if (i > 0) polyline += distance(p.waypoint(i - 1), p.waypoint(i));
    }
    // A curve through the waypoints is longer than the straight legs between them.
    EXPECT_GT(p.length(), polyline);
}

// Direction of travel at waypoint i, from positions just before and after it.
Vec3 directionAt(const TweenPath& p, int i) {
    const float f = p.waypointFraction(i), h = 1e-3f;
    return (p.positionAt(std::min(f + h, 1.0f)) - p.positionAt(std::max(f - h, 0.0f))).normalized();
}

TEST(TweenPath, CatmullRomUsesHalfTheDifferenceOfTheNeighboursAsTangent) {
    TweenPath p;
    const Vec3 pts[] = {{1, 1, 0}, {3, 0, 0}};
    p.build({0, 0, 0}, pts, PathType::CatmullRom, 50);
    // At (1, 1) the tangent is ((3, 0) - (0, 0)) / 2: level, although both legs slope.
    const Vec3 mid = directionAt(p, 1);
    EXPECT_NEAR(mid.y, 0, 0.01f);
    EXPECT_GT(mid.x, 0.99f);
    // At the ends the end point stands in for the missing neighbour: the start heads for (1, 1)
    // ((p1 - p0) / 2), the end arrives from (1, 1) ((p2 - p1) / 2 = (1, -0.5)).
    const Vec3 start = directionAt(p, 0), end = directionAt(p, 2);
    EXPECT_NEAR(start.x, start.y, 0.02f);
    EXPECT_NEAR(end.y / end.x, -0.5f, 0.02f);
}

TEST(TweenPath, EqualFractionsCoverEqualDistances) {
    // Unevenly spaced waypoints make the curve parameter run at very different speeds.
    TweenPath p;
    const Vec3 pts[] = {{0.2f, 0.5f, 0}, {6, 1, 0}, {6.5f, 4, 0}};
    p.build({0, 0, 0}, pts, PathType::CatmullRom, 20);
    const int steps = 50, fine = 20;
    const float expected = p.length() / steps;
    for (int k = 0; k < steps; ++k) {
        float walked = 0;  // arc length of this step, in fine chords
        for (int j = 0; j < fine; ++j) {
            const float a = (k + static_cast<float>(j) / fine) / steps, b = (k + static_cast<float>(j + 1) / fine) / steps;
            walked += distance(p.positionAt(a), p.positionAt(b));
        }
        EXPECT_NEAR(walked, expected, expected * 0.05f) << "step " << k;
    }
}

TEST(TweenPath, RelativePointsAreOffsetsFromTheStart) {
    TweenPath p;
    const Vec3 pts[] = {{1, 0, 0}, {1, 1, 0}};
    p.build({5, 5, 0}, pts, PathType::Linear, 1, true);
    expectNear(p.waypoint(1), {6, 5, 0});
    expectNear(p.waypoint(2), {6, 6, 0});
    EXPECT_FLOAT_EQ(p.length(), 2);
}

TEST(TweenPath, DegeneratePathsStayOnTheStart) {
    TweenPath p;
    p.build({1, 2, 3}, {}, PathType::CatmullRom, 10);
    EXPECT_EQ(p.length(), 0);
    expectNear(p.positionAt(0.5f), {1, 2, 3});
    const Vec3 same[] = {{1, 2, 3}, {1, 2, 3}};
    p.build({1, 2, 3}, same, PathType::CatmullRom, 10);
    EXPECT_EQ(p.length(), 0);
    EXPECT_EQ(p.waypointFraction(2), 0);
    const Vec3 v = p.positionAt(0.7f);
    EXPECT_FALSE(std::isnan(v.x));
    expectNear(v, {1, 2, 3});
}

TEST(TweenPath, ZeroLengthLegInTheMiddleIsSteppedOver) {
    TweenPath p;
    const Vec3 pts[] = {{1, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    p.build({0, 0, 0}, pts, PathType::Linear, 1);
    EXPECT_FLOAT_EQ(p.length(), 2);
    expectNear(p.positionAt(0.75f), {1.5f, 0, 0});
    EXPECT_FLOAT_EQ(p.waypointFraction(2), 0.5f);
}

}  // namespace
}  // namespace sf
