#include "game/enemies/combat/bonus_points.h"

namespace sf {

void bonusPoints::describe(ClassBuilder<bonusPoints>& c) {
    c.field("powerup", &bonusPoints::powerup).field("RandomWaypointPick", &bonusPoints::RandomWaypointPick);
}


}  // namespace sf
