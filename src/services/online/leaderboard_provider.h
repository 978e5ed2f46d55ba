#pragma once
// Which leaderboard provider the game talks to: the one place that picks it.
#include <filesystem>
#include <memory>

#include "platform/leaderboard/leaderboard_service.h"

namespace sf {

// The board kept on this machine, in the scores file beside the preferences.
std::unique_ptr<LeaderboardService> makeLeaderboardService(const std::filesystem::path& prefsFile);

// Beside the preference file and named after it: "prefs.json" keeps its scores in
// "prefs.scores.json", so two preference files never share a board.
std::filesystem::path scoresFileFor(const std::filesystem::path& prefsFile);

}  // namespace sf
