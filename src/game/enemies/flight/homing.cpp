#include "game/enemies/flight/homing.h"

#include <algorithm>
#include <cmath>

namespace sf::game {

Vec3 slerpPoint(Vec3 from, Vec3 to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float lenFrom = from.length(), lenTo = to.length();
    // Without a direction on one side there is no arc to follow.
    if (lenFrom < 1e-6f || lenTo < 1e-6f) return lerp(from, to, t);
    const Vec3 a = from / lenFrom, b = to / lenTo;
    const float cosAngle = std::clamp(dot(a, b), -1.0f, 1.0f);
    const float angle = std::acos(cosAngle);
    const float length = lerp(lenFrom, lenTo, t);
    if (angle < 1e-4f) return lerp(a, b, t).normalized() * length;
    Vec3 dir;
    if (kPi - angle < 1e-4f) {
        // Opposite directions: every great circle joins them; turn about z when that can be
        // done, so points of the playfield stay in its plane.
        Vec3 axis{0, 0, 1};
        if (cross(a, axis).length() < 1e-6f) axis = cross(a, Vec3{1, 0, 0}).normalized();
        const Vec3 perp = cross(axis, a);
        dir = a * std::cos(angle * t) + perp * std::sin(angle * t);
    } else {
        const float s = std::sin(angle);
        dir = a * (std::sin((1 - t) * angle) / s) + b * (std::sin(t * angle) / s);
    }
    return dir * length;
}

}  // namespace sf::game
