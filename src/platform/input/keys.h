#pragma once
// Keyboard keys by SDL keycode, with the presses and releases of the current frame.
#include <SDL2/SDL_keycode.h>

#include <string_view>
#include <vector>

namespace sf {

class KeySet {
public:
    void age();  // start of a frame: forgets the last frame's presses and releases
    void set(SDL_Keycode k, bool down);  // repeats of a held key change nothing
    void releaseAll();                   // focus lost: nothing may stay held
    bool held(SDL_Keycode k) const;
    bool pressed(SDL_Keycode k) const;
    bool released(SDL_Keycode k) const;
    bool anyPressed() const { return !pressed_.empty(); }
    const std::vector<SDL_Keycode>& pressedKeys() const { return pressed_; }   // this frame, in order
    const std::vector<SDL_Keycode>& releasedKeys() const { return released_; }

private:
    std::vector<SDL_Keycode> held_, pressed_, released_;
};

// A key by its name, any case: "space", "left ctrl", "f11", "a". SDLK_UNKNOWN when none.
SDL_Keycode keyFromName(std::string_view name);

}  // namespace sf
