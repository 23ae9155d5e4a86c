// Small value types the whole runtime speaks: vectors, quaternions, colours.
// Conventions: left-handed, y up, z forward (a racer's forward axis is +z), angles in degrees
// at the API, radians inside.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegreesToRadians = kPi / 180.0f;
inline constexpr float kRadiansToDegrees = 180.0f / kPi;

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float xValue, float yValue) : x(xValue), y(yValue) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // Exact comparison of each component, with no tolerance for rounding.
    constexpr bool operator==(const Vector2&) const = default;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // Has no check for zero, which would give infinities or NaN, so normalized and moveTowards
    // test the length first.
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const Vector3&) const = default;

    float length() const { return std::sqrt(x * x + y * y + z * z); }
    // Needs no square root, so it can be constexpr and suits comparisons against a squared limit.
    constexpr float lengthSquared() const { return x * x + y * y + z * z; }
    // A vector too short to have a usable direction gives the zero vector, so callers such as
    // lookRotation must handle a zero result.
    Vector3 normalized() const {
        float l = length();
        return l > 1e-12f ? *this / l : Vector3{};
    }
    static constexpr float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the arguments sets the sign: cross(up, forward) is (1, 0, 0), which is right,
    // and swapping them gives -right. lookRotation relies on this to build its axes.
    static constexpr Vector3 cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float distance(Vector3 a, Vector3 b) { return (a - b).length(); }
    // t is not clamped: going from 0 to 10 with t at 1.5 gives 15.
    static constexpr Vector3 lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    // Steps along the straight line without overshooting. From 0 to 10 on one axis with maxDelta
    // 3, repeated calls give 3, 6, 9 and then exactly 10. The tiny-length test also avoids
    // dividing by zero when both points coincide, and a negative maxDelta moves away from the
    // target.
    static Vector3 moveTowards(Vector3 current, Vector3 target, float maxDelta) {
        Vector3 d = target - current;
        float l = d.length();
        return (l <= maxDelta || l < 1e-12f) ? target : current + d / l * maxDelta;
    }
};
inline constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// A rotation, with identity as the default. The vector product, inverse and angle assume unit
// length, and nothing enforces it, so call normalized when rounding may have built up over many
// products.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    // The axis may have any length but must not be zero. The quaternion stores half the angle: 90
    // degrees about y gives about (0, 0.7071, 0, 0.7071).
    static Quaternion angleAxis(float degrees, Vector3 axis) {
        Vector3 n = axis.normalized();
        float half = degrees * kDegreesToRadians * 0.5f;
        float s = std::sin(half);
        return {n.x * s, n.y * s, n.z * s, std::cos(half)};
    }
    // Rotation about z, then x, then y (degrees), the usual order for a y-up scene.
    static Quaternion euler(float xDegrees, float yDegrees, float zDegrees) {
        // The rightmost factor acts first, so changing the order of this product changes the
        // rotation and breaks the match with eulerAngles.
        return angleAxis(yDegrees, Vector3::up()) * angleAxis(xDegrees, Vector3::right()) *
               angleAxis(zDegrees, Vector3::forward());
    }
    static Quaternion euler(Vector3 degrees) { return euler(degrees.x, degrees.y, degrees.z); }
    Vector3 eulerAngles() const;  // degrees, each in [0, 360)

    // A rotation whose forward (+z) points along `forward` and whose up is as close to `up` as possible.
    static Quaternion lookRotation(Vector3 forward, Vector3 up = Vector3::up());

    // a * b applies b first and then a; the product is not commutative.
    constexpr Quaternion operator*(Quaternion q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    constexpr Vector3 operator*(Vector3 v) const {
        // v' = v + 2w(q x v) + 2 q x (q x v)
        Vector3 q{x, y, z};
        // Cheaper than building a matrix or multiplying two quaternions. Turning (0, 0, 1) by 90
        // degrees about y makes t about (1.414, 0, 0); t * w adds (1, 0, 0) and the last cross
        // product adds (0, 0, -1), leaving (1, 0, 0).
        Vector3 t = Vector3::cross(q, v) * 2.0f;
        return v + t * w + Vector3::cross(q, t);
    }
    constexpr Quaternion inverse() const { return {-x, -y, -z, w}; }  // unit quaternions only
    Quaternion normalized() const {
        float l = std::sqrt(x * x + y * y + z * z + w * w);
        // A length near zero holds no rotation, so identity is returned instead of dividing by it.
        return l > 1e-12f ? Quaternion{x / l, y / l, z / l, w / l} : identity();
    }
    static constexpr float dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float angle(Quaternion a, Quaternion b) {
        // The absolute value treats q and -q as the same rotation, and the cap at 1 stops rounding
        // from making acos return NaN. Identity against 90 degrees about y has dot 0.7071, so acos
        // gives 45 degrees and the result is 90.
        float d = std::min(std::fabs(dot(a, b)), 1.0f);
        return 2.0f * std::acos(d) * kRadiansToDegrees;
    }
    static Quaternion slerp(Quaternion a, Quaternion b, float t);
    // Compares components, so q and -q are unequal although they rotate alike.
    constexpr bool operator==(const Quaternion&) const = default;
};

// The default is opaque black. Channels are not clamped, neither on construction nor in lerp, so
// values outside 0 to 1 are kept.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    constexpr bool operator==(const Color&) const = default;
};

inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Unclamped like the vector version; pass t through clamp01 first to stay between a and b.
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float moveTowards(float current, float target, float maxDelta) {
    // Returning target itself makes the value land exactly and not swing around it: from 10
    // towards 0 in steps of 3 it gives 7, 4, 1, 0.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace engine
