#pragma once
// A leaderboard kept by a server, spoken to in JSON over HTTP(S) at a base address:
//   GET  {base}/leaderboards/{id}/scores?max=N
//        -> {"title": "...", "scores": [{"userId": "...", "value": 12340, "formatted": "12,340", "rank": 1}, ...]}
//   POST {base}/users:lookup   {"ids": ["...", ...]}
//        -> {"profiles": [{"id": "...", "userName": "..."}, ...]}
//   POST {base}/leaderboards/{id}/scores   {"userId": "...", "userName": "...", "value": 12340}
//        -> any 2xx
// The id is percent-encoded into the path. Replies are held to the HTTP client's size cap, then
// checked field by field: a reply of the wrong shape is a failure, never a half-read board.
#include <string>

#include "platform/core/game_thread_queue.h"
#include "platform/leaderboard/leaderboard_service.h"

namespace sf {

class HttpClient;

class HttpLeaderboard final : public LeaderboardService {
public:
    // `http` must outlive this provider; its completions (run by its own poll) carry the replies.
    HttpLeaderboard(HttpClient& http, std::string baseUrl);

    void loadScores(const std::string& leaderboardId, int maxCount, ScoresDone done) override;
    void loadUsers(const std::vector<std::string>& userIds, UsersDone done) override;
    void submitScore(const std::string& leaderboardId, const LeaderboardProfile& user, std::int64_t value,
                     SubmitDone done) override;
    // Answers that needed no request (an empty id list, a refused id) are given here.
    void poll() override;

private:
    std::string scoresUrl(const std::string& leaderboardId) const;

    HttpClient& http_;
    std::string base_;
    GameThreadQueue local_;
};

}  // namespace sf
