// What each kind of tween reads when it starts and writes as it plays.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/tween/detail/records.h"
#include "platform/tween/oscillation.h"

namespace sf {
namespace {

Vec3 replaceAxes(Vec3 current, Vec3 v, Axis axes) {
    if (has(axes, Axis::X)) current.x = v.x;
    if (has(axes, Axis::Y)) current.y = v.y;
    if (has(axes, Axis::Z)) current.z = v.z;
    return current;
}

Vec3 rounded(Vec3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }

// Maps an angle to the equivalent one within 180 degrees of zero: 270 becomes -90.
float wrap180(float deg) { return deg - 360.0f * std::round(deg / 360.0f); }

// Distance over the axes a tween writes, for speed-based durations.
float axesDistance(Vec3 a, Vec3 b, Axis axes) {
    Vec3 d = b - a;
    return replaceAxes(Vec3{}, d, axes).length();
}

}  // namespace

// Axes outside the mask are read again at each write, so other tweens can drive them meanwhile.
// Rounding comes before the merge and therefore leaves those axes untouched.
void Tweens::Impl::writePosition(const TweenRecord& r, Space space, Axis axes, Vec3 v) {
    if (r.snapping) v = rounded(v);
    if (axes == Axis::None) return;
    if (axes != Axis::All) v = replaceAxes(binding.position(r.target, space), v, axes);
    binding.setPosition(r.target, space, v);
}

// Takes the start value and makes the end value absolute. It must run once per tween: a second run
// would add a relative offset again and treat the computed duration as a speed.
void Tweens::Impl::begin(TweenRecord& r) {
    float distance = 0;
    auto relativeTo = [&](Vec3 start) {
        r.from = start;
        if (r.relative) r.to = start + r.to;
        // Moving only x to 9 from (1, 2, 3) gives the end (9, 2, 3), so the other axes have no
        // difference to interpolate or to add per loop.
        r.to = replaceAxes(start, r.to, r.axes);  // axes it does not write stay put
        distance = axesDistance(r.from, r.to, r.axes);
    };
    switch (r.kind) {
        case TweenKind::Position: relativeTo(binding.position(r.target, r.space)); break;
        case TweenKind::Scale: relativeTo(binding.scale(r.target)); break;
        case TweenKind::Anchor: relativeTo(Vec3(binding.anchoredPosition(r.target))); break;
        case TweenKind::Float: relativeTo({r.get(), 0, 0}); break;
        case TweenKind::FloatRef: relativeTo({*r.ref, 0, 0}); break;
        case TweenKind::Count:
            // The start number is already in the record; it is not read back from the displayed
            // text.
            if (r.relative) r.to.x += r.from.x;
            distance = std::fabs(r.to.x - r.from.x);
            break;
        case TweenKind::Rotation: {
            r.from = binding.rotation(r.target, r.space).toEuler();
            Vec3 goal = r.relative ? r.from + r.to : r.to;
            // From 350 to 10 the difference -340 wraps to 20, so the goal becomes 370. Relative
            // turns are wrapped too: +270 turns by -90.
            if (r.rotateMode == RotateMode::Fast)
                goal = r.from + Vec3{wrap180(goal.x - r.from.x), wrap180(goal.y - r.from.y), wrap180(goal.z - r.from.z)};
            r.to = goal;
            Vec3 d = goal - r.from;
            // The largest single-axis turn counts as the distance, so (90, 30, 0) at 45 degrees
            // per second takes 2 seconds.
            distance = std::max({std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)});
            break;
        }
        case TweenKind::PunchPosition:
        // Returning here skips the speed conversion, and for a punch r.to remains an offset from
        // the start.
        case TweenKind::Shake: r.from = binding.position(r.target, Space::Local); return;
        case TweenKind::PunchScale: r.from = binding.scale(r.target); return;
        case TweenKind::Path: {
            TweenPathData& d = data(r.data);
            d.path.build(binding.position(r.target, Space::World), d.points, d.type, d.resolution, r.relative);
            distance = d.path.length();
            break;
        }
        case TweenKind::Empty:
        case TweenKind::Sequence: return;
    }
    // Until now duration held the speed: distance 12 at speed 4 gives 3 seconds. A speed of zero
    // or less gives no length, so the pass ends at once.
    if (r.speedBased) r.duration = r.duration > 0 ? distance / r.duration : 0.0f;
}

// Writes the value at fraction u of the current pass. Only the path branch can return false, which
// tells the caller to stop working on this tween.
bool Tweens::Impl::apply(uint32_t i, float u, bool events) {
    TweenRecord& r = rec(i);
    if (r.kind == TweenKind::Path) return applyPath(i, u, events);
    // The fraction is mirrored before easing, so a backward pass retraces the forward curve: u
    // 0.25 is eased as 0.75.
    const float e = ease(r.ease, backward(r) ? 1 - u : u);
    Vec3 v = lerp(r.from, r.to, e);
    // Each earlier pass adds the full difference: from 0 to 10, halfway through pass 2, gives 5 +
    // 20 = 25.
    if (r.loopType == LoopType::Incremental) v += (r.to - r.from) * static_cast<float>(r.pass);
    switch (r.kind) {
        case TweenKind::Position: writePosition(r, r.space, r.axes, v); break;
        // Interpolating the angles rather than quaternions keeps full spins; 0 to 720 would
        // otherwise have equal ends and not turn.
        case TweenKind::Rotation: binding.setRotation(r.target, r.space, Quat::euler(v)); break;
        case TweenKind::Scale: binding.setScale(r.target, v); break;
        case TweenKind::Anchor: {
            if (r.snapping) v = rounded(v);
            if (r.axes != Axis::All) v = replaceAxes(Vec3(binding.anchoredPosition(r.target)), v, r.axes);
            binding.setAnchoredPosition(r.target, v.xy());
            break;
        }
        case TweenKind::Float: r.set(r.snapping ? std::round(v.x) : v.x); break;
        case TweenKind::FloatRef: *r.ref = r.snapping ? std::round(v.x) : v.x; break;
        case TweenKind::Count: {
            const int n = static_cast<int>(std::lround(v.x));
            // The text is set only when the rounded number changes, not on every update.
            if (n == r.shown) break;
            r.shown = n;
            // A 32-bit int needs at most 11 characters with its sign. to_chars writes no
            // terminator, so the length comes from res.ptr.
            char buf[16];
            auto res = std::to_chars(buf, buf + sizeof buf, n);
            binding.setText(r.target, std::string_view(buf, static_cast<size_t>(res.ptr - buf)));
            break;
        }
        case TweenKind::PunchPosition:
            // The offset is added to the captured start, not to the current position, so swings do
            // not accumulate.
            writePosition(r, Space::Local, r.axes, r.from + r.to * punchCurve(e, r.swings, r.elasticity));
            break;
        case TweenKind::PunchScale:
            binding.setScale(r.target, replaceAxes(binding.scale(r.target),
                                                   r.from + r.to * punchCurve(e, r.swings, r.elasticity), r.axes));
            break;
        case TweenKind::Shake:
            // Shakes keep their random offsets in the points of a path data record.
            writePosition(r, Space::Local, r.axes, r.from + shakeOffsetAt(data(r.data).points, e));
            break;
        case TweenKind::Path:
        case TweenKind::Empty:
        case TweenKind::Sequence: break;
    }
    return true;
}

}  // namespace sf
