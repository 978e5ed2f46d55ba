#include "platform/physics/shape_overlap.h"

#include <box2d/b2_collision.h>

#include <algorithm>
#include <cmath>

namespace sf {

namespace {

enum class Verdict { Apart, Overlap, Unsure };

// Distance d against reach r, given as squares. The band around r is far wider than the
// rounding of either computation, so only near-tangent pairs are left to the exact test.
Verdict compare(float d2, float r, float scale) {
    float band = 1e-4f * (1 + r + scale);
    if (d2 > (r + band) * (r + band)) return Verdict::Apart;
    if (r > band && d2 < (r - band) * (r - band)) return Verdict::Overlap;
    return Verdict::Unsure;
}

float magnitude(b2Vec2 p) { return std::max(std::fabs(p.x), std::fabs(p.y)); }

Verdict circles(const b2CircleShape& a, const b2Transform& xfA, const b2CircleShape& b,
                const b2Transform& xfB) {
    b2Vec2 ca = b2Mul(xfA, a.m_p), cb = b2Mul(xfB, b.m_p);
    return compare((cb - ca).LengthSquared(), a.m_radius + b.m_radius,
                   std::max(magnitude(ca), magnitude(cb)));
}

Verdict circleBox(const b2CircleShape& c, const b2Transform& xfC, const b2PolygonShape& box,
                  const b2Transform& xfBox) {
    b2Vec2 world = b2Mul(xfC, c.m_p);
    // The circle's centre in the box's own axes: SetAsBox orders its normals -y, +x, +y, -x.
    b2Vec2 p = b2MulT(xfBox, world) - box.m_centroid;
    b2Vec2 ax = box.m_normals[1], ay = box.m_normals[2];
    float hx = b2Dot(box.m_vertices[1] - box.m_centroid, ax);
    float hy = b2Dot(box.m_vertices[2] - box.m_centroid, ay);
    float dx = std::max(std::fabs(b2Dot(p, ax)) - hx, 0.0f);
    float dy = std::max(std::fabs(b2Dot(p, ay)) - hy, 0.0f);
    return compare(dx * dx + dy * dy, c.m_radius, magnitude(world) + hx + hy);
}

Verdict quick(const b2Shape& a, const b2Transform& xfA, const b2Shape& b,
              const b2Transform& xfB) {
    bool circleA = a.GetType() == b2Shape::e_circle, circleB = b.GetType() == b2Shape::e_circle;
    if (circleA && circleB)
        return circles(static_cast<const b2CircleShape&>(a), xfA,
                       static_cast<const b2CircleShape&>(b), xfB);
    if (circleA)
        return circleBox(static_cast<const b2CircleShape&>(a), xfA,
                         static_cast<const b2PolygonShape&>(b), xfB);
    if (circleB)
        return circleBox(static_cast<const b2CircleShape&>(b), xfB,
                         static_cast<const b2PolygonShape&>(a), xfA);
    return Verdict::Unsure;
}

}  // namespace

bool shapesOverlap(const b2Shape& a, const b2Transform& xfA, const b2Shape& b,
                   const b2Transform& xfB) {
    switch (quick(a, xfA, b, xfB)) {
    case Verdict::Apart: return false;
    case Verdict::Overlap: return true;
    case Verdict::Unsure: break;
    }
    return b2TestOverlap(&a, 0, &b, 0, xfA, xfB);
}

}  // namespace sf
