#pragma once
// An axis-aligned rectangle of floats: position of its top-left (or bottom-left, where the
// owner says so) corner and its size. Used for window-pixel boxes in the draw list, the
// screen's safe area and camera viewports.
#include <algorithm>

#include "engine/core/math.hpp"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr bool operator==(const Rect&) const = default;

    constexpr float left() const { return x; }
    constexpr float top() const { return y; }
    constexpr float right() const { return x + width; }
    constexpr float bottom() const { return y + height; }
    constexpr Vec2 position() const { return {x, y}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// The point at a normalised place inside the rectangle ((0,0) its first corner).
    constexpr Vec2 at(Vec2 normalised) const {
        return {x + width * normalised.x, y + height * normalised.y};
    }
    constexpr bool empty() const { return width <= 0 || height <= 0; }
    /// Whether p lies inside; the far edges are outside.
    constexpr bool contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
    constexpr bool overlaps(const Rect& o) const {
        return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
    }

    static constexpr Rect fromEdges(float left, float top, float right, float bottom) {
        return {left, top, right - left, bottom - top};
    }
};

/// The overlap of two rectangles; empty (zero size) when they do not overlap.
constexpr Rect intersect(const Rect& a, const Rect& b) {
    const float l = std::max(a.left(), b.left());
    const float t = std::max(a.top(), b.top());
    const float r = std::min(a.right(), b.right());
    const float btm = std::min(a.bottom(), b.bottom());
    if (r <= l || btm <= t)
        return {l, t, 0, 0};
    return Rect::fromEdges(l, t, r, btm);
}

} // namespace engine
