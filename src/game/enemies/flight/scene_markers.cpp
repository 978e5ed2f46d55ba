/*
 * Registers both components with empty descriptions, so neither exposes a field or method.
 */
#include "game/enemies/flight/scene_markers.h"

namespace sf::game {

void InvaderAttackDive::describe(ClassBuilder<InvaderAttackDive>&) {}
void drawPointGizmo::describe(ClassBuilder<drawPointGizmo>&) {}

}  // namespace sf::game
