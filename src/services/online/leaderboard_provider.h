#pragma once
// Which leaderboard provider the game talks to: the one place that picks it.
#include <filesystem>
#include <memory>

#include <string>

#include "platform/leaderboard/leaderboard_service.h"

namespace sf {

class HttpClient;

// The board on the server at `serverUrl` when one is named and there is a network (`http`, which
// must outlive the requests it carries); otherwise the board kept on this machine, in the scores
// file beside the preferences.
std::unique_ptr<LeaderboardService> makeLeaderboardService(const std::filesystem::path& prefsFile,
                                                           const std::string& serverUrl = {},
                                                           HttpClient* http = nullptr);

// Beside the preference file and named after it: "prefs.json" keeps its scores in
// "prefs.scores.json", so two preference files never share a board.
std::filesystem::path scoresFileFor(const std::filesystem::path& prefsFile);

}  // namespace sf
