// The leaderboard's text block and the menu window that loads it, on the board kept on disk.
#include "services/online/get_scores.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/leaderboard/local_leaderboard.h"
#include "platform/net/curl_http_client.h"
#include "platform/storage/storage_test_support.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "services/online/leaderboard_provider.h"
#include "services/online/leaderboard_screen.h"
#include "support/http_test_server.h"

namespace sf {
namespace {

// The board is declared before the world, so it is destroyed after it: the world holds only a
// plain pointer to the board as its service.
struct BoardFixture : ::testing::Test {
    test::TempDir dir;
    std::unique_ptr<LocalLeaderboard> board;
    World w;
    Text* shown = nullptr;
    getScores* scores = nullptr;

    void SetUp() override { log::setQuiet(true); }
    // The board read from `file` (none: an empty one), and a getScores showing into a text.
    void open(std::string_view file = {}) {
        // The file has to be there before the board is made on its path in the next statement.
        if (!file.empty()) test::writeFile(dir / "scores.json", file);
        board = std::make_unique<LocalLeaderboard>(dir / "scores.json",
                                                   std::map<std::string, std::string>{{kTopRankedPlayers, "Top Ranked Players"}});
        w.setService<LeaderboardService>(board.get());
        Entity* e = w.createEntity("Scores");
        shown = e->addComponent<Text>();
        // The component shows nothing until it is given a text to write to, which is why the text
        // is made first on the same entity.
        scores = e->addComponent<getScores>();
        scores->userNameText = shown;
        frame();
    }
    // Polling first hands over the board's waiting answers, so the world's frame that follows
    // already works with them.
    void frame() {
        board->poll();
        w.frame(1.0 / 60);
    }
    // Makes the asynchronous load look synchronous: the callback writes to a local by reference,
    // so poll() has to run it before the return. The success flag and the error text are ignored,
    // and whatever board came with the answer is returned.
    Leaderboard loaded(const std::string& id = kTopRankedPlayers) {
        Leaderboard got;
        board->loadScores(id, 100, [&](bool, Leaderboard b, std::string) { got = std::move(b); });
        board->poll();
        return got;
    }
};

TEST_F(BoardFixture, TheFirstFrameMakesItTheInstance) {
    open();
    EXPECT_EQ(getScores::instance.get(), scores);
}

TEST_F(BoardFixture, ABoardWithNoScoresShowsTitleAndCountAlone) {
    open();
    scores->LoadUsersAndDisplay(loaded());
    EXPECT_EQ(shown->text(), "");  // the names arrive at a later frame
    frame();
    EXPECT_EQ(shown->text(), "Leaderboard loading: Top Ranked Players count = 0");
}

TEST_F(BoardFixture, EachScoreIsCreditedToItsProfileOrToTheUnknownUsersId) {
    // "ghost" has a score and no profile.
    open(R"({"boards": {"leaderboard_top_ranked_players": [{"userId": "ghost", "value": 5}, {"userId": "ann", "value": 12340}]},
             "profiles": {"ann": "ANN"}})");
    // The file lists 5 before 12340, yet the higher score is shown first, with a comma between
    // thousands: 12340 becomes 12,340. The id without a profile is wrapped as unk_ghost between
    // asterisks.
    scores->LoadUsersAndDisplay(loaded());
    frame();
    EXPECT_EQ(shown->text(), "Leaderboard loading: Top Ranked Players count = 2\n12,340 by ANN\n5 by **unk_ghost**");
}

TEST_F(BoardFixture, AnAnswerForAGoneComponentIsDropped) {
    open(R"({"boards": {"leaderboard_top_ranked_players": [{"userId": "ann", "value": 1}]}, "profiles": {}})");
    Text* elsewhere = w.createEntity("Elsewhere")->addComponent<Text>();  // outlives the component
    // The text moves to another entity because one on the destroyed entity could not be looked at
    // afterwards to see whether the late answer wrote to it.
    scores->userNameText = elsewhere;
    scores->LoadUsersAndDisplay(loaded());
    w.destroy(&scores->entity());
    // The world is run without polling the board, so the names asked for above are still on their
    // way when the component goes. Calling frame() here would deliver them too early.
    w.frame(1.0 / 60);  // gone at the end of this frame
    frame();            // the answer finds nobody
    EXPECT_FALSE(getScores::instance);
    EXPECT_EQ(elsewhere->text(), "");
}

// No board is set in this world, so the text must keep what the scene gave it, even when a loaded
// board is passed in directly.
TEST(GetScores, WithoutAServiceNothingIsAskedOrShown) {
    World w;
    Entity* e = w.createEntity("Scores");
    auto* shown = e->addComponent<Text>();
    shown->setText("scene text");
    auto* scores = e->addComponent<getScores>();
    scores->userNameText = shown;
    w.frame(1.0 / 60);
    scores->LoadUsersAndDisplay(Leaderboard{"id", "T", {}});
    w.frame(1.0 / 60);
    EXPECT_EQ(shown->text(), "scene text");
}

// Adds the window around the score block. open() has to come before build(), which hands the
// existing getScores to the screen.
struct ScreenFixture : BoardFixture {
    LeaderboardScreen* screen = nullptr;
    Text* status = nullptr;
    RectTransform* content = nullptr;
    Entity* window = nullptr;
    // The window starts closed, as in the menu.
    void build() {
        window = w.createEntity("Window");
        // Closed before the screen component is added, so the loading begins when a test opens the
        // window and not while it is being built.
        window->setActive(false);
        content = w.createEntity("Content", window)->addComponent<RectTransform>();
        // A starting height of 10 matches none of the expected results, so a rect that was never
        // resized fails the test.
        content->sizeDelta = {0, 10};
        status = w.createEntity("Status", window)->addComponent<Text>();
        screen = window->addComponent<LeaderboardScreen>();
        screen->scores = scores;
        screen->status = status;
        screen->content = content;
        // The expected height is the number of lines times 50, plus 20 of padding.
        screen->lineHeight = 50;
        screen->padding = 20;
    }
    void openWindow() {
        window->setActive(true);
        for (int i = 0; i < 3; ++i) frame();  // scores, then names, then the rect follows
    }
};

TEST_F(ScreenFixture, OpeningLoadsTheBoardAndTheScrolledRectFitsTheBlock) {
    open(R"({"boards": {"leaderboard_top_ranked_players": [{"userId": "a", "value": 30}, {"userId": "b", "value": 20}, {"userId": "c", "value": 10}]},
             "profiles": {"a": "A", "b": "B", "c": "C"}})");
    build();
    openWindow();
    EXPECT_EQ(shown->text(), "Leaderboard loading: Top Ranked Players count = 3\n30 by A\n20 by B\n10 by C");
    EXPECT_EQ(status->text(), "");
    // One title line and three scores make 4 lines: 4 * 50 + 20 = 220.
    EXPECT_FLOAT_EQ(content->sizeDelta.y, 4 * 50 + 20);
    // A score sent while it is closed shows at the next opening.
    window->setActive(false);
    // No poll follows while the window is closed; the frames of openWindow() carry the score in.
    // It adds a fifth line, so the rect grows to 270.
    board->submitScore(kTopRankedPlayers, {"d", "D"}, 40, {});
    openWindow();
    EXPECT_EQ(shown->text(), "Leaderboard loading: Top Ranked Players count = 4\n40 by D\n30 by A\n20 by B\n10 by C");
    EXPECT_FLOAT_EQ(content->sizeDelta.y, 5 * 50 + 20);
}

