#pragma once
// A path through waypoints, walked at constant speed: positions are looked up by the fraction of
// the path's length through an arc-length table sampled `resolution` times per waypoint pair.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/math.h"

namespace sf {

// CatmullRom passes through every waypoint with the textbook tangent (half the difference of the
// neighbours); the end points are repeated as the missing outer neighbours.
enum class PathType : uint8_t { Linear, CatmullRom };

class TweenPath {
public:
    // Waypoint 0 is `start`; waypoints 1..n are `points`, or start + points when `relative`.
    // Reuses the buffers' capacity, so rebuilding a path of the same size does not allocate.
    void build(Vec3 start, std::span<const Vec3> points, PathType type, int resolution, bool relative = false);
    // Room for a path of that many waypoints, so that building one up to that size allocates nothing.
    void reserve(size_t waypoints, int resolution);

    float length() const { return arc_.back().at; }
    int waypointCount() const { return static_cast<int>(points_.size()); }
    Vec3 waypoint(int i) const { return points_[i]; }
    float waypointFraction(int i) const;  // share of the length covered on reaching waypoint i
    Vec3 positionAt(float fraction) const;  // fraction of the length, clamped to [0, 1]; game thread
    // Both positions in one walk of the table; for a heading, a and b lie close together.
    void positionsAt(float a, float b, Vec3& atA, Vec3& atB) const;

private:
    Vec3 segmentPoint(size_t segment, float t) const;
    Vec3 walkTo(float s) const;  // position at length s in [0, length], from the cursor

    std::vector<Vec3> points_{Vec3{}};
    std::vector<std::array<Vec3, 4>> cubic_;  // per segment: p(t) = c0 + c1 t + c2 t^2 + c3 t^3
    struct Sample {
        float at;         // length covered on reaching the sample
        float perLength;  // 1 / length to the next sample (0 for none)
    };
    std::vector<Sample> arc_{Sample{0, 0}};  // resolution_ samples per segment
    int resolution_ = 1;
    float perSample_ = 1;        // 1 / resolution_
    mutable size_t cursor_ = 0;  // where the last lookup ended
};

}  // namespace sf
