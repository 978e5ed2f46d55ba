#pragma once
// The options panel reachable during play and from the menu: master volume, mute, music,
// vibration, the on-screen joystick, automatic fire and the ad-personalisation choice. The game
// is paused (time scale 0) while the panel is open.
#include "platform/core/entity.h"
#include "platform/core/component.h"

namespace sf {

class AudioSource;
class Button;
class RectTransform;
class Slider;
class Text;

}  // namespace sf

namespace sf::game {

class OptionsMenu : public Component {
    SF_COMPONENT(OptionsMenu)
public:
    Ref<Button> close, Music, Mute, AdOptions, Vibrate;
    Ref<Button> JoystickButton, AutoFireButton;  // recoloured to show their state
    Ref<RectTransform> optionsMenu;
    Ref<AudioSource> source;
    Ref<Slider> volume;
    Ref<Entity> Joystick;
    Ref<Text> AdsChoiceText;
    bool mute = false;
    bool music = false;  // set while the music is muted
    // The panel's anchored y when open and when put away, for this layout.
    float openY = -1250, closedY = 1729;
    static void describe(ClassBuilder<OptionsMenu>& c);

    void onStart() override;
    void lateUpdate() override;
    void onDestroy() override;

    void _OptionsMenuDropDown();
    void _Close();
    void _MainMenu();
    void _Mute();
    void _Music();
    void _Vibrate();
    void _JoyStick();
    void _AutoFire();
    void _SetVolumeLevel();
    void SetAdOptionsTrueFalse();

    bool isOpen() const { return open_; }

private:
    bool open_ = false;
};

}  // namespace sf::game
