#pragma once
// The skins a ship can fly and what each changes on it: an animator flag and the shot template.
// The choice is kept by the skin-selection record, which lives across scenes; it hands the ship
// its choice through a source registered here. Without a source no skin is applied and the
// ship keeps the look and shots its scene gave it.
#include <functional>
#include <optional>

namespace sf::game {

enum class ShipSkin { def, ship1, ship2, ship3, ship4, ship5, ship6, ship7 };

struct SkinLook {
    const char* animatorFlag;  // nullptr: no flag
    int laserIndex;            // entry of PlayerController::laserSwap; -1 keeps the current one
};
SkinLook skinLook(ShipSkin skin);

// nullopt while no selection record exists.
using SkinSource = std::function<std::optional<ShipSkin>()>;
void setSkinSource(SkinSource source);  // an empty source removes it
std::optional<ShipSkin> selectedSkin();

}  // namespace sf::game
