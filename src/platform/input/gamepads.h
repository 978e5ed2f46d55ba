#pragma once
// Game controllers, opened as they are plugged in and closed as they go. Needs the app to have
// initialised SDL's game-controller subsystem; without it no controller events arrive.
#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>

#include <vector>

namespace sf {

class Gamepads {
public:
    static constexpr float kDeadZone = 0.2f;

    Gamepads() = default;
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    void handle(const SDL_Event& e);  // controller events; others are ignored
    int count() const { return int(pads_.size()); }
    // The left stick's x of the pad pushed furthest, after the dead zone, in [-1, 1].
    float stickX() const;
    bool dpadLeft() const;
    bool dpadRight() const;
    bool dpadUp() const;
    bool dpadDown() const;
    bool south() const;  // the bottom face button ("A")

    // Below the dead zone a stick reads 0; above it the rest of the travel is spread over 0..1.
    static float deadZone(float raw);

private:
    struct Pad {
        SDL_JoystickID id;
        SDL_GameController* controller;
        float leftX = 0;
        bool left = false, right = false, up = false, down = false, south = false;
    };
    Pad* find(SDL_JoystickID id);
    std::vector<Pad> pads_;
};

}  // namespace sf
