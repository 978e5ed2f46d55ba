/*
 * Applies each option to the live game object that owns it and, for volume, vibration, joystick
 * and ad choice, to the preference store as well. onStart colours the vibration, joystick and
 * auto-fire buttons from the current state, and the press handlers flip that state and recolour.
 * open_ ties the panel to the time scale: opening stops the clock once the panel is in place, and
 * closing or destroying the menu starts it again. The volume slider is the source of the
 * listener's level, reapplied in lateUpdate while not muted.
 */
#include "game/menus/options_menu.h"

#include "game/audio/sound_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/pref_keys.h"
#include "game/player/player_controller.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/fields.h"
#include "platform/core/world.h"
#include "platform/engine/tweening.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace sf::game {
namespace {

constexpr Color kRed{1, 0, 0, 1};

// Prefers the image the button names and falls back to the one on its own entity. An unset button
// is ignored, so callers need not check.
void paint(const Ref<Button>& b, Color c) {
    if (!b) return;
    Image* img = b->image ? b->image.get() : b->getComponent<Image>();
    if (img) img->color = c;
}

}  // namespace

void OptionsMenu::describe(ClassBuilder<OptionsMenu>& c) {
    c.field("close", &OptionsMenu::close).field("Music", &OptionsMenu::Music).field("Mute", &OptionsMenu::Mute)
        .field("AdOptions", &OptionsMenu::AdOptions).field("Vibrate", &OptionsMenu::Vibrate)
        .field("JoystickButton", &OptionsMenu::JoystickButton).field("AutoFireButton", &OptionsMenu::AutoFireButton)
        .field("optionsMenu", &OptionsMenu::optionsMenu).field("source", &OptionsMenu::source)
        .field("volume", &OptionsMenu::volume).field("Joystick", &OptionsMenu::Joystick)
        .field("AdsChoiceText", &OptionsMenu::AdsChoiceText).field("mute", &OptionsMenu::mute)
        .field("music", &OptionsMenu::music).field("openY", &OptionsMenu::openY)
        .field("closedY", &OptionsMenu::closedY);
    c.method("_OptionsMenuDropDown", &OptionsMenu::_OptionsMenuDropDown).method("_Close", &OptionsMenu::_Close)
        .method("_MainMenu", &OptionsMenu::_MainMenu).method("_Mute", &OptionsMenu::_Mute)
        .method("_Music", &OptionsMenu::_Music).method("_Vibrate", &OptionsMenu::_Vibrate)
        .method("_JoyStick", &OptionsMenu::_JoyStick).method("_AutoFire", &OptionsMenu::_AutoFire)
        .method("_SetVolumeLevel", &OptionsMenu::_SetVolumeLevel)
        .method("SetAdOptionsTrueFalse", &OptionsMenu::SetAdOptionsTrueFalse);
}

void OptionsMenu::onStart() {
    if (SoundManager::instance)
        for (Entity* ch : SoundManager::instance->entity().children())
            if (auto* s = ch->getComponentInChildren<AudioSource>(true)) {
                source = s;
                break;
            }
    auto* p = world().service<Prefs>();
    // The switches show what an earlier run left them at, not only what this scene changed.
    const bool vibrationOff = GameManager::current ? GameManager::current->vibrate : p && p->has(prefkey::vibrateOff);
    // GameManager's vibrate is true when vibration is off, so red here means switched off. On the
    // joystick and auto-fire buttons below, red means switched on.
    paint(Vibrate, vibrationOff ? kRed : Color::white());
    paint(JoystickButton, Joystick && Joystick->activeSelf() ? kRed : Color::white());
    paint(AutoFireButton, PlayerController::current && PlayerController::current->autofire ? kRed : Color::white());
    // Without a stored level, or with a negative one, the slider keeps the value it already has.
    if (p && volume && p->has(prefkey::volume) && p->getFloat(prefkey::volume) >= 0) {
        volume->setValue(p->getFloat(prefkey::volume));
        AudioListener::setVolume(world(), volume->value());
    }
}

void OptionsMenu::lateUpdate() {
    // Runs each frame, so a level set elsewhere is replaced by the slider's unless mute is set.
    if (!mute && volume) AudioListener::setVolume(world(), volume->value());
}

// The time scale outlives the scene: a panel that goes while open must not leave the next one frozen.
void OptionsMenu::onDestroy() {
    if (open_) world().setTimeScale(1);
}

