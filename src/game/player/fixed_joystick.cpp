#include "game/player/fixed_joystick.h"

namespace sf {

SF_REGISTER(FixedJoystick)

void FixedJoystick::describe(ClassBuilder<FixedJoystick>& b) {
    b.field("knob", &Joystick::knob).field("range", &Joystick::range);
}

}  // namespace sf
