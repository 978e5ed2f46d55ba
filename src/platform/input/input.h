#pragma once
// The input service (world.service<Input>()): touches, the virtual axes "Horizontal" and "Fire1",
// keys by name, gamepads and the mouse.
//
// Frame protocol: the app feeds every SDL event as it polls it; at the start of each frame
// (InputDriver, at the input stage) beginFrame() ages the last frame's phases, then applies the
// fed events, injected events and due scripted events, in that order. Reads between two
// beginFrame() calls are stable.
//
// Touches: the mouse's left button is a touch, and so is each SDL finger. SDL can mirror one as
// the other (SDL_HINT_MOUSE_TOUCH_EVENTS, SDL_HINT_TOUCH_MOUSE_EVENTS); mirrored events are
// dropped, so one press is one touch. Ids are the lowest free number when a touch begins (the
// first press is id 0); scripted and injected touches use the id they name.
//
// Axes: "Horizontal" reads the arrows, A/D and the d-pad (eased, see AxisSmoother) and the left
// stick (as is, after its dead zone), whichever is pushed further. "Fire1" reads the Ctrl keys
// and the pad's A button, eased the same way. axisRaw() skips the easing. An override (scripts,
// autopilot) replaces both readings until cleared.
#include <SDL2/SDL_events.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/axes.h"
#include "platform/input/gamepads.h"
#include "platform/input/input_script.h"
#include "platform/input/keys.h"
#include "platform/input/touches.h"

namespace sf {

class Input {
public:
    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // --- wiring (the app) ------------------------------------------------------------------
    // How event positions reach the logical screen: windowToLogical takes a mouse position (y
    // down) to logical pixels (y down); finger positions are first scaled by windowSize. The
    // default, identity over the logical size, is right when the renderer letterboxes with
    // SDL_RenderSetLogicalSize: SDL then rewrites mouse and finger events into logical
    // coordinates itself. Call again after a resize when a mapping of your own depends on it.
    void setWindowMapping(std::function<Vec2(Vec2)> windowToLogical, Vec2 windowSize);
    void feed(const SDL_Event& e);
    void setScript(InputScript script);
    // clock: seconds the scripted events are timed on; dt: real seconds since the last frame.
    void beginFrame(double clock, double dt);

    // --- touches -----------------------------------------------------------------------------
    int touchCount() const { return int(touches_.size()); }
    const Touch& touch(int i) const { return touches_[size_t(i)]; }  // throws when out of range
    const Touch* findTouch(int id) const { return touches_.find(id); }
    bool isOverUi(int touchId) const;
    void markOverUi(int touchId);  // the UI keeps this touch for as long as it lasts
    // Takes effect at the next beginFrame. Moved and Stationary both move the touch to `pos`.
    void injectTouch(int id, TouchPhase phase, Vec2 pos);

    // --- axes and buttons --------------------------------------------------------------------
    float axis(std::string_view name) const;
    float axisRaw(std::string_view name) const;
    bool button(std::string_view name) const;  // the axis reads non-zero (raw)
    bool buttonDown(std::string_view name) const;
    bool buttonUp(std::string_view name) const;
    // Both take effect at once; the value is clamped to [-1, 1].
    void setAxisOverride(std::string_view name, float value);
    void clearAxisOverride(std::string_view name);

    // --- keys, by name ("space", "left ctrl", "f11") ---------------------------------------
    bool key(std::string_view name) const;
    bool keyDown(std::string_view name) const;
    bool keyUp(std::string_view name) const;
    void injectKey(std::string_view name, bool down);  // takes effect at the next beginFrame

    // This frame brought a key press, a touch or click, or a gamepad button.
    bool anyPressed() const { return anyPressed_; }
    // This frame brought a press of a gamepad's Start button.
    bool gamepadStartDown() const { return startPressed_; }

    Vec2 mousePosition() const { return mouse_; }  // logical pixels, y up
    int gamepadCount() const { return pads_.count(); }
    // This frame's state as devices left it (the recorder reads them).
    const KeySet& keys() const { return keys_; }
    const Gamepads& gamepads() const { return pads_; }

private:
    // Fed and injected events wait here for the next beginFrame.
    struct Pending {
        enum Kind { Sdl, Touch, Key } kind = Sdl;
        SDL_Event sdl{};
        int id = 0;
        TouchPhase phase = TouchPhase::Began;
        Vec2 pos;
        SDL_Keycode key = SDLK_UNKNOWN;
        bool down = false;
    };
    struct AxisState {
        AxisSmoother smooth;
        float raw = 0, value = 0;       // from the devices
        std::optional<float> override;  // wins over both while set
        bool heldBefore = false;        // held at the previous beginFrame
        float readRaw() const { return override ? *override : raw; }
        float read() const { return override ? *override : value; }
    };
    void apply(const SDL_Event& e);
    void applyTouch(int id, TouchPhase phase, std::optional<Vec2> pos);
    void updateAxes(double dt);
    Vec2 fromWindow(Vec2 windowPos) const;
    const AxisState* axisState(std::string_view name) const;
    SDL_Keycode keyCode(std::string_view name) const;
    void warnOnce(std::string_view name, const std::string& msg) const;

    TouchSet touches_;
    KeySet keys_;
    Gamepads pads_;
    std::array<AxisState, kAxisNames.size()> axes_;
    std::vector<Pending> queue_;
    std::optional<InputScript> script_;
    std::function<Vec2(Vec2)> windowToLogical_;
    Vec2 windowSize_ = kLogicalScreen;
    Vec2 mouse_;
    bool anyPressed_ = false, padPressed_ = false, startPressed_ = false;
    mutable std::vector<std::string> warned_;  // unknown names already reported
};

}  // namespace sf
