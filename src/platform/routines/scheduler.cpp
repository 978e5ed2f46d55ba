/*
 * Resumes component-owned coroutines and runs delayed method calls from the frame loop. A started
 * routine runs to its first wait; later passes pick the records whose wait is over, and step
 * resumes each one and has settle store the next wait or end it. Ended records are only marked
 * dead and are dropped after a pass, so indexes held by running steps stay right. Delayed calls
 * live in a list of their own, handled the same way.
 */
#include "platform/routines/scheduler.h"

#include <fmt/format.h>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

namespace sf {

// Deadlines are sums of frame steps; a microsecond of slack keeps 6 × 1/60 s at 0.1 s.
constexpr double kClockSlack = 1e-6;

// start released the handles from their Routine objects, so unfinished frames must be destroyed
// here.
Scheduler::~Scheduler() {
    for (auto& r : recs_)
        if (r.h) r.h.destroy();
}

RoutineId Scheduler::start(Component& owner, Routine routine, std::string_view name) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    Rec r;
    r.id = nextId_++;
    r.owner = &owner;
    r.ownerRef = &owner;
    r.h = h;
    r.name = std::string(name);
    recs_.push_back(std::move(r));
    ++owner.routines_;
    // Taken before the step, which may start more routines and so change what back() returns.
    RoutineId id{recs_.back().id};
    step(recs_.size() - 1);  // the first step runs at once
    return id;
}

bool Scheduler::ready(const Rec& r) const {
    if (r.dead) return false;
    switch (r.wait.kind) {
        case WaitKind::GameSeconds: return r.frame < time_.frameCount && time_.time >= r.due - kClockSlack;
        case WaitKind::RealSeconds: return r.frame < time_.frameCount && time_.realtime >= r.due - kClockSlack;
        case WaitKind::NextFrame: return r.frame < time_.frameCount;
        case WaitKind::Until: return r.frame < time_.frameCount && r.wait.pred && r.wait.pred();
        // A missing predicate counts as false: While then ends on the next frame, Until doesn't
        // end by itself.
        case WaitKind::While: return r.frame < time_.frameCount && !(r.wait.pred && r.wait.pred());
        // No frame check here, so a waiter later in recs_ can resume in the same pass that ended
        // the other routine.
        case WaitKind::Routine: return !running(r.wait.other);
        default: return false;
    }
}

// The handle is copied because recs_ may grow during the resume. index stays right, as compact
// does nothing while stack_ holds an id.
void Scheduler::step(size_t index) {
    Routine::Handle h = recs_[index].h;
    stack_.push_back(recs_[index].id);
    h.promise().wait = {};
    h.resume();
    stack_.pop_back();
    settle(index);
}

void Scheduler::settle(size_t index) {
    Rec& r = recs_[index];  // re-fetched: the resume may have started routines (and grown recs_)
    auto& p = r.h.promise();
    if (p.error) {
        std::exception_ptr err = p.error;
        // err keeps the exception alive, since kill destroys the frame that holds the promise.
        p.error = nullptr;
        kill(r);
        try {
            std::rethrow_exception(err);
        } catch (const ContentError&) {
            throw;  // content errors end the run with their own message
        } catch (const std::exception& e) {
            log::error(fmt::format("routine \"{}\" of {} ended: {}", r.name, r.ownerRef ? r.owner->cls().name : "?", e.what()));
        }
        return;
    }
    if (r.dead) {  // stopped from inside its own step
        if (r.h) { r.h.destroy(); r.h = {}; }
        return;
    }
    if (r.h.done()) {
        kill(r);
        return;
    }
    r.wait = std::move(p.wait);
    // Stamping the frame makes even a wait of 0 seconds last until a later frame.
    r.frame = time_.frameCount;
    r.eofPass = eofPass_;
    if (r.wait.kind == WaitKind::GameSeconds) r.due = time_.time + r.wait.seconds;
    if (r.wait.kind == WaitKind::RealSeconds) r.due = time_.realtime + r.wait.seconds;
    if (r.wait.kind == WaitKind::None) r.wait.kind = WaitKind::NextFrame;  // a bare co_await
}

// The dead flag makes the owner's count drop once, however often a routine is stopped.
void Scheduler::kill(Rec& r) {
    if (r.dead && !r.h) return;
    if (!r.dead) {
        r.dead = true;
        if (r.ownerRef) --r.owner->routines_;
    }
    // A routine cannot destroy its own frame while it runs; settle() does it afterwards.
    if (r.h && !isRunningAnywhere(r.id)) {
        r.h.destroy();
        r.h = {};
    }
}

