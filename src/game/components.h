#pragma once
// Registers the component classes of the game with the registry, each under the name content uses.
namespace sf {
class Registry;
}

namespace sf::game {

void registerGameComponents(Registry& r);

}  // namespace sf::game
