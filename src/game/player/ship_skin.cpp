/*
 * Maps each skin to its animator flag and shot index, and asks a replaceable callback which skin
 * is selected.
 */
#include "game/player/ship_skin.h"

#include <utility>

namespace sf::game {

namespace {
// The static is built on first use, so a source can be registered even during static
// initialisation.
SkinSource& source() {
    static SkinSource s;
    return s;
}
}  // namespace

SkinLook skinLook(ShipSkin skin) {
    switch (skin) {
        case ShipSkin::ship1: return {"isPlayerBlue", 3};
        case ShipSkin::ship2: return {"isPlayerOrange", -1};
        case ShipSkin::ship3: return {"isPlayerGreen", 1};
        case ShipSkin::ship4: return {"isPlayerKorvane", 4};
        case ShipSkin::ship5: return {"isPlayerSuperKorvane", 2};
        case ShipSkin::ship6: return {"isPlayerRedCross", 4};
        case ShipSkin::ship7: return {"isPlayerRealOrange", 4};
        case ShipSkin::def: break;
    }
    return {nullptr, -1};
}

void setSkinSource(SkinSource s) { source() = std::move(s); }

std::optional<ShipSkin> selectedSkin() {
    const SkinSource& s = source();
    // Calling an empty std::function would throw, hence the test.
    return s ? s() : std::nullopt;
}

}  // namespace sf::game
