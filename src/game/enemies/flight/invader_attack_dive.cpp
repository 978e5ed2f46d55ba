/*
 * Registers a component that has no fields, methods or routines to expose.
 */
#include "game/enemies/flight/invader_attack_dive.h"

namespace sf::game {

void InvaderAttackDive::describe(ClassBuilder<InvaderAttackDive>&) {}

}  // namespace sf::game
