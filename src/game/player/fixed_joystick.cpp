/*
 * Registers the inherited knob and range as fields of the derived joystick type.
 */
#include "game/player/fixed_joystick.h"

#include "platform/core/fields.h"

namespace sf::game {

void FixedJoystick::describe(ClassBuilder<FixedJoystick>& b) {
    b.field("knob", &Joystick::knob).field("range", &Joystick::range);
}

}  // namespace sf::game
