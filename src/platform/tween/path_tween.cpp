// Path tweens as they play: the position along the path, the waypoint calls and the look-ahead
// orientation.
#include <algorithm>
#include <cmath>

#include "platform/tween/detail/records.h"

namespace sf {
namespace {

Axis unlocked(Axis locked) { return static_cast<Axis>(~static_cast<uint8_t>(locked) & static_cast<uint8_t>(Axis::All)); }

}  // namespace

bool Tweens::Impl::applyPath(uint32_t i, float u, bool events) {
    TweenRecord& r = rec(i);
    const uint32_t gen = r.gen;
    TweenPathData& d = data(r.data);
    const bool back = backward(r);
    const float f = ease(r.ease, back ? 1 - u : u);  // share of the path's length
    const int last = d.path.waypointCount() - 1;
    const Vec3 shift = r.loopType == LoopType::Incremental
                           ? (d.path.waypoint(last) - d.path.waypoint(0)) * static_cast<float>(r.pass)
                           : Vec3{};
    const Axis axes = unlocked(d.lockPosition);

    if (events && d.onWaypoint) {
        // Every waypoint passed since the last update is called in order, even when one frame
        // skips several; the target stands on each during its call. (A pass ends on fraction 1,
        // or 0 going back, exactly, so its last waypoint is always reached.)
        const float reached = std::clamp(f, 0.0f, 1.0f);
        for (;;) {
            const int w = r.nextWaypoint;
            if (back ? w < 0 : w > last) break;
            const float at = d.path.waypointFraction(w);
            if (back ? at < reached : at > reached) break;
            r.nextWaypoint += back ? -1 : 1;
            writePosition(r, Space::World, axes, d.path.waypoint(w) + shift);
            d.onWaypoint(w);
            if (!live(i, gen)) return false;
        }
    }

    // In 2D the look-ahead turns only about z, so a z lock leaves it nothing to do.
    if (!d.lookAt || (d.mode != PathMode::Full3D && has(d.lockRotation, Axis::Z))) {
        writePosition(r, Space::World, axes, d.path.positionAt(f) + shift);
        return true;
    }
    // The heading is the chord over the look-ahead window, ahead of the target the way it
    // travels; near an end of the path the window stops at the end.
    const float ahead = d.lookAhead, here = std::clamp(f, 0.0f, 1.0f);
    const float lo = std::clamp(back ? here - ahead : here, 0.0f, 1.0f - ahead);
    Vec3 start, end, p;
    d.path.positionsAt(lo, lo + ahead, start, end);
    if (lo == here) p = start;
    else if (lo + ahead == here) p = end;
    else p = d.path.positionAt(here);
    writePosition(r, Space::World, axes, p + shift);
    orient(r, d, back ? start - end : end - start);
    return true;
}

void Tweens::Impl::orient(TweenRecord& r, TweenPathData& d, Vec3 dir) {
    if (d.mode != PathMode::Full3D) {
        const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
        if (len == 0) return;
        // The turn about z taking the unit in-plane axis a onto the direction b (length len):
        // (a x b, len + a.b), normalised; no trigonometry needed.
        const Vec2 a = d.planeAxis;
        const float c = a.x * dir.x + a.y * dir.y, s = a.x * dir.y - a.y * dir.x, w = len + c;
        Quat turn{0, 0, 1, 0};  // half a turn when b is opposite to a
        if (w > len * 1e-6f) {
            const float n = 1 / std::sqrt(s * s + w * w);
            turn = {0, 0, s * n, w * n};
        }
        const Quat current = binding.rotation(r.target, Space::World);
        if (current.x != 0 || current.y != 0) {  // keep its angles about x and y
            Vec3 e = current.toEuler();
            e.z = 2 * std::atan2(turn.z, turn.w) * kRad2Deg;
            turn = Quat::euler(e);
        }
        binding.setRotation(r.target, Space::World, turn);
        return;
    }
    if (dir.length() < 1e-7f) return;
    Quat q = Quat::lookRotation(dir, d.up) * Quat::lookRotation(d.forward, d.up).inverse();
    if (d.lockRotation != Axis::None) {
        Vec3 e = q.toEuler(), keep = binding.rotation(r.target, Space::World).toEuler();
        if (has(d.lockRotation, Axis::X)) e.x = keep.x;
        if (has(d.lockRotation, Axis::Y)) e.y = keep.y;
        if (has(d.lockRotation, Axis::Z)) e.z = keep.z;
        q = Quat::euler(e);
    }
    binding.setRotation(r.target, Space::World, q);
}

}  // namespace sf
