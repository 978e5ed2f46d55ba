#pragma once
// Paces the window loop to a frame rate: sleeps until each frame is due. Frames are due on a
// fixed schedule, so a sleep that wakes a little late delays one frame without adding up; no
// spinning the last moment, which would cost the main thread more than its whole frame. Where
// presenting already waits for the display's refresh the frames are never early and it costs
// nothing; where it does not (no vsync, a virtual display) it keeps the game from running as fast
// as it can.
#include <chrono>

namespace sf {

class FrameLimiter {
public:
    explicit FrameLimiter(double fps);  // fps <= 0: no pacing
    // Call once per frame, after presenting: returns when the next frame is due.
    void wait();

private:
    using Clock = std::chrono::steady_clock;
    Clock::duration period_{};
    Clock::time_point due_{};
};

}  // namespace sf
