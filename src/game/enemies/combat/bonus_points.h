#pragma once
// The bonus group: so far the two things its enemies take from it, the power-up dropped when
// the last of them dies and the flight path they fly relative to their start.
#include <vector>

#include "platform/core/entity.h"

namespace sf::game {

class bonusPoints : public Component {
    SF_COMPONENT(bonusPoints)
public:
    TemplateRef powerup;
    std::vector<Vec3> RandomWaypointPick;
    static void describe(ClassBuilder<bonusPoints>& c);
};

}  // namespace sf::game
