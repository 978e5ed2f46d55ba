#include "app/frame_limiter.h"

#include <thread>

namespace sf {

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
    std::this_thread::sleep_until(due_);
    due_ += period_;
}

}  // namespace sf
