#pragma once
// A clear-all tool: invader_death() removes every enemy the game manager lists. Its own entity
// switches itself off as soon as it is enabled; a button or another component calls it.
#include "platform/core/component.h"

namespace sf::game {

class Armaggedon : public Component {
    SF_COMPONENT(Armaggedon)
public:
    static void describe(ClassBuilder<Armaggedon>& c);
    void onEnable() override;
    void invader_death();
};

}  // namespace sf::game
