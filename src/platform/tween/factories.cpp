// The factory functions: each sets up one pooled record for what it names.
#include <algorithm>
#include <cmath>

#include "platform/tween/detail/records.h"
#include "platform/tween/oscillation.h"

namespace sf {
namespace {

// Only the axes a punch moves along are written, so other tweens keep the rest.
Axis movedAxes(Vec3 v) {
    // A zero punch ends with Axis::None. A punch of {0, 2, 0} gives Axis::Y alone, leaving x and z
    // to other tweens.
    Axis a = Axis::None;
    if (v.x != 0) a = a | Axis::X;
    if (v.y != 0) a = a | Axis::Y;
    if (v.z != 0) a = a | Axis::Z;
    return a;
}

}  // namespace

// The handle pairs the slot with the record's current generation, which is how later calls through
// it notice that the slot has moved on to another tween. The axis mask stays as make() left it;
// the single-axis variants narrow it afterwards.
Tween Tweens::move(TweenTarget t, Vec3 to, float duration) {
    uint32_t i = impl_->make(TweenKind::Position, t, duration);
    impl_->rec(i).to = to;
    return Tween(this, TweenId{i, impl_->rec(i).gen});
}

// The zeros for y and z are fillers: the mask set below keeps them from being goals. Indexing by
// slot without a generation check is fine here, as move() has just made the record.
Tween Tweens::moveX(TweenTarget t, float to, float duration) {
    Tween tw = move(t, {to, 0, 0}, duration);
    impl_->rec(tw.id().slot).axes = Axis::X;
    return tw;
}

Tween Tweens::moveY(TweenTarget t, float to, float duration) {
    Tween tw = move(t, {0, to, 0}, duration);
    impl_->rec(tw.id().slot).axes = Axis::Y;
    return tw;
}

Tween Tweens::moveZ(TweenTarget t, float to, float duration) {
    Tween tw = move(t, {0, 0, to}, duration);
    impl_->rec(tw.id().slot).axes = Axis::Z;
    return tw;
}

// Switching the space after move() works because the goal is stored as plain numbers, with no
// conversion at creation.
Tween Tweens::moveLocal(TweenTarget t, Vec3 to, float duration) {
    Tween tw = move(t, to, duration);
    impl_->rec(tw.id().slot).space = Space::Local;
    return tw;
}

// The angles are stored as given next to the mode, not turned into a quaternion here, so the mode
// can still decide how they are read.
Tween Tweens::rotate(TweenTarget t, Vec3 euler, float duration, RotateMode mode) {
    uint32_t i = impl_->make(TweenKind::Rotation, t, duration);
    TweenRecord& r = impl_->rec(i);
    r.to = euler;
    r.rotateMode = mode;
    return Tween(this, TweenId{i, impl_->rec(i).gen});
}

Tween Tweens::rotateLocal(TweenTarget t, Vec3 euler, float duration, RotateMode mode) {
    Tween tw = rotate(t, euler, duration, mode);
    impl_->rec(tw.id().slot).space = Space::Local;
    return tw;
}

Tween Tweens::scaleTo(TweenTarget t, Vec3 to, float duration) {
    uint32_t i = impl_->make(TweenKind::Scale, t, duration);
    impl_->rec(i).to = to;
    return Tween(this, TweenId{i, impl_->rec(i).gen});
}

// The number of swings is fixed here from the duration passed in: 0.5 s at vibrato 10 gives 5.
// Elasticity is stored unclamped, since punchCurve() limits it to [0, 1].
Tween Tweens::punchPosition(TweenTarget t, Vec3 punch, float duration, int vibrato, float elasticity) {
    uint32_t i = impl_->make(TweenKind::PunchPosition, t, duration);
    TweenRecord& r = impl_->rec(i);
    r.to = punch;
    r.axes = movedAxes(punch);
    r.swings = oscillationSwings(duration, vibrato);
    r.elasticity = elasticity;
    return Tween(this, TweenId{i, impl_->rec(i).gen});
}

Tween Tweens::punchScale(TweenTarget t, Vec3 punch, float duration, int vibrato, float elasticity) {
    Tween tw = punchPosition(t, punch, duration, vibrato, elasticity);
    // Punches of position and scale share every parameter, so changing the kind is enough.
    impl_->rec(tw.id().slot).kind = TweenKind::PunchScale;
    return tw;
}

Tween Tweens::shakePosition(TweenTarget t, float duration, float strength, std::mt19937& rng, int vibrato,
                            float randomness, bool snapping, bool fadeOut) {
    uint32_t i = impl_->make(TweenKind::Shake, t, duration);
    TweenRecord& r = impl_->rec(i);
    r.axes = Axis::XY;
    r.snapping = snapping;
    // The offsets live in the side record that paths also use, in its points vector.
    r.data = impl_->makeData();
    // All random numbers are drawn now, one per swing, so 20 swings advance the generator by 20
    // draws. The order in which shakes are created therefore matters for a repeatable run.
    makeShakeOffsets(impl_->data(r.data).points, oscillationSwings(duration, vibrato), strength, randomness, fadeOut,
                     rng);
    return Tween(this, TweenId{i, impl_->rec(i).gen});
}

Tween Tweens::anchorPos(TweenTarget t, Vec2 to, float duration) {
    uint32_t i = impl_->make(TweenKind::Anchor, t, duration);
    TweenRecord& r = impl_->rec(i);
    r.to = Vec3(to);
    r.axes = Axis::XY;
    return Tween(this, TweenId{i, impl_->rec(i).gen});
}

Tween Tweens::anchorPosX(TweenTarget t, float to, float duration) {
    Tween tw = anchorPos(t, {to, 0}, duration);
    impl_->rec(tw.id().slot).axes = Axis::X;
    return tw;
}

Tween Tweens::anchorPosY(TweenTarget t, float to, float duration) {
    Tween tw = anchorPos(t, {0, to}, duration);
    impl_->rec(tw.id().slot).axes = Axis::Y;
    return tw;
}

// Unlike the other factories, this one also stores the start value. Integers beyond 16777216 in
// size may be rounded, as both ends are kept as floats.
Tween Tweens::countText(TweenTarget t, int from, int to, float duration) {
    uint32_t i = impl_->make(TweenKind::Count, t, duration);
    TweenRecord& r = impl_->rec(i);
    r.from = {static_cast<float>(from), 0, 0};
    r.to = {static_cast<float>(to), 0, 0};
    return Tween(this, TweenId{i, impl_->rec(i).gen});
}

// The record keeps the raw pointer and there is no target to tie it to, so the float must outlive
// the tween or the tween must be killed first.
Tween Tweens::tweenFloat(float* value, float to, float duration) {
    uint32_t i = impl_->make(TweenKind::FloatRef, {}, duration);
    TweenRecord& r = impl_->rec(i);
    r.ref = value;
    r.to = {to, 0, 0};
    r.axes = Axis::X;
    return Tween(this, TweenId{i, impl_->rec(i).gen});
}

// The accessors are moved into the record, so whatever they refer to must stay valid while the
// tween runs.
Tween Tweens::tweenFloat(Callback<float()> get, Callback<void(float)> set, float to, float duration) {
    uint32_t i = impl_->make(TweenKind::Float, {}, duration);
    TweenRecord& r = impl_->rec(i);
    r.get = std::move(get);
    r.set = std::move(set);
    r.to = {to, 0, 0};
    r.axes = Axis::X;
    return Tween(this, TweenId{i, impl_->rec(i).gen});
}

PathTween Tweens::path(TweenTarget t, std::span<const Vec3> points, float duration, PathType type, PathMode mode,
                       int resolution) {
    uint32_t i = impl_->make(TweenKind::Path, t, duration);
    TweenRecord& r = impl_->rec(i);
    r.data = impl_->makeData();
    TweenPathData& d = impl_->data(r.data);
    // The points are copied, so the caller's span may go away after this call. The curve itself is
    // not built yet: its first waypoint is where the target stands at the start.
    d.points.assign(points.begin(), points.end());
    d.type = type;
    d.mode = mode;
    // A resolution of 0 or less becomes 1, and the upper limit bounds the size of the arc-length
    // table.
    d.resolution = std::clamp(resolution, 1, kMaxPathResolution);
    return PathTween(this, TweenId{i, r.gen});
}

// The duration is 0 because a sequence's length comes from its children as they play.
Sequence Tweens::sequence() {
    uint32_t i = impl_->make(TweenKind::Sequence, {}, 0);
    return Sequence(this, TweenId{i, impl_->rec(i).gen});
}

}  // namespace sf
