#pragma once
// The leaderboard seam: a provider keeps scores per leaderboard id and user profiles by id. Every
// callback runs on the game thread, at a later frame than the call (never inside it), whether
// the provider answers from a file or over the network.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sf {

struct LeaderboardScore {
    std::string userId;
    std::int64_t value = 0;
    std::string formattedValue;  // as shown: "12,340"
    int rank = 0;                // 1 = best
};

struct LeaderboardProfile {
    std::string id;
    std::string userName;
};

struct Leaderboard {
    std::string id;
    std::string title;
    std::vector<LeaderboardScore> scores;  // loaded scores, best first
};

class LeaderboardService {
public:
    virtual ~LeaderboardService() = default;

    // ok = false with error text when the provider could not answer; the board is then empty.
    using ScoresDone = std::function<void(bool ok, Leaderboard board, std::string error)>;
    using UsersDone = std::function<void(std::vector<LeaderboardProfile> profiles)>;
    using SubmitDone = std::function<void(bool ok, std::string error)>;

    // The top `maxCount` scores of one leaderboard.
    virtual void loadScores(const std::string& leaderboardId, int maxCount, ScoresDone done) = 0;
    // The profiles of those ids that have one, in no promised order; unknown ids are left out.
    virtual void loadUsers(const std::vector<std::string>& userIds, UsersDone done) = 0;
    // Keeps the user's best: a lower value than the stored one leaves the board as it is.
    virtual void submitScore(const std::string& leaderboardId, const LeaderboardProfile& user,
                             std::int64_t value, SubmitDone done) = 0;
    // Hands finished work to the game thread; called once a frame.
    virtual void poll() = 0;
};

}  // namespace sf