// Starts nest: if A starts B and B stops A, A is still on the stack and its frame must outlast B's
// step.
bool Scheduler::isRunningAnywhere(uint64_t id) const {
    for (uint64_t s : stack_)
        if (s == id) return true;
    return false;
}

void Scheduler::stop(RoutineId id) {
    for (auto& r : recs_)
        if (r.id == id.value && !r.dead) kill(r);
}

void Scheduler::stopNamed(Component& owner, std::string_view name) {
    for (auto& r : recs_)
        if (r.owner == &owner && !r.dead && r.name == name) kill(r);
}

void Scheduler::stopAll(Component& owner) {
    if (!owner.routines_) return;
    for (auto& r : recs_)
        if (r.owner == &owner && !r.dead) kill(r);
}

// Ids count upwards, so one whose record is gone simply reads as not running.
bool Scheduler::running(RoutineId id) const {
    for (auto& r : recs_)
        if (r.id == id.value) return !r.dead;
    return false;
}

size_t Scheduler::routineCount() const {
    size_t n = 0;
    for (auto& r : recs_) n += !r.dead;
    return n;
}

void Scheduler::resumeFrameWaits() {
    size_t n = recs_.size();  // routines started during this pass wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        Rec& r = recs_[i];
        if (r.dead || r.wait.kind == WaitKind::EndOfFrame) continue;
        if (!r.ownerRef || r.owner->destroying_) continue;
        if (ready(r)) step(i);
    }
    compact();
}

void Scheduler::resumeEndOfFrame() {
    ++eofPass_;
    size_t n = recs_.size();
    for (size_t i = 0; i < n; ++i) {
        Rec& r = recs_[i];
        // A wait recorded in pass 5 resumes in pass 6 at the earliest.
        if (r.dead || r.wait.kind != WaitKind::EndOfFrame || r.eofPass >= eofPass_) continue;
        if (!r.ownerRef || r.owner->destroying_) continue;
        step(i);
    }
    compact();
}

// Keeps the order of the live records, so routines go on resuming in the order they were started.
void Scheduler::compact() {
    if (!stack_.empty()) return;
    size_t w = 0;
    for (size_t i = 0; i < recs_.size(); ++i) {
        if (recs_[i].dead) {
            if (recs_[i].h) recs_[i].h.destroy();
            continue;
        }
        if (w != i) recs_[w] = std::move(recs_[i]);
        ++w;
    }
    recs_.resize(w);
}

// A negative period means one call, zero a call about every frame, and a positive one repeats at
// that interval in game time.
void Scheduler::invoke(Component& owner, std::string_view method, double delay, double period) {
    calls_.push_back({&owner, std::string(method), time_.time + delay, period, false});
    ++owner.invokes_;
}

void Scheduler::cancelInvokes(Component& owner, std::string_view method) {
    if (!owner.invokes_) return;
    for (auto& c : calls_)
        if (!c.dead && c.owner.get() == &owner && (method.empty() || c.method == method)) {
            // Only marked, because runDelayedCalls may be looping over the list; it removes dead
            // entries at its end.
            c.dead = true;
            --owner.invokes_;
        }
}

bool Scheduler::invoking(const Component& owner, std::string_view method) const {
    if (!owner.invokes_) return false;
    for (auto& c : calls_)
        if (!c.dead && c.owner.get() == &owner && (method.empty() || c.method == method)) return true;
    return false;
}

void Scheduler::runDelayedCalls() {
    size_t n = calls_.size();
    for (size_t i = 0; i < n; ++i) {
        if (calls_[i].dead || time_.time < calls_[i].due - kClockSlack) continue;
        Component* owner = calls_[i].owner.get();
        if (!owner || owner->destroying_) {
            calls_[i].dead = true;
            if (owner) --owner->invokes_;
            continue;
        }
        // The name is copied and the entry updated before the call, as the method may add calls
        // and move the list, or cancel itself.
        calling_.assign(calls_[i].method);
        if (calls_[i].period < 0) {
            calls_[i].dead = true;
            --owner->invokes_;
        } else {
            // Counting from the old due time avoids drift: due 2.0 with period 0.5, run at 2.03,
            // is next due at 2.5.
            calls_[i].due += calls_[i].period > 0 ? calls_[i].period : time_.deltaTime;
        }
        owner->call(calling_);
    }
    size_t w = 0;
    for (size_t i = 0; i < calls_.size(); ++i) {
        if (calls_[i].dead) continue;
        if (w != i) calls_[w] = std::move(calls_[i]);
        ++w;
    }
    calls_.resize(w);
}

}  // namespace sf
