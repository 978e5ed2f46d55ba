/*
 * Writes a session as text, one JSON object per line. The constructor writes the seed; each later
 * call to frame writes the time step, then the events of that frame stamped with its clock.
 * Touches and keys are taken from the input's own per-frame changes, whereas pad state is compared
 * with the values kept from the call before. It must therefore be called once for every frame,
 * after the input has been updated.
 */
#include "platform/input/input_recorder.h"

#include <SDL2/SDL_keyboard.h>
#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace sf {

namespace {

const char* phaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Ended: return "ended";
        case TouchPhase::Canceled: return "canceled";
        // Null stands for a stationary touch, which brings no event to replay.
        default: return nullptr;
    }
}

}  // namespace

InputRecorder::InputRecorder(const std::filesystem::path& file, uint64_t seed) {
    f_ = std::fopen(file.string().c_str(), "w");
    if (!f_) throw std::runtime_error("cannot write the recording " + file.string());
    fmt::print(f_, "# a recorded session: replay it with --headless --input FILE\n{{\"seed\": {}}}\n", seed);
    std::fflush(f_);
}

InputRecorder::~InputRecorder() {
    if (f_) std::fclose(f_);
}

void InputRecorder::key(double clock, SDL_Keycode k, bool down) {
    // The JSON library quotes the name, since keys such as the quote mark or the backslash need
    // escaping.
    fmt::print(f_, "{{\"t\": {:.17g}, \"key\": {}, \"down\": {}}}\n", clock, nlohmann::json(SDL_GetKeyName(k)).dump(), down);
}

void InputRecorder::frame(double dt, double clock, const Input& in) {
    // Exact decimal forms: the replay must add up the same clock and hit the same positions.
    fmt::print(f_, "{{\"dt\": {:.17g}}}\n", dt);
    for (int i = 0; i < in.touchCount(); ++i) {
        const Touch& t = in.touch(i);
        const char* phase = phaseName(t.phase);
        if (!phase) continue;  // stationary
        fmt::print(f_, "{{\"t\": {:.17g}, \"touch\": {}, \"phase\": \"{}\", \"x\": {:.9g}, \"y\": {:.9g}}}\n", clock, t.id,
                   phase, t.position.x, t.position.y);
    }
    for (SDL_Keycode k : in.keys().pressedKeys()) key(clock, k, true);
    for (SDL_Keycode k : in.keys().releasedKeys()) key(clock, k, false);
    const Gamepads& pads = in.gamepads();
    auto pad = [&](bool now, bool& was, SDL_Keycode k) {
        // Only changes are written: a d-pad held for 100 frames gives one press and one release.
        if (now != was) key(clock, k, now);
        was = now;
    };
    pad(pads.dpadLeft(), padLeft_, SDLK_LEFT);
    pad(pads.dpadRight(), padRight_, SDLK_RIGHT);
    pad(pads.south(), padSouth_, SDLK_LCTRL);
    if (float stick = pads.stickX(); stick != padStick_) {
        padStick_ = stick;
        // Null clears the override on replay, so the recorded keys can drive the axis again; a
        // written 0 would hold it at 0.
        if (stick == 0) fmt::print(f_, "{{\"t\": {:.17g}, \"axis\": \"Horizontal\", \"value\": null}}\n", clock);
        else fmt::print(f_, "{{\"t\": {:.17g}, \"axis\": \"Horizontal\", \"value\": {:.9g}}}\n", clock, stick);
    }
    std::fflush(f_);
}

}  // namespace sf
