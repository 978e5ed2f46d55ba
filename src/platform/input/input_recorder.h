#pragma once
// Writes what a session received (--record FILE) in the --input format: its seed, every frame's
// real-time step and the input events each frame brought, so that `--headless --input FILE`
// plays the session again frame for frame. Each frame is flushed as it ends, so a run that
// stops on an error or a crash leaves its recording behind.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>

#include "platform/input/input.h"

namespace sf {

class InputRecorder {
public:
    // Throws std::runtime_error when the file cannot be written.
    InputRecorder(const std::filesystem::path& file, uint64_t seed);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // After a frame of `dt` real seconds whose input clock read `clock`.
    void frame(double dt, double clock, const Input& in);

private:
    void key(double clock, SDL_Keycode k, bool down);
    std::FILE* f_ = nullptr;
    // Gamepads are written as the keys and axis they stand in for.
    bool padLeft_ = false, padRight_ = false, padSouth_ = false;
    float padStick_ = 0;
};

}  // namespace sf
