#pragma once
// The player's entry on the leaderboard: an id made once and kept in the preferences, and the
// best score, sent when a game is over.
#include "platform/leaderboard/leaderboard_service.h"

namespace sf {

class Prefs;
class World;

}  // namespace sf

namespace sf::game {

inline constexpr const char* kPlayerName = "PLAYER";

// This player's profile; the first call makes the id and stores it.
LeaderboardProfile localPlayer(Prefs& prefs);
// Sends the stored hi-score to the top-ranked board through the world's leaderboard service;
// nothing without a service, preferences or a hi-score.
void submitBestScore(World& world);

}  // namespace sf::game
