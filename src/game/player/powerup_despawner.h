#pragma once
// The edge catcher that takes back the pick-ups that leave the field.
#include "platform/core/component.h"

namespace sf::game {

class PowerupDespawner : public Component {
    SF_COMPONENT(PowerupDespawner)
public:
    static void describe(ClassBuilder<PowerupDespawner>&);
    void onTriggerEnter(Component& other) override;
};

}  // namespace sf::game
