// The automated test run, headless for two minutes of game time: from the menu through the level
// select into boss mode, where it keeps playing with its lives pinned and the guns on.
#include <gtest/gtest.h>

#include "app/run_game.h"
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

TEST(AutoTest, TwoMinutesFromTheMenuEndInBossModeWithTheLivesPinned) {
    const fs::path dir = fs::temp_directory_path() / ("sf-autotest-scenario-" + std::to_string(getpid()));
    fs::create_directories(dir);
    sf::test::GameExit done = sf::test::runGame("--headless --autotest --seed 3 --seconds 120 --prefs " +
                                                (dir / "p.json").string() + " --trace " + (dir / "t.jsonl").string());
    std::vector<nlohmann::json> trace;
    std::ifstream in(dir / "t.jsonl");
    for (std::string line; std::getline(in, line);) trace.push_back(nlohmann::json::parse(line));
    fs::remove_all(dir);
    ASSERT_EQ(done.code, 0) << done.out;

    std::vector<std::string> scenes;
    double bossAt = -1;
    for (auto& j : trace)
        if (j["ev"] == "scene") {
            scenes.push_back(j["name"]);
            if (j["name"] == "BossMode") bossAt = j.value("t", -1.0);
        }
    EXPECT_EQ(scenes, (std::vector<std::string>{"Menu", "LevelSelect", "BossMode"}));
    EXPECT_NEAR(bossAt, 5, 0.1);

    // From ten seconds on, every snapshot is in boss mode with lives near 999 (a hit still costs
    // one), and the first of them shows exactly 999.
    int snapshots = 0, shots = 0;
    for (auto& j : trace) {
        const double t = j.value("t", 0.0);
        if (j["ev"] == "state" && t >= 10.5) {
            EXPECT_EQ(j["scene"], "BossMode") << j.dump();
            ASSERT_TRUE(j.contains("lives")) << j.dump();
            if (snapshots++ == 0) {
                EXPECT_EQ(j["lives"], 999) << j.dump();
            }
            EXPECT_GT(j["lives"].get<int>(), 900) << j.dump();
        }
        if (j["ev"] == "sound" && j.value("name", "") == "player_laser" && t > 10.5) ++shots;
        if (j["ev"] == "log") {
            EXPECT_NE(j["level"], "error") << j.dump();
        }
    }
    EXPECT_GE(snapshots, 100);  // one a second to the end
    EXPECT_GT(shots, 50);       // nobody touches the ship: the automatic fire shoots
}

}  // namespace
