/*
 * Turns SDL controller events into a small state per open pad, then answers queries by merging the
 * pads into one reading. A pad enters the list when its added event opens it and leaves when its
 * removed event closes it. Axis and button events in between look the pad up by instance id and
 * overwrite its state, so an event for an unlisted pad changes nothing. Queries read the stored
 * state afresh and hold no history, so callers detect presses themselves.
 */
#include "platform/input/gamepads.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace sf {

Gamepads::~Gamepads() {
    // After SDL_Quit the controllers are already gone; closing them again would touch freed memory.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    for (Pad& p : pads_) SDL_GameControllerClose(p.controller);
}

Gamepads::Pad* Gamepads::find(SDL_JoystickID id) {
    // The returned pointer goes into pads_, so it holds only until a pad is added or erased.
    for (Pad& p : pads_)
        if (p.id == id) return &p;
    return nullptr;
}

float Gamepads::deadZone(float raw) {
    float a = std::fabs(raw);
    // Subtracting the zone before scaling avoids a jump at its edge: 0.2 gives 0, 0.6 gives 0.4 /
    // 0.8 = 0.5, and -0.6 gives -0.5.
    if (a < kDeadZone) return 0;
    return std::copysign(std::min(1.0f, (a - kDeadZone) / (1 - kDeadZone)), raw);
}

void Gamepads::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            SDL_GameController* gc = SDL_GameControllerOpen(e.cdevice.which);  // a device index here
            if (!gc) {
                log::error(fmt::format("gamepad {} could not be opened: {}", e.cdevice.which, SDL_GetError()));
                return;
            }
            // Later events name the pad by instance id, not by device index, so that is the key it
            // is stored under.
            SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
            if (find(id)) {
                SDL_GameControllerClose(gc);  // announced twice; keep one reference
                return;
            }
            pads_.push_back({id, gc});
            const char* name = SDL_GameControllerName(gc);
            log::info(fmt::format("gamepad connected: {}", name ? name : "unnamed"));
            return;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            Pad* p = find(e.cdevice.which);  // an instance id here
            if (!p) return;
            SDL_GameControllerClose(p->controller);
            // Erasing the entry also drops its buttons and stick, so a pad unplugged while held
            // does not stay held.
            pads_.erase(pads_.begin() + (p - pads_.data()));
            log::info("gamepad disconnected");
            return;
        }
        case SDL_CONTROLLERAXISMOTION:
            // SDL's axis runs from -32768 to 32767, so the far left would come out just past -1
            // without the clamp.
            if (Pad* p = find(e.caxis.which); p && e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                p->leftX = std::max(-1.0f, e.caxis.value / 32767.0f);
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (Pad* p = find(e.cbutton.which)) {
                bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
                if (e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_LEFT) p->left = down;
                else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT) p->right = down;
                else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_UP) p->up = down;
                else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_DOWN) p->down = down;
                else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) p->south = down;
            }
            return;
        default:
            return;
    }
}

float Gamepads::stickX() const {
    float best = 0;
    for (const Pad& p : pads_) {
        float v = deadZone(p.leftX);
        // The comparison is strict, so on a tie such as 0.5 against -0.5 the earlier pad wins.
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    return best;
}

// A direction counts as held while at least one pad holds it; with no pads it reads false.
bool Gamepads::dpadLeft() const { return std::any_of(pads_.begin(), pads_.end(), [](const Pad& p) { return p.left; }); }
bool Gamepads::dpadRight() const { return std::any_of(pads_.begin(), pads_.end(), [](const Pad& p) { return p.right; }); }
bool Gamepads::dpadUp() const { return std::any_of(pads_.begin(), pads_.end(), [](const Pad& p) { return p.up; }); }
bool Gamepads::dpadDown() const { return std::any_of(pads_.begin(), pads_.end(), [](const Pad& p) { return p.down; }); }
bool Gamepads::south() const { return std::any_of(pads_.begin(), pads_.end(), [](const Pad& p) { return p.south; }); }

}  // namespace sf
