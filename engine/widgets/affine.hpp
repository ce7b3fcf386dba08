#pragma once
// A 2D affine map (rotation, scale, translation), used to place widgets: each element's local
// space maps to its parent's, and the canvas's to window pixels.
//
//   x' = a x + c y + tx
//   y' = b x + d y + ty
#include <cmath>
#include <optional>

#include "engine/core/math.hpp"

namespace engine {

struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// The map without its translation (directions and sizes).
    constexpr Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    constexpr float determinant() const { return a * d - b * c; }

    /// This map after o: (this * o).apply(p) == apply(o.apply(p)).
    constexpr Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    /// The inverse map; none when the map squashes the plane (a scale of 0).
    std::optional<Affine2> inverse() const {
        const float det = determinant();
        if (!(std::fabs(det) > 1e-12f))
            return std::nullopt;
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return Affine2{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }

    static constexpr Affine2 translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine2 scaling(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    /// Counter-clockwise by degrees (y up).
    static Affine2 rotation(float degrees) {
        if (degrees == 0)
            return {};
        const float r = degrees * kDeg2Rad;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    /// Translate * rotate * scale: scale first, then turn, then move.
    static Affine2 trs(Vec2 t, float degrees, Vec2 s) {
        Affine2 m = rotation(degrees);
        m.a *= s.x;
        m.b *= s.x;
        m.c *= s.y;
        m.d *= s.y;
        m.tx = t.x;
        m.ty = t.y;
        return m;
    }
};

} // namespace engine
