#pragma once
// The clocks of one frame. Game time is scaled by timeScale (0 pauses it and the fixed steps);
// real time is not.
namespace sf {

struct Time {
    static constexpr double kFixedStep = 0.02;
    double time = 0;            // game seconds since the world started
    double deltaTime = 0;       // game seconds of this frame (kFixedStep inside fixed updates)
    double fixedTime = 0;       // game time of the last fixed step
    double timeScale = 1;
    double realtime = 0;        // real seconds since start
    double unscaledDeltaTime = 0;
    long long frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace sf
