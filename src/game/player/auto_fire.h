#pragma once
// A HUD button that switches the ship's automatic fire, or (the same component on another
// button) the game's sound. The button shows `pressed` while its switch is on, `current` while
// it is off.
#include "platform/core/component.h"

namespace sf::game {

class autoFire : public Component {
    SF_COMPONENT(autoFire)
public:
    SpriteRef pressed;
    SpriteRef current;
    bool mute = false;
    static void describe(ClassBuilder<autoFire>& c);

    void autof();     // bound to the auto-fire button
    void _setMute();  // bound to a sound on/off button

private:
    void show(const SpriteRef& look);
};

}  // namespace sf::game
