/*
 * Registers the drop template and the flight path as named fields of the component.
 */
#include "game/enemies/combat/bonus_points.h"

#include "platform/core/fields.h"

namespace sf::game {

void bonusPoints::describe(ClassBuilder<bonusPoints>& c) {
    c.field("powerup", &bonusPoints::powerup).field("RandomWaypointPick", &bonusPoints::RandomWaypointPick);
}

}  // namespace sf::game
