#pragma once
// The record of the chosen ship skin. It outlives scene loads; a scene that carries its own
// record replaces the earlier one, and with it the earlier choice. While a record is live it is
// the ship's skin source.
#include "game/player/ship_skin.h"
#include "platform/core/entity.h"

namespace sf::game {

class CurrentShipManager : public Component {
    SF_COMPONENT(CurrentShipManager)
public:
    static inline Ref<CurrentShipManager> instance;

    bool ship1 = false, ship2 = false, ship3 = false, ship4 = false, ship5 = false, ship6 = false, ship7 = false;
    bool def = true;

    static void describe(ClassBuilder<CurrentShipManager>& c);

    void onStart() override;

    // 1..7 pick that skin; anything else the default.
    void setShip(int ship);
    ShipSkin skin() const;
};

}  // namespace sf::game
