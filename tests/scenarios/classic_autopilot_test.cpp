// Whole runs of the real game, seeded and headless, checked through their traces.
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

struct GameRun {
    int code = -1;
    std::string out;
    std::vector<nlohmann::json> trace;
    // An empty name counts every event of that kind; otherwise the entry's name must match too,
    // and an entry without one compares as "".
    int count(const std::string& ev, const std::string& name = "") const {
        int n = 0;
        for (auto& j : trace)
            if (j["ev"] == ev && (name.empty() || j.value("name", "") == name)) ++n;
        return n;
    }
    // The highest value a snapshot ever showed, not the last one, so a later drop does not hide
    // it. It stays -1 if no snapshot has the key, which fails the lower bounds in the tests.
    int maxState(const std::string& key) const {
        int m = -1;
        for (auto& j : trace)
            if (j["ev"] == "state" && j.contains(key)) m = std::max(m, j[key].get<int>());
        return m;
    }
};

GameRun play(const std::string& args) {
    fs::path dir = fs::temp_directory_path() / ("sf-scenario-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string cmd = "--headless " + args + " --prefs " + (dir / "p.json").string() + " --trace " +
                      (dir / "t.jsonl").string();
    sf::test::GameExit done = sf::test::runGame(cmd);
    GameRun r;
    r.code = done.code;
    r.out = done.out;
    std::ifstream in(dir / "t.jsonl");
    for (std::string line; std::getline(in, line);) r.trace.push_back(nlohmann::json::parse(line));
    // Removing the prefs along with the trace lets the next run in this process start without
    // saved data from this one; the same-seed test plays twice and depends on that.
    fs::remove_all(dir);
    return r;
}

TEST(ClassicMode, TheAutopilotClearsTheFirstLevelAndReachesTheSecond) {
    GameRun r = play("--autopilot --scene ClassicMode --seconds 60 --seed 1");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_GE(r.count("sound", "waveup"), 2);      // waves of level 1 came and went
    EXPECT_GE(r.count("sound", "explosion"), 20);  // enemies were shot down
    EXPECT_GE(r.maxState("level"), 1);             // and the game moved on to level 2
    EXPECT_GT(r.maxState("score"), 1000);
    bool advanced = false;
    // The message must match the game's log text exactly, so rewording it there breaks this check.
    for (auto& j : r.trace) advanced |= j["ev"] == "log" && j["msg"] == "CLASSIC NEXT LEVEL";
    EXPECT_TRUE(advanced);
    for (auto& j : r.trace) {
        if (j["ev"] == "log") {
            EXPECT_NE(j["level"], "error") << j.dump();
        }
    }
}

TEST(ClassicMode, TheSameSeedPlaysTheSameGame) {
    GameRun a = play("--autopilot --scene ClassicMode --seconds 20 --seed 5");
    GameRun b = play("--autopilot --scene ClassicMode --seconds 20 --seed 5");
    ASSERT_EQ(a.code, 0) << a.out;
    // Checked before the loop because a's size also bounds the index into b; an assert stops here
    // if the lengths differ.
    ASSERT_EQ(a.trace.size(), b.trace.size());
    // Whole entries are compared, times and values included, and the assert stops at the first
    // difference, since later ones would mostly follow from it.
    for (size_t i = 0; i < a.trace.size(); ++i) ASSERT_EQ(a.trace[i], b.trace[i]) << "first difference at line " << i;
}

}  // namespace
