/*
 * Implements quaternion rotations: building them from an axis, Euler angles or a view direction,
 * applying and combining them, reading angles back and blending two. Angles are degrees outside
 * and radians inside. euler(), toEuler() and eulerZ() share one axis order, so a change to it has
 * to be made in all three.
 */
#include "platform/math/math.h"

namespace sf {

Quat Quat::axisAngle(Vec3 axis, float deg) {
    Vec3 n = axis.normalized();
    // Quaternions hold half the angle: 90 degrees about z gives z = w = 0.7071.
    float h = deg * kDeg2Rad * 0.5f, s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::euler(Vec3 deg) {
    // Z first, then X, then Y: q = qy * qx * qz.
    return axisAngle({0, 1, 0}, deg.y) * axisAngle({1, 0, 0}, deg.x) * axisAngle({0, 0, 1}, deg.z);
}

// The right factor turns first, so the order of the operands matters.
Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Gives the same as q * v * conjugate(q) with two cross products, but only for a unit quaternion.
Vec3 Quat::rotate(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
}

static float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // A tiny negative angle lands just under 360 and is reported as 0; -30 gives 330.
    if (a >= 359.9999f) a = 0;
    return a;
}

Vec3 Quat::toEuler() const {
    // Inverse of euler(): R = Ry * Rx * Rz.
    float sinx = 2.0f * (w * x - y * z);
    // Rounding can push the sine slightly past 1, where asin gives NaN.
    sinx = sinx > 1 ? 1 : (sinx < -1 ? -1 : sinx);
    float ex, ey, ez;
    if (std::fabs(sinx) > 0.9999f) {  // gimbal lock: fold z into y
        ex = std::asin(sinx);
        // Within about 0.8 degrees of straight up or down, both arguments of the usual formula
        // approach zero, so y is read from other matrix terms.
        ey = std::atan2(-2.0f * (x * z - w * y), 1 - 2.0f * (y * y + z * z));
        ez = 0;
    } else {
        ex = std::asin(sinx);
        ey = std::atan2(2.0f * (x * z + w * y), 1 - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (x * y + w * z), 1 - 2.0f * (x * x + z * z));
    }
    return {wrap360(ex * kRad2Deg), wrap360(ey * kRad2Deg), wrap360(ez * kRad2Deg)};
}

// Must agree with the z of toEuler(), without working out x and y.
float Quat::eulerZ() const {
    if (x == 0 && y == 0 && z == 0) return 0;  // unrotated, as most 2D bodies are
    float sinx = 2.0f * (w * x - y * z);
    if (std::fabs(sinx) > 0.9999f) return 0;  // gimbal lock, as toEuler
    return wrap360(std::atan2(2.0f * (x * y + w * z), 1 - 2.0f * (x * x + z * z)) * kRad2Deg);
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.length() < 1e-6f) return {};
    Vec3 r = cross(up, f).normalized();
    if (r.length() < 1e-6f) r = cross(Vec3{1, 0, 0}, f).normalized();
    Vec3 u = cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x, m10 = r.y, m11 = u.y, m12 = f.y, m20 = r.z, m21 = u.z, m22 = f.z;
    // Each branch divides by four times a component that is well away from zero. A half turn about
    // y has trace -1 and m11 = 1, so s is 4 and the result is (0, 1, 0, 0).
    float tr = m00 + m11 + m22;
    Quat q;
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q;
}

Quat slerp(Quat a, Quat b, float t) {
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping one takes the shorter way round.
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    // Near 1 the sine below approaches zero, and rounding above 1 would make acos NaN, so close
    // rotations are blended linearly and rescaled to unit length.
    if (d > 0.9995f) {
        Quat r{lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t), lerp(a.w, b.w, t)};
        float l = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
        return {r.x / l, r.y / l, r.z / l, r.w / l};
    }
    float th = std::acos(d), s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

}  // namespace sf
