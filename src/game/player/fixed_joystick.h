#pragma once
// The on-screen joystick the ship reads in joystick mode: the platform's joystick as it is,
// under the name the scenes use.
#include "platform/ui/joystick.h"

namespace sf::game {

class FixedJoystick : public Joystick {
    SF_COMPONENT(FixedJoystick)
public:
    static void describe(ClassBuilder<FixedJoystick>& b);
};

}  // namespace sf::game
