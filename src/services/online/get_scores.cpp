/*
 * Builds the board's text in two stages: the user ids of the scores go to the leaderboard service,
 * and when the profiles arrive the scores are joined with them by id and shown.
 */
#include "services/online/get_scores.h"

#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/text.h"

namespace sf {

void getScores::describe(ClassBuilder<getScores>& c) {
    c.field("userNameText", &getScores::userNameText)
        .field("scoresText", &getScores::scoresText)
        .field("dataScores", &getScores::dataScores)
        .field("mStatus", &getScores::mStatus)
        .field("uScore", &getScores::uScore);
    c.method("GetScoresGG", &getScores::GetScoresGG);
}

void getScores::onStart() { instance = this; }

void getScores::LoadUsersAndDisplay(const Leaderboard& leaderboard) {
    auto* service = world().service<LeaderboardService>();
    if (!service) return;
    // One id per score, in score order. The reply may come in another order or lack some users,
    // since display searches it by id.
    std::vector<std::string> ids;
    ids.reserve(leaderboard.scores.size());
    for (const LeaderboardScore& s : leaderboard.scores) ids.push_back(s.userId);
    // The answer comes at a later frame: this component may be gone by then.
    service->loadUsers(ids, [self = Ref<getScores>(this), leaderboard](std::vector<LeaderboardProfile> users) {
        // Works on the captured copy of the board, as the caller's reference may no longer be
        // valid.
        if (self) self->display(leaderboard, users);
    });
}

void getScores::display(const Leaderboard& leaderboard, const std::vector<LeaderboardProfile>& users) {
    // A board without scores still gives this heading, with count = 0.
    std::string text = "Leaderboard loading: " + leaderboard.title + " count = " + std::to_string(leaderboard.scores.size());
    for (const LeaderboardScore& s : leaderboard.scores) {
        std::optional<LeaderboardProfile> user = FindUser(users, s.userId);
        // A score of "1200" whose user "u7" was not returned reads "1200 by **unk_u7**".
        text += "\n" + s.formattedValue + " by " + (user ? user->userName : "**unk_" + s.userId + "**");
    }
    log::info(text);
    if (userNameText) userNameText->setText(text);
}

std::optional<LeaderboardProfile> getScores::FindUser(const std::vector<LeaderboardProfile>& users,
                                                      const std::string& userid) {
    for (const LeaderboardProfile& u : users)
        if (u.id == userid) return u;
    // No match is an ordinary result; display then falls back to the id.
    return std::nullopt;
}

// Kept for the buttons that name it; it does nothing.
void getScores::GetScoresGG() {}

}  // namespace sf
