#pragma once
// Turns a loaded leaderboard into a text block: its title and score count, then one line per
// score with the player's name, shown in a text widget and logged.
#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/leaderboard/leaderboard_service.h"

namespace sf {

class Text;

// The game's one board.
inline constexpr const char* kTopRankedPlayers = "leaderboard_top_ranked_players";

class getScores : public Component {
    SF_COMPONENT(getScores)
public:
    static inline Ref<getScores> instance;  // the last one to reach its first frame

    Ref<Text> userNameText;
    // Set in the scene; nothing reads them.
    Ref<Text> scoresText;
    Ref<Text> dataScores;
    Ref<Text> mStatus;
    Ref<Text> uScore;

    static void describe(ClassBuilder<getScores>& c);
    void onStart() override;

    // For a board whose scores are loaded: the names come from the leaderboard service, and the
    // block is shown when they arrive. Without a service nothing happens.
    void LoadUsersAndDisplay(const Leaderboard& leaderboard);
    void GetScoresGG();

private:
    static std::optional<LeaderboardProfile> FindUser(const std::vector<LeaderboardProfile>& users,
                                                      const std::string& userid);
    void display(const Leaderboard& leaderboard, const std::vector<LeaderboardProfile>& users);
};

}  // namespace sf
