#include "platform/tween/path.h"

#include <algorithm>

namespace sf {

inline Vec3 TweenPath::segmentPoint(size_t segment, float t) const {
    const std::array<Vec3, 4>& c = cubic_[segment];
    return c[0] + (c[1] + (c[2] + c[3] * t) * t) * t;
}

void TweenPath::reserve(size_t waypoints, int resolution) {
    const size_t segments = waypoints > 0 ? waypoints - 1 : 0;
    points_.reserve(waypoints);
    cubic_.reserve(segments);
    arc_.reserve(segments * static_cast<size_t>(std::max(1, resolution)) + 1);
}

void TweenPath::build(Vec3 start, std::span<const Vec3> points, PathType type, int resolution, bool relative) {
    // A straight segment's length is exact with one sample.
    resolution_ = type == PathType::Linear ? 1 : std::max(1, resolution);
    perSample_ = 1.0f / static_cast<float>(resolution_);
    points_.resize(points.size() + 1);
    points_[0] = start;
    for (size_t i = 0; i < points.size(); ++i) points_[i + 1] = relative ? start + points[i] : points[i];

    const size_t segments = points.size(), last = points.size();
    cubic_.resize(segments);
    for (size_t s = 0; s < segments; ++s) {
        const Vec3 p1 = points_[s], p2 = points_[s + 1];
        if (type == PathType::Linear) {
            cubic_[s] = {p1, p2 - p1, Vec3{}, Vec3{}};
            continue;
        }
        // Cubic Hermite with the tangents m1 = (p2 - p0) / 2 and m2 = (p3 - p1) / 2, the end
        // points standing in for the missing neighbours.
        const Vec3 p0 = points_[s > 0 ? s - 1 : 0], p3 = points_[std::min(s + 2, last)];
        cubic_[s] = {p1, (p2 - p0) * 0.5f, (p0 * 2 - p1 * 5 + p2 * 4 - p3) * 0.5f, (p1 * 3 - p0 - p2 * 3 + p3) * 0.5f};
    }

    arc_.resize(segments * resolution_ + 1);
    arc_[0] = {0, 0};
    cursor_ = 0;
    Vec3 prev = start;
    for (size_t s = 0, k = 1; s < segments; ++s) {
        for (int j = 1; j <= resolution_; ++j, ++k) {
            const Vec3 p = segmentPoint(s, static_cast<float>(j) * perSample_);
            const float step = distance(prev, p);
            arc_[k - 1].perLength = step > 0 ? 1 / step : 0.0f;
            arc_[k] = {arc_[k - 1].at + step, 0};
            prev = p;
        }
    }
}

float TweenPath::waypointFraction(int i) const {
    float total = length();
    return total > 0 ? arc_[static_cast<size_t>(i) * resolution_].at / total : 0.0f;
}

Vec3 TweenPath::positionAt(float fraction) const {
    if (arc_.size() < 2) return points_[0];
    return walkTo(std::clamp(fraction, 0.0f, 1.0f) * length());
}

void TweenPath::positionsAt(float a, float b, Vec3& atA, Vec3& atB) const {
    if (arc_.size() < 2) { atA = atB = points_[0]; return; }
    const float total = length();
    atA = walkTo(std::clamp(a, 0.0f, 1.0f) * total);
    atB = walkTo(std::clamp(b, 0.0f, 1.0f) * total);
}

Vec3 TweenPath::walkTo(float s) const {
    // The last sample interval [j, j + 1] starting at or before s (so zero-length intervals are
    // stepped over), searched from the previous answer: a tween moves only a little per frame.
    const size_t lastStart = arc_.size() - 2;
    size_t j = std::min(cursor_, lastStart);
    while (j < lastStart && arc_[j + 1].at <= s) ++j;
    while (j > 0 && arc_[j].at > s) --j;
    cursor_ = j;
    const float a = (s - arc_[j].at) * arc_[j].perLength;
    const float param = (static_cast<float>(j) + a) * perSample_;  // segment index + curve parameter
    // Written so that NaN lands on segment 0: converting it to an index is undefined.
    const float lastSegment = static_cast<float>(cubic_.size() - 1);
    const size_t segment = param > 0 ? static_cast<size_t>(std::min(param, lastSegment)) : 0;
    return segmentPoint(segment, param - static_cast<float>(segment));
}

}  // namespace sf
