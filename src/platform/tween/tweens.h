#pragma once
// The tween driver: timed changes of positions, rotations, scales, widget anchors, counters and
// plain floats, flights along paths, and sequences of all of these.
//
// Timing. A tween waits its delay, then plays `loops` passes of its duration (-1 = forever;
// 0 and 1 both play once). Start values, relative targets and speed-based durations are taken
// when the delay has run out, at the first update that reaches it, so every setting chained onto
// the factory call is seen. A frame longer than what is left of a pass still writes the pass's
// end value, and the rest of the frame carries on into the next pass or the next element of a
// sequence. Tweens made during an update first run at the next one. Tweens that name no ease
// use kDefaultEase (OutQuad).
//
// Targets. Tweens of objects hold a weak handle and die silently (no callbacks) once the binding
// says the object is gone. Each tween writes only its own axes, re-reading the others; tweens are
// updated in the order they were made, so on a shared axis the one made last governs while both
// run.
//
// Starting a tween allocates nothing once the pools have grown to the peak number of live tweens.
// Game thread only; handles must not outlive their driver.
#include <cstdint>
#include <memory>
#include <random>
#include <span>

#include "platform/math/math.h"
#include "platform/tween/binding.h"
#include "platform/tween/callback.h"
#include "platform/tween/ease.h"
#include "platform/tween/path.h"

namespace sf {

enum class LoopType : uint8_t { Restart, Yoyo, Incremental };
// Fast turns each Euler angle the short way (at most 180 degrees); FastBeyond360 turns by the
// full difference of the angles, so 0 -> 720 spins twice.
enum class RotateMode : uint8_t { Fast, FastBeyond360 };
// Orientation of look-ahead path tweens. Full3D aims the `forward` axis along the path, keeping
// `up` up. The two 2D modes behave alike (this game's paths lie in the plane z = 0, seen along
// z): they turn only about z, aiming the in-plane axis among `forward` and `up` (forward if it
// has an x or y part, else up) along the path and leaving the x and y angles as they are.
enum class PathMode : uint8_t { Full3D, TopDown2D, Sidescroller2D };
enum class Axis : uint8_t { None = 0, X = 1, Y = 2, Z = 4, XY = 3, XZ = 5, YZ = 6, All = 7 };
constexpr Axis operator|(Axis a, Axis b) { return static_cast<Axis>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b)); }
constexpr bool has(Axis set, Axis a) { return (static_cast<uint8_t>(set) & static_cast<uint8_t>(a)) != 0; }

struct TweenRecord;

struct TweenId {
    uint32_t slot = 0, gen = 0;  // gen 0 = none
};

class Tweens;

// Handle operations shared by tweens and sequences. A handle to a tween that has ended is inert:
// setters do nothing and queries answer "not active".
template <class Self>
class TweenHandle {
public:
    TweenHandle() = default;
    TweenId id() const { return id_; }
    bool active() const;     // waiting, playing or paused
    bool isPlaying() const;  // active and not paused
    void kill(bool complete = false);  // complete: jump to the end value and run onComplete
    void pause();
    void play();

    Self& setDelay(float seconds);
    Self& setRealTime(bool on = true);  // run on real time, ignoring the game's time scale
    Self& setTimeScale(float scale);
    Self& onComplete(Callback<void()> cb);

protected:
    TweenHandle(Tweens* engine, TweenId id) : engine_(engine), id_(id) {}
    Self& self() { return static_cast<Self&>(*this); }
    TweenRecord* record() const;  // null once the tween has ended
    Tweens* engine_ = nullptr;
    TweenId id_;
    friend class Tweens;
};

// Operations of single tweens (everything but sequences).
template <class Self>
class LeafOps : public TweenHandle<Self> {
public:
    LeafOps() = default;
    Self& setEase(Ease e);
    Self& setLoops(int loops, LoopType type = LoopType::Restart);
    // The factory's duration argument becomes a speed in units (degrees for rotations) per second;
    // the duration is distance / speed, measured when the tween starts. No effect on punches and
    // shakes.
    Self& setSpeedBased(bool on = true);
    Self& setRelative(bool on = true);  // the end value is an offset from the start value
    Self& setSnapping(bool on = true);  // written values are rounded to whole units
    Self& linkTo(TweenTarget owner);    // a value tween dies with `owner` and is found by killTweensOf
    Self& onUpdate(Callback<void()> cb);        // after each update that moved the tween
    Self& onStepComplete(Callback<void()> cb);  // at the end of each pass
    float duration() const;  // of one pass; speed-based tweens know it once started

protected:
    LeafOps(Tweens* engine, TweenId id) : TweenHandle<Self>(engine, id) {}
};

class Tween : public LeafOps<Tween> {
public:
    Tween() = default;

private:
    Tween(Tweens* engine, TweenId id) : LeafOps(engine, id) {}
    friend class Tweens;
};

