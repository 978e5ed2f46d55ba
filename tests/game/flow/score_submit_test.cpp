// The best score sent to the leaderboard when the game is over, under an id made once.
#include "game/flow/score_submit.h"

#include <gtest/gtest.h>

#include "game/fixtures/flow/flow_support.h"
#include "game/flow/game_manager.h"
#include "harness.h"
#include "platform/leaderboard/local_leaderboard.h"
#include "platform/storage/prefs.h"
#include "services/online/get_scores.h"

using namespace sf;
using namespace sf::game;

namespace {

// A local leaderboard on a temporary file is set as the world's service, and gameOver() plays a
// scene up to the reward panel, which sends the stored hi-score. The board gives its answers only
// when it is polled, so the helpers poll before they read. The player id is made by the first
// sending and reused from the store afterwards. The last test uses the id function alone, with no
// scene.
struct SubmitFixture : ::testing::Test {
    test::Harness h{flow_fixture::contentDir()};
    // Declared before the board, which is built from this path; members are initialised in the
    // order of declaration.
    std::filesystem::path file = test::tempPrefs().replace_extension(".scores.json");
    LocalLeaderboard board{file};

    void SetUp() override { h.world().setService<LeaderboardService>(&board); }
    void TearDown() override { std::filesystem::remove(file); }
    Prefs& prefs() { return h.engine.prefs(); }
    // The game-over path of a play scene, then the frames its answer needs.
    void gameOver() {
        h.open("G1Flow");
        h.frames(1);
        ASSERT_TRUE(GameManager::current);
        GameManager::current->showVideoReward();
        h.frames(2);
    }
    std::vector<LeaderboardScore> top() {
        std::vector<LeaderboardScore> got;
        // The callback fills got while poll() runs, so the poll must come before the return.
        board.loadScores(kTopRankedPlayers, 10, [&](bool, Leaderboard b, std::string) { got = b.scores; });
        board.poll();
        return got;
    }
};

TEST_F(SubmitFixture, GameOverSendsTheHiScoreUnderTheStoredId) {
    prefs().setInt("HiScore", 4200);
    gameOver();
    const std::string id = prefs().getString("playerId");
    ASSERT_FALSE(id.empty());
    std::vector<LeaderboardScore> scores = top();
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].userId, id);
    EXPECT_EQ(scores[0].value, 4200);
    // The next game over keeps the id and raises the one entry.
    prefs().setInt("HiScore", 9000);
    // Opens the scene again on the same store and board, as a second round by the same player
    // would.
    gameOver();
    EXPECT_EQ(prefs().getString("playerId"), id);
    scores = top();
    // Still one entry: the same id replaces its score, where a new id would have added a second
    // line.
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].value, 9000);
    std::vector<std::string> names;
    board.loadUsers({id}, [&](std::vector<LeaderboardProfile> ps) {
        for (auto& p : ps) names.push_back(p.userName);
    });
    board.poll();
    EXPECT_EQ(names, std::vector<std::string>{kPlayerName});
}

TEST_F(SubmitFixture, WithNoHiScoreYetNothingIsSentAndNoIdMade) {
    gameOver();
    EXPECT_TRUE(top().empty());
    // The id is made only when there is something to send, so a game over without a hi-score
    // leaves no key behind.
    EXPECT_FALSE(prefs().has("playerId"));
}

TEST_F(SubmitFixture, WithoutAServiceTheGameOverGoesOnAsBefore) {
    // Clears the service that SetUp registered. The game over must then neither make an id nor
    // create the board's file, even with a hi-score stored.
    h.world().setService<LeaderboardService>(nullptr);
    prefs().setInt("HiScore", 4200);
    gameOver();
    EXPECT_FALSE(prefs().has("playerId"));
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(LocalPlayer, TheIdIsMadeOnceAndKeptOnDisk) {
    const std::filesystem::path path = test::tempPrefs();
    std::string id;
    {
        Prefs p(path);
        id = localPlayer(p).id;
        // The second call must find the first id in the store and not make another.
        EXPECT_EQ(localPlayer(p).id, id);
    }
    Prefs again(path);  // stored at once, not only at the quit
    EXPECT_EQ(again.getString("playerId"), id);
    // The name is the fixed kPlayerName; only the id is kept for each player.
    EXPECT_EQ(localPlayer(again).userName, kPlayerName);
    std::filesystem::remove(path);
}

}  // namespace
