/*
 * Builds one of two LeaderboardService implementations and hands its ownership to the caller; the
 * local one takes its file path from scoresFileFor, the remote one works without any file path
 * from here.
 */
#include "services/online/leaderboard_provider.h"

#include "platform/leaderboard/http_leaderboard.h"
#include "platform/leaderboard/local_leaderboard.h"
#include "services/online/get_scores.h"

namespace sf {

std::filesystem::path scoresFileFor(const std::filesystem::path& prefsFile) {
    std::filesystem::path file = prefsFile;
    // Drops the last extension alone: "dir/my.prefs.json" gives "dir/my.prefs.scores.json".
    return file.replace_filename(prefsFile.stem().string() + ".scores.json");
}

std::unique_ptr<LeaderboardService> makeLeaderboardService(const std::filesystem::path& prefsFile,
                                                           const std::string& serverUrl, HttpClient* http) {
    if (http && !serverUrl.empty()) return std::make_unique<HttpLeaderboard>(*http, serverUrl);
    return std::make_unique<LocalLeaderboard>(scoresFileFor(prefsFile),
                                              std::map<std::string, std::string>{{kTopRankedPlayers, "Top Ranked Players"}});
}

}  // namespace sf