class PathTween : public LeafOps<PathTween> {
public:
    PathTween() = default;
    // Turn the target to look `lookAhead` (a fraction of the path's length) ahead along the path,
    // the way it travels.
    PathTween& setLookAt(float lookAhead = 0.01f, Vec3 forward = {0, 0, 1}, Vec3 up = {0, 1, 0});
    PathTween& setLockPosition(Axis locked);  // these position axes are left to others
    PathTween& setLockRotation(Axis locked);  // these Euler angles are kept as they are
    // Called with the index of the waypoint just reached (the start point is 0), each index once
    // per pass, in the order of travel; the target stands on that waypoint during the call.
    PathTween& onWaypointChange(Callback<void(int)> cb);
    float pathLength() const;            // once started
    Vec3 positionAt(float fraction) const;  // once started; fraction of the length, no loop shift

private:
    PathTween(Tweens* engine, TweenId id) : LeafOps(engine, id) {}
    friend class Tweens;
};

// Elements run one after another (append) or alongside the last appended one (join); inserted
// elements start at a fixed time from the start of the sequence. The elements run on the
// sequence's clock (their own real-time and pause settings are ignored). A sequence's loops
// restart it: each element replays from the values it took when it first started.
// Elements are added before the first update; a tween that has started or already belongs to a
// sequence is not added.
class Sequence : public TweenHandle<Sequence> {
public:
    Sequence() = default;
    template <class H> Sequence& append(const TweenHandle<H>& h) { return add(h.id(), kAppend, 0); }
    template <class H> Sequence& join(const TweenHandle<H>& h) { return add(h.id(), kJoin, 0); }
    template <class H> Sequence& insert(float atTime, const TweenHandle<H>& h) { return add(h.id(), kInsert, atTime); }
    Sequence& appendInterval(float seconds);
    Sequence& appendCallback(Callback<void()> cb);
    Sequence& insertCallback(float atTime, Callback<void()> cb);
    Sequence& setLoops(int loops);

private:
    Sequence(Tweens* engine, TweenId id) : TweenHandle(engine, id) {}
    enum Placement { kAppend, kJoin, kInsert };
    Sequence& add(TweenId child, Placement placement, float atTime);
    Sequence& addItem(float duration, Callback<void()> cb, Placement placement, float atTime);
    friend class Tweens;
};

class Tweens {
public:
    // `reserve` live tweens are pooled up front; the pools grow past that when needed.
    explicit Tweens(TweenBinding& binding, int reserve = 256);
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // Game-time tweens advance by gameDt, real-time ones by realDt.
    void update(float gameDt, float realDt);

    Tween move(TweenTarget t, Vec3 to, float duration);  // world position
    Tween moveX(TweenTarget t, float to, float duration);
    Tween moveY(TweenTarget t, float to, float duration);
    Tween moveZ(TweenTarget t, float to, float duration);
    Tween moveLocal(TweenTarget t, Vec3 to, float duration);
    Tween rotate(TweenTarget t, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
    Tween rotateLocal(TweenTarget t, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
    Tween scaleTo(TweenTarget t, Vec3 to, float duration);
    // Punches swing from the start value toward start + punch and back, `vibrato` swings per
    // second (at least one), ending where they began; elasticity 0 keeps the swings on the punch's
    // side. Only the axes the punch moves are written. Position punches act on the local position.
    Tween punchPosition(TweenTarget t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
    Tween punchScale(TweenTarget t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
    // Shakes the local x and y through `vibrato` random offsets per second (at least one) and
    // back to the start; randomness is the spread in degrees of each new direction. The offsets
    // are drawn from `rng` here, so a seeded game repeats its shakes.
    Tween shakePosition(TweenTarget t, float duration, float strength, std::mt19937& rng, int vibrato = 10,
                        float randomness = 90, bool snapping = false, bool fadeOut = true);
    Tween anchorPos(TweenTarget t, Vec2 to, float duration);
    Tween anchorPosX(TweenTarget t, float to, float duration);
    Tween anchorPosY(TweenTarget t, float to, float duration);
    // Shows whole numbers from `from` to `to` (no thousands separators), rounding to nearest.
    Tween countText(TweenTarget t, int from, int to, float duration);
    Tween tweenFloat(float* value, float to, float duration);
    Tween tweenFloat(Callback<float()> get, Callback<void(float)> set, float to, float duration);
    // A flight from the target's world position at the start of the tween (waypoint 0) through
    // `points` (waypoints 1..n) at constant speed. `resolution` is the number of arc-length samples
    // per waypoint pair of a Catmull-Rom path, 1 to kMaxPathResolution.
    static constexpr int kMaxPathResolution = 100;
    PathTween path(TweenTarget t, std::span<const Vec3> points, float duration, PathType type = PathType::CatmullRom,
                   PathMode mode = PathMode::Full3D, int resolution = 10);
    Sequence sequence();

    // Returns how many tweens were killed; sequences holding them run on without them.
    int killTweensOf(TweenTarget t, bool complete = false);
    bool isTweening(TweenTarget t) const;  // any active tween of (or linked to) t
    void killAll(bool complete = false);

    int liveCount() const;    // active tweens, sequences and their elements
    int pooledCount() const;  // tween records allocated so far

private:
    struct Impl;
    template <class> friend class TweenHandle;
    template <class> friend class LeafOps;
    friend class PathTween;
    friend class Sequence;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sf
