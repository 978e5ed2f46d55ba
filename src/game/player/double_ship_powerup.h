/*
 * Declares a component without state of its own that reacts to being enabled and to leaving view.
 */
#pragma once
// The double-ship pick-up.
#include "platform/core/component.h"

namespace sf::game {

class DoubleShipPowerup : public Component {
    SF_COMPONENT(DoubleShipPowerup)
public:
    static void describe(ClassBuilder<DoubleShipPowerup>&);
    void onEnable() override;
    void onBecameInvisible() override;
};

}  // namespace sf::game
