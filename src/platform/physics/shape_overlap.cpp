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

// A box square to the world's axes: its centre and half extents, else false.
bool squareBox(const b2PolygonShape& box, const b2Transform& xf, b2Vec2& centre, b2Vec2& half) {
    if (xf.q.s != 0 || xf.q.c != 1 || box.m_normals[1].x != 1 || box.m_normals[1].y != 0) return false;
    // Unrotated: the body's cosine is 1 and the corners lie straight off the centroid.
    centre = xf.p + box.m_centroid;
    half = box.m_vertices[2] - box.m_centroid;
    return true;
}

Verdict boxes(const b2PolygonShape& a, const b2Transform& xfA, const b2PolygonShape& b,
              const b2Transform& xfB) {
    b2Vec2 ca, ha, cb, hb;
    if (!squareBox(a, xfA, ca, ha) || !squareBox(b, xfB, cb, hb)) return Verdict::Unsure;
    // Gaps along each axis: apart if either is open, overlapping if both are well closed.
    float gx = std::fabs(cb.x - ca.x) - (ha.x + hb.x), gy = std::fabs(cb.y - ca.y) - (ha.y + hb.y);
    float band = 1e-4f * (1 + ha.x + ha.y + hb.x + hb.y + std::max(magnitude(ca), magnitude(cb)));
    if (gx > band || gy > band) return Verdict::Apart;
    if (gx < -band && gy < -band) return Verdict::Overlap;
    return Verdict::Unsure;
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
    return boxes(static_cast<const b2PolygonShape&>(a), xfA, static_cast<const b2PolygonShape&>(b), xfB);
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
