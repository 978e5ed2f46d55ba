#pragma once
// Components that level content carries for its authors and that run nothing in the game.
#include "platform/core/entity.h"

namespace sf::game {

class InvaderAttackDive : public Component {
    SF_COMPONENT(InvaderAttackDive)
public:
    static void describe(ClassBuilder<InvaderAttackDive>&);
};

class drawPointGizmo : public Component {
    SF_COMPONENT(drawPointGizmo)
public:
    static void describe(ClassBuilder<drawPointGizmo>&);
};

}  // namespace sf::game
