// The leaderboard across runs: a boss-mode game that ends in a game over sends its best score,
// and the next start's menu shows it in the leaderboard window, read back from the file.
#include <gtest/gtest.h>

#include "app/run_game.h"
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace fs = std::filesystem;

namespace {

nlohmann::json readJson(const fs::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(Leaderboard, AGameOversBestScoreIsShownOnTheNextStartsMenu) {
    const fs::path dir = fs::temp_directory_path() / ("sf-leaderboard-scenario-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string prefs = " --prefs " + (dir / "p.json").string();
    sf::test::GameExit game = sf::test::runGame("--headless --autopilot --scene BossMode --seed 2 --seconds 215" + prefs);
    ASSERT_EQ(game.code, 0) << game.out;
    const nlohmann::json saved = readJson(dir / "p.json");
    ASSERT_TRUE(saved.is_object());
    const int best = saved["values"]["HiScore"]["int"];
    const std::string id = saved["values"]["playerId"]["text"];
    ASSERT_GT(best, 0);
    nlohmann::json answered = saved;  // the consent question answered, so the tap reaches the menu
    answered["values"]["npa"] = {{"int", 1}};
    std::ofstream(dir / "p.json") << answered.dump();

    // The trophy is at the menu's top right; the window fills after two frames.
    std::ofstream(dir / "tap.jsonl") << R"({"t": 2.0, "tap": 0, "x": 498, "y": 874})" << "\n";
    sf::test::GameExit menu = sf::test::runGame("--headless --scene Menu --seconds 3 --input " + (dir / "tap.jsonl").string() +
                                                prefs + " --trace " + (dir / "t.jsonl").string());
    ASSERT_EQ(menu.code, 0) << menu.out;
    std::string shown;
    std::ifstream in(dir / "t.jsonl");
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json j = nlohmann::json::parse(line);
        if (j["ev"] == "log" && j.value("msg", "").starts_with("Leaderboard loading: ")) shown = j["msg"];
    }
    const nlohmann::json board = readJson(dir / "p.scores.json");
    fs::remove_all(dir);
    std::string formatted = std::to_string(best);
    for (int at = int(formatted.size()) - 3; at > 0; at -= 3) formatted.insert(size_t(at), ",");
    EXPECT_EQ(shown, "Leaderboard loading: Top Ranked Players count = 1\n" + formatted + " by PLAYER");
    ASSERT_TRUE(board.is_object());
    EXPECT_EQ(board["boards"]["leaderboard_top_ranked_players"][0]["userId"], id);
}

}  // namespace
