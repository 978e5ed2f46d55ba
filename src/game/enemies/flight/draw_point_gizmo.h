#pragma once
// A marker that level content carries for its authors; it runs nothing in the game.
#include "platform/core/entity.h"

namespace sf::game {

class drawPointGizmo : public Component {
    SF_COMPONENT(drawPointGizmo)
public:
    static void describe(ClassBuilder<drawPointGizmo>&);
};

}  // namespace sf::game
