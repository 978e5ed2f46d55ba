/*
 * Holds the ship choice as seven flags plus a default flag and turns them back into a ShipSkin on
 * request. setShip writes the flags and skin reads them, while onStart publishes the record as the
 * shared instance that the skin source reads.
 */
#include "game/player/current_ship_manager.h"

#include <optional>

#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace sf::game {

void CurrentShipManager::describe(ClassBuilder<CurrentShipManager>& c) {
    c.field("ship1", &CurrentShipManager::ship1)
        .field("ship2", &CurrentShipManager::ship2)
        .field("ship3", &CurrentShipManager::ship3)
        .field("ship4", &CurrentShipManager::ship4)
        .field("ship5", &CurrentShipManager::ship5)
        .field("ship6", &CurrentShipManager::ship6)
        .field("ship7", &CurrentShipManager::ship7)
        .field("def", &CurrentShipManager::def);
    c.method("setShip", &CurrentShipManager::setShip);
}

void CurrentShipManager::onStart() {
    if (CurrentShipManager* old = instance.get(); old && old != this) {
        world().destroy(&old->entity());
        log::info("error: too many ShipManagaers active");
    }
    instance = this;
    entity().keepAcrossScenes();
    // Looks the record up on each call instead of capturing this, so a replacement is picked up
    // and an empty instance yields no skin.
    setSkinSource([]() -> std::optional<ShipSkin> {
        const CurrentShipManager* m = instance.get();
        if (!m) return std::nullopt;
        return m->skin();
    });
}

void CurrentShipManager::setShip(int ship) {
    bool* flags[] = {&ship1, &ship2, &ship3, &ship4, &ship5, &ship6, &ship7};
    // Passing 3 leaves only ship3 set; 0 or 8 clears all seven and sets def.
    for (int n = 1; n <= 7; ++n) *flags[n - 1] = n == ship;
    def = ship < 1 || ship > 7;
}

ShipSkin CurrentShipManager::skin() const {
    const bool flags[] = {ship1, ship2, ship3, ship4, ship5, ship6, ship7};
    // The lowest set flag wins if several are set; def is not consulted.
    for (int n = 0; n < 7; ++n)
        if (flags[n]) return ShipSkin(n + 1);
    return ShipSkin::def;
}

}  // namespace sf::game
