#pragma once
// The leaderboard kept on this machine: one JSON file beside the preferences, replaced atomically
// on every change. File work is small and done on the game thread at the call; the answer waits
// in a queue for the next poll(). A file that does not read is set aside as
// "<file>.corrupt-<UTC time>" and the board starts empty.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/core/game_thread_queue.h"
#include "platform/leaderboard/leaderboard_service.h"

namespace sf {

class LocalLeaderboard : public LeaderboardService {
public:
    // `titles` names the boards by id; a board without one is titled by its id.
    explicit LocalLeaderboard(std::filesystem::path file, std::map<std::string, std::string> titles = {});

    void loadScores(const std::string& leaderboardId, int maxCount, ScoresDone done) override;
    void loadUsers(const std::vector<std::string>& userIds, UsersDone done) override;
    void submitScore(const std::string& leaderboardId, const LeaderboardProfile& user, std::int64_t value,
                     SubmitDone done) override;
    void poll() override { queue_.drain(); }

    const std::filesystem::path& file() const { return file_; }

private:
    struct Entry {
        std::string userId;
        std::int64_t value = 0;
    };

    void load();
    bool save(std::string& error);

    std::filesystem::path file_;
    std::map<std::string, std::string> titles_;
    std::map<std::string, std::vector<Entry>> boards_;  // each best first, ties in order of arrival
    std::map<std::string, std::string> profiles_;       // user id -> name
    std::string blocked_;  // why the file must not be replaced (a damaged one could not be moved)
    GameThreadQueue queue_;
};

// "1234567" -> "1,234,567".
std::string formatScore(std::int64_t value);

}  // namespace sf
