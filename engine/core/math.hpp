/*
 * Treats vectors and colours as plain values: operators return new objects, and the compound
 * assignments reuse the plain operators, so each formula stands once. The lerp overloads hold t to
 * 0..1 through clamp01, while lerpUnclamped lets it run past both ends.
 */
#pragma once
// Small value types shared by the engine and the game: 2D and 3D vectors and RGBA colours.
// Plain aggregates with the arithmetic a 2D game needs; angles are in degrees.
#include <algorithm>
#include <cmath>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
// For the standard trigonometric functions, which take radians: 180 * kDeg2Rad is kPi, give or
// take rounding.
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    // Compares exactly, without tolerance, so two results that differ only by rounding are
    // unequal.
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    // Spares the square root when lengths are only compared; the limit must then be squared too.
    // (3, 4) gives 25 here and 5 from length().
    constexpr float sqrLength() const { return x * x + y * y; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 can be passed wherever a Vec3 is taken, with z = 0.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrLength() const { return x * x + y * y + z * z; }
};

inline constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}
inline constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}
inline float distance(Vec3 a, Vec3 b) {
    return (a - b).length();
}
// From x = 0 to x = 10, t = 1.5 gives 15, where lerp stops at 10.
inline constexpr Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
inline constexpr float clamp01(float v) {
    // NaN fails both comparisons and is returned as it came.
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline constexpr float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
inline constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return lerpUnclamped(a, b, clamp01(t));
}

/// An RGBA colour with channels in 0..1.
struct Color {
    // Opaque white is the neutral factor of operator*, so multiplying by a default Color changes
    // nothing.
    float r = 1, g = 1, b = 1, a = 1;

    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
};

inline constexpr Color lerp(Color a, Color b, float t) {
    // Clamped once here for all four channels; alpha is blended on its own, without weighting the
    // others.
    t = clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

} // namespace engine
