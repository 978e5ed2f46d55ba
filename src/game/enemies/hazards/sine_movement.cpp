/*
 * Ties the settings of one wave to field names. The header's defaults describe a wave with a
 * one-second period, no amplitude and no axis, which moves nothing.
 */
#include "game/enemies/hazards/sine_movement.h"

#include "platform/core/fields.h"

namespace sf::game {

void SineMovement::describe(FieldTable<SineMovement>& t) {
    t.field("axis", &SineMovement::axis)
        .field("amplitude", &SineMovement::amplitude)
        .field("frequency", &SineMovement::frequency)
        .field("absolute", &SineMovement::absolute)
        .field("infinite", &SineMovement::infinite)
        .field("x", &SineMovement::x)
        .field("min", &SineMovement::min);
}

}  // namespace sf::game
