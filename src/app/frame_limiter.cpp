#include "app/frame_limiter.h"

#include <thread>

namespace sf {

namespace {
// Long enough to cover a sleep's usual lateness, short enough to cost little CPU.
constexpr auto kSpin = std::chrono::microseconds(150);
}  // namespace

FrameLimiter::FrameLimiter(double fps) {
    if (fps > 0) period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
}

void FrameLimiter::wait() {
    if (period_ == Clock::duration::zero()) return;
    Clock::time_point now = Clock::now();
    if (due_ == Clock::time_point{} || now - due_ > period_) {
        due_ = now + period_;  // first frame, or fell behind (a stall, a slow frame): start afresh
        return;
    }
    if (due_ - now > kSpin) std::this_thread::sleep_until(due_ - kSpin);
    while (Clock::now() < due_) std::this_thread::yield();
    due_ += period_;
}

}  // namespace sf
