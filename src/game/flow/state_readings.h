#pragma once
// The game's readings in the per-second trace snapshot, added once per process.
namespace sf::game {

void addGameStateReadings();

}  // namespace sf::game
