#pragma once
// Routines: C++20 coroutines owned by a component. Starting one runs it at once up to its first
// wait; the scheduler resumes it from the frame loop when its wait is over. Every wait names its
// clock: game seconds (scaled, stalls at time scale 0), real seconds, one frame, end of frame, or
// a predicate. Routines die with their owner (stop, deactivate, destroy), not on disable.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace sf {

struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

enum class WaitKind : uint8_t { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame, Until, While, Routine };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
    std::function<bool()> pred;
    RoutineId other;
};

class Routine {
public:
    struct promise_type {
        WaitRequest wait;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        // Frames are recycled through per-size free lists (routine_frames.cpp): routines start on
        // every hit and every entry, and steady play must not touch the heap.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { reset(); h_ = std::exchange(o.h_, {}); }
        return *this;
    }
    ~Routine() { reset(); }
    Handle release() { return std::exchange(h_, {}); }

private:
    void reset() { if (h_) h_.destroy(); h_ = {}; }
    Handle h_;
};

// The awaitable every wait returns: it records what the routine waits for and suspends.
struct WaitAwaiter {
    WaitRequest req;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(req); }
    void await_resume() const noexcept {}
};

inline WaitAwaiter waitSeconds(double s) { return {{WaitKind::GameSeconds, s, {}, {}}}; }
inline WaitAwaiter waitRealSeconds(double s) { return {{WaitKind::RealSeconds, s, {}, {}}}; }
inline WaitAwaiter waitNextFrame() { return {{WaitKind::NextFrame, 0, {}, {}}}; }
inline WaitAwaiter waitEndOfFrame() { return {{WaitKind::EndOfFrame, 0, {}, {}}}; }
inline WaitAwaiter waitUntil(std::function<bool()> p) { return {{WaitKind::Until, 0, std::move(p), {}}}; }
inline WaitAwaiter waitWhile(std::function<bool()> p) { return {{WaitKind::While, 0, std::move(p), {}}}; }
inline WaitAwaiter waitFor(RoutineId other) { return {{WaitKind::Routine, 0, {}, other}}; }

}  // namespace sf
