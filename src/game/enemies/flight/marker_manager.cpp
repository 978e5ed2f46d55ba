/*
 * Keeps the queue bounded by refusing new markers when full, so the oldest placements stay until a
 * wing removes them.
 */
#include "game/enemies/flight/marker_manager.h"

namespace sf::game {

void MarkerManager::describe(ClassBuilder<MarkerManager>&) {}

void MarkerManager::UpdateMarkerList() {
    if (markerList.size() < kMaxMarkers) markerList.emplace_back(entity().position(), entity().rotation());
}

void MarkerManager::ClearMarkerList() {
    markerList.clear();
    // One marker remains, so a wing can follow at once.
    markerList.emplace_back(entity().position(), entity().rotation());
}

void MarkerManager::removeOldest() {
    if (!markerList.empty()) markerList.erase(markerList.begin());
}

}  // namespace sf::game
