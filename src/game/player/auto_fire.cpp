/*
 * Flips a switch on each press and changes the button's sprite to match. For automatic fire the
 * state is the ship's own flag, while for sound it is the mute field here.
 */
#include "game/player/auto_fire.h"

#include "game/audio/sound_manager.h"
#include "game/player/player_controller.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/entity.h"
#include "platform/core/fields.h"
#include "platform/ui/image.h"

namespace sf::game {

void autoFire::describe(ClassBuilder<autoFire>& c) {
    c.field("pressed", &autoFire::pressed).field("current", &autoFire::current).field("mute", &autoFire::mute);
    c.method("autof", &autoFire::autof).method("_setMute", &autoFire::_setMute);
}

void autoFire::show(const SpriteRef& look) {
    if (auto* img = getComponent<Image>()) img->sprite = look;
}

void autoFire::autof() {
    playSound("button_click");
    PlayerController* ship = PlayerController::current.get();
    // Without a ship there is no flag to flip, so the sprite stays too.
    if (!ship) return;
    if (ship->autofire) {
        show(current);
        ship->autofire = false;
    } else {
        show(pressed);
        ship->autofire = true;
    }
}

void autoFire::_setMute() {
    playSound("button_click");
    if (mute) {
        mute = false;
        show(current);
        // Sound returns at full volume, whatever the level was before muting.
        AudioListener::setVolume(world(), 1);
    } else {
        mute = true;
        show(pressed);
        AudioListener::setVolume(world(), 0);
    }
}

}  // namespace sf::game
