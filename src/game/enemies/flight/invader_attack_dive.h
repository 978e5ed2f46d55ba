#pragma once
// A marker that level content carries for its authors; it runs nothing in the game.
#include "platform/core/entity.h"

namespace sf::game {

class InvaderAttackDive : public Component {
    SF_COMPONENT(InvaderAttackDive)
public:
    static void describe(ClassBuilder<InvaderAttackDive>&);
};

}  // namespace sf::game
