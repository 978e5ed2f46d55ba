/*
 * Small float value types passed by value, with componentwise operators that are constexpr apart
 * from the compound assignments. A Vec2 converts implicitly to a Vec3 with z = 0 and xy() drops z
 * again, so 2D and 3D values mix in one expression. Equality is exact, member by member, with no
 * tolerance: it suits asking whether a stored value changed, not comparing the results of two
 * different calculations.
 */
#pragma once
// Small value types shared by every module: points, vectors, rotations and colours.
#include <cmath>
#include <cstdint>

namespace sf {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 can stand where a Vec3 is expected.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    // Index 0 is x, 1 is y and every other value, negative ones included, is z; there is no range
    // check.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    // A length of 1e-12 or less gives the zero vector instead of a division, so callers must be
    // ready for a result without direction. (3, 4, 0) has length 5 and gives (0.6, 0.8, 0).
    Vec3 normalized() const { float l = length(); return l > 1e-12f ? *this / l : Vec3{}; }
};

constexpr Vec3 mul(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Order matters: x cross y is (0, 0, 1), and swapping the operands flips the sign.
constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
// t is not clamped, so values outside 0..1 extrapolate: lerp(2, 6, 1.5) is 8.
constexpr float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Unit quaternion. Euler angles are in degrees, applied Z, then X, then Y (the usual order for
// a Y-up, left-handed world); in this 2D game almost every rotation is about z alone.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    static Quat euler(Vec3 deg);
    static Quat axisAngle(Vec3 axis, float deg);
    static Quat lookRotation(Vec3 forward, Vec3 up = {0, 1, 0});
    Vec3 toEuler() const;  // each angle in [0, 360)
    float eulerZ() const;  // toEuler().z without the other two
    Quat operator*(const Quat& o) const;
    Vec3 rotate(Vec3 v) const;
    // The conjugate, which is the inverse only while the quaternion has unit length; there is no
    // division by the squared length.
    Quat inverse() const { return {-x, -y, -z, w}; }
    bool operator==(const Quat&) const = default;
};
Quat slerp(Quat a, Quat b, float t);

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    // Maps 0..255 onto 0..1, so 255 gives exactly 1 and 51 gives 0.2.
    static constexpr Color rgba8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }
};
constexpr Color lerp(Color a, Color b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

}  // namespace sf
