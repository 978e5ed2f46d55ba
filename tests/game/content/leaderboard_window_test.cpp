// The shipped menu's leaderboard window: the trophy opens it on the board kept on disk, and its
// close button shuts it.
#include <gtest/gtest.h>

#include "game/flow/confirm_panel.h"
#include "harness.h"
#include "platform/leaderboard/local_leaderboard.h"
#include "platform/storage/storage_test_support.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "services/online/get_scores.h"

using namespace sf;

namespace {

TEST(MenuScene, TheTrophyOpensTheLeaderboardWindowAndCloseShutsIt) {
    test::TempDir dir;
    // Two scores but only one profile: "gone" has no stored name, so its row has to take the
    // fallback form.
    test::writeFile(dir / "scores.json", R"({"boards": {"leaderboard_top_ranked_players":
        [{"userId": "p1", "value": 64000}, {"userId": "gone", "value": 1200}]}, "profiles": {"p1": "ACE"}})");
    // Declared ahead of the harness and so destroyed after it, because the world is given only a
    // pointer to this board.
    LocalLeaderboard board(dir / "scores.json", {{kTopRankedPlayers, "Top Ranked Players"}});
    test::Harness h{std::string(SF_SOURCE_DIR) + "/content"};
    // Registered before the scene opens, so the menu's components can find the board from their
    // first frame.
    h.world().setService<LeaderboardService>(&board);
    h.open("Menu");
    h.frames(2);
    Entity* opener = h.world().find("LeaderboardAsk");
    ASSERT_TRUE(opener);
    Entity* window = opener->getComponent<game::ConfirmPanel>()->panel.get();  // find() sees active ones only
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->activeSelf());
    ASSERT_TRUE(h.world().find("Canvas/MainMenu/LeaderboardButton")->getComponent<Button>()->click());
    h.frames(3);
    ASSERT_TRUE(window->activeSelf());
    Entity* block = window->findChild("Panel/Viewport/Content/Block");
    ASSERT_TRUE(block);
    // The count covers both rows, highest first: 64000 gains a thousands separator and p1 becomes
    // ACE, while the id without a profile shows as unk_ plus the id between asterisks.
    EXPECT_EQ(block->getComponent<Text>()->text(),
              "Leaderboard loading: Top Ranked Players count = 2\n64,000 by ACE\n1,200 by **unk_gone**");
    ASSERT_TRUE(window->findChild("Panel/Close")->getComponent<Button>()->click());
    h.frames(1);
    EXPECT_FALSE(window->activeSelf());
    // Closing only hides the window; the menu scene stays loaded.
    EXPECT_EQ(h.world().activeScene(), "Menu");
}

}  // namespace
