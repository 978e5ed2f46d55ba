// Sequences: the main line of appended steps (each step: one appended element and the ones
// joined to it) and the inserted elements, each started at its own time. Durations of elements
// are known only once they start (speed-based tweens measure their distance then), so the main
// line is walked step by step, each step starting with the time its predecessor left over.
#include <algorithm>
#include <cmath>

#include "platform/tween/detail/records.h"

namespace sf {

using State = TweenRecord::State;

float Tweens::Impl::playSequence(uint32_t i, float t) {
    TweenRecord& q = rec(i);
    const uint32_t gen = q.gen;
    for (;;) {
        const float left = playSequencePass(i, t);
        if (left < 0 || !live(i, gen)) return -1;
        if (q.loops >= 0 && q.pass + 1 >= std::max(q.loops, 1)) {
            q.finished = true;
            if (q.onComplete) { q.onComplete(); if (!live(i, gen)) return -1; }
            return left;
        }
        const bool empty = left >= t;
        ++q.pass;
        rewind(i);
        t = left;
        if (empty && q.loops < 0) return -1;  // endless and of no length: one pass per update
    }
}

float Tweens::Impl::timeToEnd(uint32_t c) {
    TweenRecord& k = rec(c);
    if (gone(k)) return 0;
    if (k.kind == TweenKind::Sequence || k.timeScale <= 0) return INFINITY;  // not foreseen: played in slices
    // Aim a hair past the moment, so that rounding cannot leave a sliver to play.
    auto past = [&](float own) { return own / k.timeScale * (1 + 1e-6f) + 1e-7f; };
    if (!k.captured) {
        if (k.delayLeft > 0) return past(k.delayLeft);
        begin(k);  // it starts now: its duration may depend on where it starts
        k.captured = true;
    }
    if (k.loops < 0) return INFINITY;
    const float passesLeft = static_cast<float>(std::max(k.loops, 1) - 1 - k.pass);
    return past(k.delayLeft + passesLeft * k.duration + (k.duration - k.passTime));
}

float Tweens::Impl::playSequencePass(uint32_t i, float t) {
    TweenRecord& q = rec(i);
    const uint32_t gen = q.gen;
    float left = t;
    for (;;) {
        // Cut the frame at the next moment something starts or ends, so that everything in the
        // sequence happens in timeline order however long the frame is.
        float slice = left;
        bool running = false;
        for (uint32_t c = q.firstChild; c != kNoIndex; c = rec(c).next) {
            const TweenRecord& k = rec(c);
            if (k.state != State::Live || k.finished) continue;
            running = true;
            if (k.step < 0 && k.at > q.passTime) slice = std::min(slice, k.at - q.passTime);
            else if (k.step < 0 || k.step == q.currentStep) slice = std::min(slice, timeToEnd(c));
        }
        if (!running && q.currentStep >= q.stepCount) break;
        const float sliceStart = q.passTime;
        if (!playMainLine(i, sliceStart, slice)) return -1;
        for (uint32_t c = q.firstChild; c != kNoIndex; c = rec(c).next) {
            TweenRecord& k = rec(c);
            if (k.step >= 0 || k.at > sliceStart || k.finished || k.state != State::Live) continue;
            const float over = advance(c, slice);
            if (!live(i, gen)) return -1;
            if (over >= 0) {
                k.finished = true;
                q.passEnd = std::max(q.passEnd, sliceStart + slice - over);
            }
        }
        q.passTime += slice;
        left -= slice;
        if (left <= 0) break;
    }
    if (q.currentStep < q.stepCount) return -1;
    for (uint32_t c = q.firstChild; c != kNoIndex; c = rec(c).next) {
        const TweenRecord& k = rec(c);
        if (k.state == State::Live && !k.finished) return -1;
    }
    return std::max(left, 0.0f) + std::max(q.passTime - q.passEnd, 0.0f);
}

bool Tweens::Impl::playMainLine(uint32_t i, float sliceStart, float slice) {
    TweenRecord& q = rec(i);
    const uint32_t gen = q.gen;
    float rem = slice;
    while (q.currentStep < q.stepCount) {
        bool done = true;
        float least = rem;  // the step ends when its last element does
        bool endedNow = false;
        for (uint32_t c = q.firstChild; c != kNoIndex; c = rec(c).next) {
            TweenRecord& k = rec(c);
            if (k.step != q.currentStep || k.finished || k.state != State::Live) continue;
            const float left = advance(c, rem);
            if (!live(i, gen)) return false;
            if (left < 0) { done = false; continue; }
            k.finished = true;
            least = endedNow ? std::min(least, left) : left;
            endedNow = true;
        }
        if (!done) return true;
        rem = least;
        q.passEnd = std::max(q.passEnd, sliceStart + slice - rem);
        ++q.currentStep;
    }
    return true;
}

void Tweens::Impl::rewind(uint32_t i) {
    TweenRecord& q = rec(i);
    q.passTime = 0;
    q.passEnd = 0;
    q.currentStep = 0;
    for (uint32_t c = q.firstChild; c != kNoIndex; c = rec(c).next) {
        TweenRecord& k = rec(c);
        if (k.state != State::Live) continue;
        k.finished = false;
        k.pass = 0;
        k.passTime = 0;
        k.passBegun = false;
        k.delayLeft = k.delay;
        k.shown = INT_MIN;
        if (k.kind == TweenKind::Sequence) rewind(c);
    }
}

bool Tweens::Impl::adopt(uint32_t seq, TweenId id, int placement, float at) {
    TweenRecord& q = rec(seq);
    TweenRecord* k = find(id);
    if (q.captured || !k || k->captured || k->parent != kNoIndex || id.slot == seq) return false;
    for (uint32_t a = q.parent; a != kNoIndex; a = rec(a).parent)
        if (a == id.slot) return false;  // would hold itself
    switch (placement) {
        case Sequence::kAppend: k->step = q.stepCount++; break;
        case Sequence::kJoin: k->step = std::max(q.stepCount, 1) - 1; q.stepCount = std::max(q.stepCount, 1); break;
        default: k->step = -1; k->at = std::max(at, 0.0f); break;
    }
    k->parent = seq;
    if (q.lastChild == kNoIndex) q.firstChild = id.slot;
    else rec(q.lastChild).next = id.slot;
    q.lastChild = id.slot;
    return true;
}

}  // namespace sf
