#pragma once
// Rectangles and the scale-and-offset maps that carry UI units to screen pixels.
#include "platform/math/math.h"

namespace sf {

// Corner (x, y) and size. In layout and screen space y grows upward and (x, y) is the
// bottom-left; rectangles handed to a UiPainter are y-down with (x, y) the top-left.
struct UiRect {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const UiRect&) const = default;
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + w, y + h}; }
    constexpr Vec2 center() const { return {x + w / 2, y + h / 2}; }
    // Half-open, so two rects that share an edge never both claim a point on it.
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

// p -> offset + scale * p, per axis. UI has scale but no rotation.
struct UiMap {
    Vec2 offset{0, 0};
    Vec2 scale{1, 1};
    constexpr Vec2 apply(Vec2 p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
    constexpr UiRect apply(const UiRect& r) const {
        Vec2 a = apply(r.min());
        return {a.x, a.y, r.w * scale.x, r.h * scale.y};
    }
};

// A y-up screen rect as the painter wants it: y down from the top of the logical screen.
constexpr UiRect topDown(const UiRect& r, float screenHeight) { return {r.x, screenHeight - r.y - r.h, r.w, r.h}; }

constexpr Color mulColor(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace sf
