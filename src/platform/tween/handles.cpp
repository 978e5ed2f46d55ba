// The handles' operations: each looks its record up by slot and generation, so a handle to a
// tween that has ended does nothing.
#include <algorithm>
#include <cmath>

#include "platform/tween/detail/records.h"

namespace sf {

// A handle without an engine and a handle whose tween has ended both give null here, so the
// operations below need just one test.
template <class Self>
TweenRecord* TweenHandle<Self>::record() const {
    return engine_ ? engine_->impl_->find(id_) : nullptr;
}

template <class Self>
bool TweenHandle<Self>::active() const { return record() != nullptr; }

// A tween still waiting out its delay counts as playing. For a child of a sequence this reads the
// child's own flag, not the parent's.
template <class Self>
bool TweenHandle<Self>::isPlaying() const {
    const TweenRecord* r = record();
    return r && !r->paused;
}

template <class Self>
void TweenHandle<Self>::kill(bool complete) {
    // The engine's kill takes a bare slot, so the generation must be checked first or a stale
    // handle would end whichever tween now holds the slot.
    if (record()) engine_->impl_->kill(id_.slot, complete);
}

template <class Self>
void TweenHandle<Self>::pause() {
    if (TweenRecord* r = record()) r->paused = true;
}

template <class Self>
void TweenHandle<Self>::play() {
    if (TweenRecord* r = record()) r->paused = false;
}

template <class Self>
Self& TweenHandle<Self>::setDelay(float seconds) {
    // Both fields are set because delayLeft is counted down while delay is kept for rewind() to
    // restore on a sequence's next pass. Once the tween has started, the call is ignored.
    if (TweenRecord* r = record(); r && !r->captured) r->delay = r->delayLeft = std::max(seconds, 0.0f);
    return self();
}

template <class Self>
Self& TweenHandle<Self>::setRealTime(bool on) {
    if (TweenRecord* r = record()) r->realTime = on;
    return self();
}

template <class Self>
Self& TweenHandle<Self>::setTimeScale(float scale) {
    // Negative scales become 0, which timeToEnd() treats as never ending instead of dividing by
    // it. A scale of 2 halves the time needed.
    if (TweenRecord* r = record()) r->timeScale = std::max(scale, 0.0f);
    return self();
}

template <class Self>
Self& TweenHandle<Self>::onComplete(Callback<void()> cb) {
    if (TweenRecord* r = record()) r->onComplete = std::move(cb);
    return self();
}

template <class Self>
Self& LeafOps<Self>::setEase(Ease e) {
    if (TweenRecord* r = this->record()) r->ease = e;
    return this->self();
}

template <class Self>
Self& LeafOps<Self>::setLoops(int loops, LoopType type) {
    if (TweenRecord* r = this->record()) {
        // Any negative count means endless and is stored as -1. In a sequence, 0 plays once, just
        // like 1.
        r->loops = loops < 0 ? -1 : loops;
        r->loopType = type;
    }
    return this->self();
}

template <class Self>
Self& LeafOps<Self>::setSpeedBased(bool on) {
    // Ignored after the start, when the distance has already been measured; setRelative() below
    // follows the same rule for the goal.
    if (TweenRecord* r = this->record(); r && !r->captured) r->speedBased = on;
    return this->self();
}

template <class Self>
Self& LeafOps<Self>::setRelative(bool on) {
    if (TweenRecord* r = this->record(); r && !r->captured) r->relative = on;
    return this->self();
}

template <class Self>
Self& LeafOps<Self>::setSnapping(bool on) {
    if (TweenRecord* r = this->record()) r->snapping = on;
    return this->self();
}

template <class Self>
Self& LeafOps<Self>::linkTo(TweenTarget owner) {
    if (TweenRecord* r = this->record()) r->link = owner;
    return this->self();
}

template <class Self>
Self& LeafOps<Self>::onUpdate(Callback<void()> cb) {
    if (TweenRecord* r = this->record()) r->onUpdate = std::move(cb);
    return this->self();
}

template <class Self>
Self& LeafOps<Self>::onStepComplete(Callback<void()> cb) {
    if (TweenRecord* r = this->record()) r->onStepComplete = std::move(cb);
    return this->self();
}

// Length of a single pass, without delay or loops. For a speed-based tween it is settled only at
// the start.
template <class Self>
float LeafOps<Self>::duration() const {
    const TweenRecord* r = this->record();
    return r ? r->duration : 0.0f;
}

// The template bodies are in this .cpp, so each handle type must be instantiated here for other
// units to link. Sequence gets no LeafOps and has its own setLoops().
template class TweenHandle<Tween>;
template class TweenHandle<PathTween>;
template class TweenHandle<Sequence>;
template class LeafOps<Tween>;
template class LeafOps<PathTween>;

PathTween& PathTween::setLookAt(float lookAhead, Vec3 forward, Vec3 up) {
    if (TweenRecord* r = record()) {
        TweenPathData& d = engine_->impl_->data(r->data);
        d.lookAt = true;
        // The lower limit keeps the look-ahead window from shrinking to nothing, which would leave
        // no heading; the upper one keeps 1 - lookAhead, a clamp bound in applyPath(), from going
        // negative.
        d.lookAhead = std::clamp(lookAhead, 1e-4f, 1.0f);
        d.forward = forward;
        d.up = up;
        // The axis that 2D look-ahead aims along the path: forward if it lies in the plane.
        const Vec3 axis = (forward.x != 0 || forward.y != 0) ? forward : up;
        // With forward {0, 0, 1} and up {0, 1, 0} the axis is up, giving {0, 1}. If neither vector
        // has an x or y part, the x axis is used.
        const float len = std::sqrt(axis.x * axis.x + axis.y * axis.y);
        d.planeAxis = len > 0 ? Vec2{axis.x / len, axis.y / len} : Vec2{1, 0};
    }
    return *this;
}

// Replaces the earlier mask instead of adding to it.
PathTween& PathTween::setLockPosition(Axis locked) {
    if (TweenRecord* r = record()) engine_->impl_->data(r->data).lockPosition = locked;
    return *this;
}

PathTween& PathTween::setLockRotation(Axis locked) {
    if (TweenRecord* r = record()) engine_->impl_->data(r->data).lockRotation = locked;
    return *this;
}

// The index counts the start as waypoint 0, so the first point given to path() is reported as 1.
// The callback may kill the tween: applyPath() checks for that after each call.
PathTween& PathTween::onWaypointChange(Callback<void(int)> cb) {
    if (TweenRecord* r = record()) engine_->impl_->data(r->data).onWaypoint = std::move(cb);
    return *this;
}

// The path is built from the target's position at the start, so until then the length is 0.
float PathTween::pathLength() const {
    const TweenRecord* r = record();
    return r && r->captured ? engine_->impl_->data(r->data).path.length() : 0.0f;
}

// Excludes the shift that incremental loops add on later passes.
Vec3 PathTween::positionAt(float fraction) const {
    const TweenRecord* r = record();
    return r && r->captured ? engine_->impl_->data(r->data).path.positionAt(fraction) : Vec3{};
}

// A refused child is left as it was, without any sign to the caller. That happens if either has
// started, or if the child already has a parent, is this sequence or contains it.
Sequence& Sequence::add(TweenId child, Placement placement, float atTime) {
    if (record()) engine_->impl_->adopt(id_.slot, child, placement, atTime);
    return *this;
}

// Intervals and callbacks are ordinary children of kind Empty: the duration is the wait, and
// onComplete carries the callback.
Sequence& Sequence::addItem(float duration, Callback<void()> cb, Placement placement, float atTime) {
    if (!record()) return *this;
    Tweens::Impl& m = *engine_->impl_;
    const uint32_t i = m.make(TweenKind::Empty, {}, duration);
    m.rec(i).onComplete = std::move(cb);
    // Without this, a refused item would stay on as a tween of its own and still run its callback.
    if (!m.adopt(id_.slot, TweenId{i, m.rec(i).gen}, placement, atTime)) m.markKilled(i);
    return *this;
}

Sequence& Sequence::appendInterval(float seconds) { return addItem(seconds, nullptr, kAppend, 0); }

Sequence& Sequence::appendCallback(Callback<void()> cb) { return addItem(0, std::move(cb), kAppend, 0); }

// Negative times are raised to 0 by adopt().
Sequence& Sequence::insertCallback(float atTime, Callback<void()> cb) {
    return addItem(0, std::move(cb), kInsert, atTime);
}

Sequence& Sequence::setLoops(int loops) {
    if (TweenRecord* r = record()) r->loops = loops < 0 ? -1 : loops;
    return *this;
}

}  // namespace sf
