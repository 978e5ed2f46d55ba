/*
 * Handles presses on the menu's buttons and keeps their outcome as flags in the preference store.
 * A flag counts as on when its key is present, so the toggles look for the key, then clear or set
 * it. onStart and joystick share showJoystickSwitch, which keeps one of the two switch entities
 * active at a time.
 */
#include "game/menus/open_url.h"

#include "game/audio/sound_manager.h"
#include "game/flow/pref_keys.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/application.h"
#include "platform/core/fields.h"
#include "platform/core/world.h"
#include "platform/storage/prefs.h"

namespace sf::game {

void openURL::describe(ClassBuilder<openURL>& c) {
    c.field("url", &openURL::url).field("_joystickEnabled", &openURL::_joystickEnabled)
        .field("_joystickDisabled", &openURL::_joystickDisabled).field("leaderBoard", &openURL::leaderBoard)
        .field("_joystick", &openURL::_joystick);
    c.method("OpenURLSite", &openURL::OpenURLSite).method("openLeaderBoard", &openURL::openLeaderBoard)
        .method("joystick", &openURL::joystick).method("_mute", &openURL::_mute);
}

void openURL::onStart() {
    auto* p = world().service<Prefs>();
    showJoystickSwitch(p && p->has(prefkey::joystick));
}

void openURL::showJoystickSwitch(bool on) {
    if (_joystickEnabled) _joystickEnabled->setActive(!on);
    if (_joystickDisabled) _joystickDisabled->setActive(on);
}

void openURL::OpenURLSite() {
    playSound("beginGame");
    if (app::internetReachable()) app::openURL(url);
    if (auto* p = world().service<Prefs>()) p->setFlag(prefkey::rated);
}

void openURL::openLeaderBoard() { app::internetReachable(); }

void openURL::joystick() {
    playSound("beginGame");
    auto* p = world().service<Prefs>();
    // With no store there is no state to flip, so the press only makes its sound.
    if (!p) return;
    const bool wasOn = p->has(prefkey::joystick);
    if (wasOn) p->clearFlag(prefkey::joystick);
    else p->setFlag(prefkey::joystick);
    // wasOn was read before the flag changed, so its opposite is the new state.
    showJoystickSwitch(!wasOn);
}

void openURL::_mute() {
    playSound("beginGame");
    auto* p = world().service<Prefs>();
    if (!p) return;
    const bool wasMuted = p->has(prefkey::muted);
    if (wasMuted) p->clearFlag(prefkey::muted);
    else p->setFlag(prefkey::muted);
    // Unmuting goes to full volume, not to the level heard before the mute.
    AudioListener::setVolume(world(), wasMuted ? 1.0f : 0.0f);
}

}  // namespace sf::game