void OptionsMenu::_OptionsMenuDropDown() {
    playSound("button_click");
    // Set before the tween starts, since its completion callback stops the clock only if open_ is
    // true.
    open_ = true;
    auto* tw = world().service<Tweens>();
    if (tw && optionsMenu) {
        // On real time, so that it completes even when the game's clock already stands still.
        tw->anchorPosY(target(optionsMenu->entity()), openY, 0)
            .setRealTime()
            .onComplete([w = &world(), me = Ref<OptionsMenu>(this)] {
                // By the time the tween completes, _Close may have run or the menu may be gone;
                // the clock must then keep running.
                if (me && me->open_) w->setTimeScale(0);
            });
    } else {
        // With nothing to slide there is no completion to wait for, so the pause takes effect at
        // once.
        world().setTimeScale(0);
    }
    auto* p = world().service<Prefs>();
    // A missing choice counts as 1, which is shown as personal.
    if (AdsChoiceText) AdsChoiceText->setText(p && p->getInt(prefkey::npa, 1) != 1 ? "Non-Presonal" : "Personal");
}

void OptionsMenu::_Close() {
    // Cleared first, so that an opening tween still under way cannot stop the clock after this.
    open_ = false;
    // The closing slide is not set to real time, so it needs the game's clock running again to
    // move.
    world().setTimeScale(1);
    if (auto* tw = world().service<Tweens>(); tw && optionsMenu)
        tw->anchorPosY(target(optionsMenu->entity()), closedY, 0.15f);
    if (auto* p = world().service<Prefs>(); p && volume) p->setFloat(prefkey::volume, volume->value());
}

void OptionsMenu::_MainMenu() {
    // A slowed clock blocks the way too: at a time scale of 0.5 the press does nothing.
    if (world().time().timeScale < 1) return;  // the panel is open
    world().loadScene("Menu");
}

void OptionsMenu::_Mute() {
    mute = !mute;
    paint(Mute, mute ? kRed : Color::white());
    // The 1 holds only until the next lateUpdate when there is a slider, whose level then takes
    // over. The 0 stays, because lateUpdate leaves the volume alone while mute is set.
    AudioListener::setVolume(world(), mute ? 0.0f : 1.0f);
}

void OptionsMenu::_Music() {
    if (!SoundManager::instance) return;
    music = !music;
    paint(Music, music ? kRed : Color::white());
    // The music source is looked for on the first child itself, so the order of the sound
    // manager's children matters.
    Entity* first = SoundManager::instance->entity().child(0);
    if (auto* a = first ? first->getComponent<AudioSource>() : nullptr) a->setMute(music);
}

void OptionsMenu::_Vibrate() {
    playSound("button_click");
    GameManager* gm = GameManager::current.get();
    auto* p = world().service<Prefs>();
    // A running GameManager decides over the stored flag. Both are then written with the opposite
    // of off, so they agree after the press.
    const bool off = gm ? gm->vibrate : p && p->has(prefkey::vibrateOff);
    paint(Vibrate, off ? Color::white() : kRed);
    if (gm) gm->vibrate = !off;
    if (p) {
        if (off) p->clearFlag(prefkey::vibrateOff);
        else p->setFlag(prefkey::vibrateOff);
    }
}

void OptionsMenu::_JoyStick() {
    // Read before setActive below changes it: an active joystick turns the button white and is
    // hidden, an inactive one turns it red and is shown.
    const bool wasActive = Joystick && Joystick->activeSelf();
    playSound("button_click");
    paint(JoystickButton, wasActive ? Color::white() : kRed);
    if (Joystick) Joystick->setActive(!wasActive);
    if (auto* p = world().service<Prefs>()) {
        if (p->has(prefkey::joystick)) p->clearFlag(prefkey::joystick);
        else p->setFlag(prefkey::joystick);
    }
}

void OptionsMenu::_AutoFire() {
    playSound("button_click");
    PlayerController* pc = PlayerController::current.get();
    // Automatic fire lives on the ship, so without one there is nothing to flip and the colour
    // stays as it is.
    if (!pc) return;
    paint(AutoFireButton, pc->autofire ? Color::white() : kRed);
    pc->autofire = !pc->autofire;
}

void OptionsMenu::_SetVolumeLevel() {
    playSound("button_click");
    // Only stores the level; lateUpdate is what makes it audible.
    if (auto* p = world().service<Prefs>(); p && volume) p->setFloat(prefkey::volume, volume->value());
}

void OptionsMenu::SetAdOptionsTrueFalse() {
    playSound("button_click");
    auto* p = world().service<Prefs>();
    if (!p) return;
    // The text and the stored number both take the opposite of this. With no stored choice the
    // first press reads 1, shows the non-personal text and stores 0.
    const bool personal = p->getInt(prefkey::npa, 1) == 1;
    if (AdsChoiceText) AdsChoiceText->setText(personal ? "Non-Presonal Ads" : "Personal Ads");
    p->setInt(prefkey::npa, personal ? 0 : 1);
}

}  // namespace sf::game
