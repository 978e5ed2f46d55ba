/*
 * Keeps a record per touch and walks it through its phases. A frame starts with age(), which drops
 * and settles old records; press, move and release then find theirs by source through live() and
 * change it in place. A release in the frame of the press is parked on the record until the next
 * age() shows it.
 */
#include "platform/input/touches.h"

#include <algorithm>

namespace sf {

static bool finished(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

static void place(Touch& t, Vec2 pos) {
    t.position = pos;
    t.positionTopDown = {pos.x, kLogicalScreen.y - pos.y};
}

void TouchSet::age() {
    // Erasing comes first, so an end set since the last call, or in the loop below, stays readable
    // for one frame.
    std::erase_if(recs_, [](const Rec& r) { return finished(r.touch.phase); });
    for (Rec& r : recs_) {
        r.touch.delta = {};
        if (r.endPending) {
            r.touch.phase = r.cancelPending ? TouchPhase::Canceled : TouchPhase::Ended;
            r.endPending = false;
        } else {
            r.touch.phase = TouchPhase::Stationary;
        }
    }
}

TouchSet::Rec* TouchSet::live(TouchSource src) {
    for (Rec& r : recs_)
        if (r.src == src && !finished(r.touch.phase)) return &r;
    return nullptr;
}

const Touch* TouchSet::down(TouchSource src) const {
    for (const Rec& r : recs_)
        if (r.src == src && !finished(r.touch.phase) && !r.endPending) return &r.touch;
    return nullptr;
}

int TouchSet::lowestFreeId() const {
    // find() also sees ended touches, so their ids stay taken until age() drops them.
    for (int id = 0;; ++id)
        if (!find(id)) return id;
}

void TouchSet::press(TouchSource src, Vec2 pos, int id) {
    if (Rec* r = live(src)) {
        // Cleared before move(), which ignores a record whose end is pending.
        r->endPending = false;
        move(src, pos);
        return;
    }
    Rec r;
    r.src = src;
    r.touch.id = id < 0 ? lowestFreeId() : id;
    place(r.touch, pos);
    recs_.push_back(r);
}

void TouchSet::move(TouchSource src, Vec2 pos) {
    Rec* r = live(src);
    if (!r || r->endPending || pos == r->touch.position) return;
    // Adds up over the moves of one frame: x from 10 to 12 to 15 gives 5.
    r->touch.delta += pos - r->touch.position;
    place(r->touch, pos);
    if (r->touch.phase == TouchPhase::Stationary) r->touch.phase = TouchPhase::Moved;
}

void TouchSet::release(TouchSource src, Vec2 pos, bool canceled) {
    Rec* r = live(src);
    if (!r || r->endPending) return;
    // Before the phase changes, since live() does not find a finished touch.
    move(src, pos);
    if (r->touch.phase == TouchPhase::Began) {
        // Keep Began visible for this frame; the end shows next frame.
        r->endPending = true;
        r->cancelPending = canceled;
    } else {
        r->touch.phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    }
}

Touch* TouchSet::find(int id) {
    // A scripted id may be pressed again in the frame its last touch ended; the live one wins.
    Touch* ended = nullptr;
    for (Rec& r : recs_) {
        if (r.touch.id != id) continue;
        if (!finished(r.touch.phase)) return &r.touch;
        ended = &r.touch;
    }
    return ended;
}

const Touch* TouchSet::find(int id) const { return const_cast<TouchSet*>(this)->find(id); }

}  // namespace sf
