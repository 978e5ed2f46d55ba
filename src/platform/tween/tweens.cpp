// The driver loop, the pools, the timing of single tweens, and ending tweens.
#include <algorithm>

#include "platform/tween/detail/records.h"

namespace sf {

using State = TweenRecord::State;

namespace {
// Capacity in points, given to each pooled path before first use.
constexpr size_t kReservedPathPoints = 32;
}  // namespace

Tweens::Impl::Impl(TweenBinding& b, int reserve) : binding(b) {
    while (static_cast<int>(chunks.size() * kChunk) < std::max(reserve, 1)) grow();
    // A quarter of the records get path data up front, and at least one does: reserve 256 makes
    // 64, reserve 3 makes 1. makeData adds more on demand.
    const int paths = std::max(reserve / 4, 1);
    pathData.reserve(paths);
    freeData.reserve(paths);
    for (int i = 0; i < paths; ++i) {
        auto d = std::make_unique<TweenPathData>();
        // The longest flight paths in content have some 25 points with their ends.
        d->points.reserve(kReservedPathPoints);
        // One entry more than the points, because the start position goes in front of them as
        // waypoint 0.
        d->path.reserve(kReservedPathPoints + 1, d->resolution);
        freeData.push_back(static_cast<uint32_t>(pathData.size()));
        pathData.push_back(std::move(d));
    }
}

void Tweens::Impl::grow() {
    const auto base = static_cast<uint32_t>(chunks.size() * kChunk);
    chunks.push_back(std::make_unique<TweenRecord[]>(kChunk));
    const size_t total = chunks.size() * kChunk;
    // Both lists get room for every record, so the push_backs in make and collect do not
    // reallocate. Adding a chunk moves no existing record, so a TweenRecord reference held across
    // a callback stays valid even if that callback makes tweens.
    freeRecords.reserve(total);
    active.reserve(total);
    for (uint32_t i = kChunk; i-- > 0;) freeRecords.push_back(base + i);  // low slots first
}

TweenRecord* Tweens::Impl::find(TweenId id) {
    // Generation 0 marks an empty handle, and the chunk test keeps a foreign slot from indexing
    // past the pool. The generation comparison below then rejects handles to an earlier user of
    // the same slot.
    if (id.gen == 0 || (id.slot >> kChunkBits) >= chunks.size()) return nullptr;
    TweenRecord& r = rec(id.slot);
    return r.gen == id.gen && r.state == State::Live ? &r : nullptr;
}

const TweenRecord* Tweens::Impl::find(TweenId id) const { return const_cast<Impl*>(this)->find(id); }

uint32_t Tweens::Impl::make(TweenKind kind, TweenTarget target, float duration) {
    if (freeRecords.empty()) grow();
    const uint32_t i = freeRecords.back();
    freeRecords.pop_back();
    TweenRecord& r = rec(i);
    r.state = State::Live;
    r.kind = kind;
    r.target = target;
    r.duration = std::max(duration, 0.0f);
    // Appending keeps active in creation order, which is the order update plays tweens in.
    active.push_back(i);
    return i;
}

uint32_t Tweens::Impl::makeData() {
    if (freeData.empty()) {
        freeData.push_back(static_cast<uint32_t>(pathData.size()));
        pathData.push_back(std::make_unique<TweenPathData>());
    }
    const uint32_t i = freeData.back();
    freeData.pop_back();
    return i;
}

// Recycles dead records and compacts active in place, keeping its order. It does nothing while
// busy is raised, because a caller further up may still be walking active or holding a record
// whose callback is running.
void Tweens::Impl::collect() {
    if (busy > 0 || killed == 0) return;
    killed = 0;
    size_t kept = 0;
    for (uint32_t i : active) {
        TweenRecord& r = rec(i);
        // A dead element stays linked into its sequence until the sequence itself goes.
        if (r.state == State::Live || (r.parent != kNoIndex && rec(r.parent).state == State::Live)) {
            active[kept++] = i;
            continue;
        }
        if (r.data != kNoIndex) {
            TweenPathData& d = data(r.data);
            // Only the callback and the look and lock settings are reset; the point and path
            // buffers keep their capacity for the next user.
            d.onWaypoint.reset();
            d.lookAt = false;
            d.lockPosition = d.lockRotation = Axis::None;
            freeData.push_back(r.data);
        }
        // The new generation makes old handles to this slot inert. On wrap-around it skips 0,
        // which means "none": 0xFFFFFFFF is followed by 1.
        const uint32_t gen = r.gen + 1 == 0 ? 1 : r.gen + 1;
        r = TweenRecord{};  // drops the callbacks' captures now, not when the slot is reused
        r.gen = gen;
        freeRecords.push_back(i);
    }
    active.resize(kept);
}

bool Tweens::Impl::gone(const TweenRecord& r) const {
    if (r.link && !binding.alive(r.link)) return true;
    switch (r.kind) {
        case TweenKind::Empty:
        case TweenKind::Sequence: return false;
        case TweenKind::Float: return !r.get || !r.set;  // made without a getter or a setter
        case TweenKind::FloatRef: return r.ref == nullptr;
        default: return !r.target || !binding.alive(r.target);  // a tween made for no object goes too
    }
}

// Marks a record and, through the child list, its elements. Nothing is freed here, so code still
// running on the record can read it until collect. The state test keeps each record from being
// counted twice.
void Tweens::Impl::markKilled(uint32_t i) {
    TweenRecord& r = rec(i);
    if (r.state != State::Live) return;
    r.state = State::Killed;
    ++killed;
    for (uint32_t c = r.firstChild; c != kNoIndex; c = rec(c).next) markKilled(c);
}

// Returns a negative value while the tween still runs or has been ended by a callback, otherwise
// the part of dt it did not use. With dt 0.5, timeScale 2 and 0.6 of the last pass left, 1.0 is
// played, 0.4 remains, and 0.2 is returned in the caller's time.
float Tweens::Impl::advance(uint32_t i, float dt) {
    TweenRecord& r = rec(i);
    const uint32_t gen = r.gen;
    if (gone(r)) {
        markKilled(i);
        return dt;
    }
    float t = std::max(dt, 0.0f) * r.timeScale;
    // Most updates find a tween in the middle of a pass: play it without the loop bookkeeping.
    if (r.passBegun && t < r.duration - r.passTime && r.delayLeft <= 0 && r.kind != TweenKind::Sequence) {
        r.passTime += t;
        if (!apply(i, r.passTime / r.duration, true)) return -1;
        if (r.onUpdate) r.onUpdate();
        return -1;
    }
    if (!r.captured || r.delayLeft > 0) {
        // With 0.3 of delay left, a step of 0.1 leaves 0.2; a following step of 0.25 uses that up
        // and carries 0.05 into the first pass.
        if (t < r.delayLeft) { r.delayLeft -= t; return -1; }
        t -= r.delayLeft;
        r.delayLeft = 0;
        // This must come before any play, since begin fixes the start value and turns a speed into
        // a duration.
        if (!r.captured) { begin(r); r.captured = true; }
    }
    float left = r.kind == TweenKind::Sequence ? playSequence(i, t) : playLeaf(i, t);
    if (left < 0 || !live(i, gen)) return -1;
    return r.timeScale > 0 ? left / r.timeScale : 0.0f;
}

// Plays as many passes as t covers. With duration 1, two loops, passTime 0.75 and t 0.5, the first
// pass ends after 0.25 and the second starts at 0.25. onStepComplete runs per finished pass,
// onUpdate once per call.
float Tweens::Impl::playLeaf(uint32_t i, float t) {
    TweenRecord& r = rec(i);
    const uint32_t gen = r.gen;
    const int passes = std::max(r.loops, 1);
    float left = -1;
    for (;;) {
        if (!r.passBegun) {
            r.passBegun = true;
            // A backward pass meets the waypoints from last to first.
            r.nextWaypoint = backward(r) ? (r.data != kNoIndex ? data(r.data).path.waypointCount() - 1 : 0) : 0;
        }
        const float need = r.duration - r.passTime;
        if (t < need) {
            r.passTime += t;
            if (!apply(i, r.passTime / r.duration, true)) return -1;
            break;
        }
        t -= need;
        r.passTime = r.duration;
        if (!apply(i, 1, true)) return -1;
        if (r.onStepComplete) { r.onStepComplete(); if (!live(i, gen)) return -1; }
        // Endless tweens have negative loops and never leave here, although passes is 1 for them.
        if (r.loops >= 0 && r.pass + 1 >= passes) { left = t; break; }
        ++r.pass;
        r.passTime = 0;
        r.passBegun = false;
        if (r.duration <= 0 && r.loops < 0) break;  // endless and of no length: one pass per update
    }
    if (r.onUpdate) { r.onUpdate(); if (!live(i, gen)) return -1; }
    if (left >= 0) {
        // Set before onComplete, so a kill with completion from inside that callback does not run
        // it again.
        r.finished = true;
        if (r.onComplete) { r.onComplete(); if (!live(i, gen)) return -1; }
    }
    return left;
}

// Jumps to the final value without playing the time between: waypoint events, onStepComplete and
// onUpdate are not run. A sequence completes its live elements in list order before its own
// onComplete.
void Tweens::Impl::complete(uint32_t i) {
    TweenRecord& r = rec(i);
    const uint32_t gen = r.gen;
    if (r.finished) return;
    if (gone(r)) { markKilled(i); return; }
    if (!r.captured) { begin(r); r.captured = true; r.delayLeft = 0; }
    if (r.kind == TweenKind::Sequence) {
        for (uint32_t c = r.firstChild; c != kNoIndex; c = rec(c).next) {
            if (rec(c).state == State::Live) complete(c);
            if (!live(i, gen)) return;
        }
    } else {
        // The end value depends on the pass, so the last one is selected: loops 3 gives pass 2. An
        // endless tween stays in its current pass.
        if (r.loops >= 0) r.pass = std::max(r.loops, 1) - 1;
        r.passTime = r.duration;
        if (!apply(i, 1, false)) return;
    }
    r.finished = true;
    if (r.onComplete) r.onComplete();
}

void Tweens::Impl::kill(uint32_t i, bool completeFirst) {
    TweenRecord& r = rec(i);
    const uint32_t gen = r.gen;
    if (r.state != State::Live) return;
    if (completeFirst) {
        // Raised so that a collect triggered from a callback cannot recycle this record or shrink
        // active under a caller's loop.
        ++busy;
        complete(i);
        --busy;
        if (r.gen != gen) return;
    }
    markKilled(i);
}

Tweens::Tweens(TweenBinding& binding, int reserve) : impl_(std::make_unique<Impl>(binding, reserve)) {}
Tweens::~Tweens() = default;

void Tweens::update(float gameDt, float realDt) {
    Impl& m = *impl_;
    ++m.busy;
    // Tweens made during this pass are appended and wait for the next update.
    const size_t n = m.active.size();
    // Indexing is used because callbacks may append to active and reallocate it.
    for (size_t k = 0; k < n; ++k) {
        const uint32_t i = m.active[k];
        TweenRecord& r = m.rec(i);
        // Elements are skipped here, as their sequence advances them on its own clock.
        if (r.state != State::Live || r.parent != kNoIndex || r.paused) continue;
        const uint32_t gen = r.gen;
        if (m.advance(i, r.realTime ? realDt : gameDt) >= 0 && m.live(i, gen)) m.markKilled(i);
    }
    --m.busy;
    m.collect();
}

int Tweens::killTweensOf(TweenTarget t, bool complete) {
    Impl& m = *impl_;
    int count = 0;
    // Unlinked tweens have a null link, so a null target would match them.
    if (!t) return 0;
    const size_t n = m.active.size();
    for (size_t k = 0; k < n; ++k) {
        const uint32_t i = m.active[k];
        const TweenRecord& r = m.rec(i);
        if (r.state != State::Live || !(r.target == t || r.link == t)) continue;
        m.kill(i, complete);
        ++count;
    }
    return count;
}

// The finished test matters because a tween that has run out is still Live during its onComplete.
bool Tweens::isTweening(TweenTarget t) const {
    if (!t) return false;
    for (uint32_t i : impl_->active) {
        const TweenRecord& r = impl_->rec(i);
        if (r.state == State::Live && !r.finished && (r.target == t || r.link == t)) return true;
    }
    return false;
}

void Tweens::killAll(bool complete) {
    Impl& m = *impl_;
    const size_t n = m.active.size();
    for (size_t k = 0; k < n; ++k) {
        const uint32_t i = m.active[k];
        // Elements are reached through their sequence, which keeps completion in sequence order.
        if (m.rec(i).parent == kNoIndex) m.kill(i, complete);
    }
    m.collect();
}

int Tweens::liveCount() const {
    int n = 0;
    for (uint32_t i : impl_->active) n += impl_->rec(i).state == State::Live;
    return n;
}

int Tweens::pooledCount() const { return static_cast<int>(impl_->chunks.size() * Impl::kChunk); }

}  // namespace sf