TEST_F(ScreenFixture, AnEmptyBoardSaysSo) {
    open();
    build();
    window->setActive(true);
    // The loading text is there as soon as the window is activated, before any frame has run.
    EXPECT_EQ(status->text(), "LOADING...");
    openWindow();
    EXPECT_EQ(shown->text(), "Leaderboard loading: Top Ranked Players count = 0");
    EXPECT_EQ(status->text(), "NO SCORES YET: PLAY A GAME!");
}

TEST_F(ScreenFixture, WithoutAServiceTheWindowSaysTheBoardIsNotThere) {
    open();
    // open() has already put the board in the world, so it is taken out again before the window is
    // built. The board object itself lives on, because frame() still polls it.
    w.setService<LeaderboardService>(nullptr);
    build();
    openWindow();
    EXPECT_EQ(status->text(), "THE LEADERBOARD IS NOT AVAILABLE");
    EXPECT_EQ(shown->text(), "");
}

TEST(LeaderboardProvider, TheScoresLiveBesideThePreferencesAndNamedAfterThem) {
    // The folder stays and the last extension gives way to .scores.json, with or without a folder
    // in front.
    EXPECT_EQ(scoresFileFor("/data/swarmfront/prefs.json"), "/data/swarmfront/prefs.scores.json");
    EXPECT_EQ(scoresFileFor("p.json"), "p.scores.json");
    test::TempDir dir;
    auto service = makeLeaderboardService(dir / "prefs.json");
    service->submitScore(kTopRankedPlayers, {"me", "PLAYER"}, 10, {});
    service->poll();
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.scores.json"));
}

TEST(LeaderboardProvider, ANamedServerIsAskedInsteadOfTheFileAndNoServerMeansTheFile) {
    test::HttpTestServer server;
    // The server's base address ends in /api and the service adds the rest of this path. A request
    // to any other path would get a 404 and the submit would not report success.
    server.route("POST", std::string("/api/leaderboards/") + kTopRankedPlayers + "/scores", test::HttpTestResponse{200, ""});
    CurlHttpClient http{HttpLimits{}};
    test::TempDir dir;
    // The named server goes first because both passes share one folder and one server. The first
    // must leave no scores file, the second creates it, and the request count stays at 1 through
    // both.
    for (bool named : {true, false}) {
        SCOPED_TRACE(named);
        auto service = makeLeaderboardService(dir / "prefs.json", named ? server.url("/api") : "", &http);
        // Empty until the callback runs, which keeps "no answer yet" apart from "answered with a
        // failure".
        std::optional<bool> ok;
        service->submitScore(kTopRankedPlayers, {"me", "PLAYER"}, 10, [&](bool good, std::string) { ok = good; });
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        // Both need polling: the client to move the network request along, the service to finish
        // its own work. After 15 seconds the loop gives up with the result still empty, and the
        // check below fails instead of hanging.
        while (!ok && std::chrono::steady_clock::now() < until) {
            http.poll();
            service->poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(ok, std::optional<bool>(true));
        EXPECT_EQ(server.requests().size(), 1u);  // the file's board never asks the server
        EXPECT_EQ(std::filesystem::exists(dir / "prefs.scores.json"), !named);
    }
}

}  // namespace
}  // namespace sf
