#pragma once
// A list of power-up templates for scene content.
#include <vector>

#include "platform/core/component.h"

namespace sf::game {

class PowerupManager : public Component {
    SF_COMPONENT(PowerupManager)
public:
    std::vector<TemplateRef> Powerups;
    static void describe(ClassBuilder<PowerupManager>& c);
};

}  // namespace sf::game
