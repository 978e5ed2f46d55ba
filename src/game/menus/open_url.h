#pragma once
// The main menu's settings buttons: the rating page, the on-screen joystick switch and mute.
#include <string>

#include "platform/core/entity.h"
#include "platform/core/component.h"

namespace sf::game {

class openURL : public Component {
    SF_COMPONENT(openURL)
public:
    std::string url;  // the rating page
    // The switch's two looks: _joystickEnabled offers to enable it (the joystick is off),
    // _joystickDisabled offers to disable it.
    Ref<Entity> _joystickEnabled, _joystickDisabled;
    Ref<Entity> leaderBoard, _joystick;
    static void describe(ClassBuilder<openURL>& c);

    void onStart() override;

    void OpenURLSite();
    void openLeaderBoard();
    void joystick();
    void _mute();

private:
    void showJoystickSwitch(bool on);
};

}  // namespace sf::game
