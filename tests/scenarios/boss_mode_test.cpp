// Whole seeded runs of boss mode: the autopilot flies the classic levels up to the first boss
// stage, and either shoots the boss down and keeps the skin it unlocks, or is beaten by it.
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

// Everything a test needs from one finished run, held in memory because the run's files are
// deleted before it is returned. Each trace entry must have an "ev" key; just "name" and "t" have
// fallbacks.
struct BossRun {
    int code = -1;
    std::string out;
    std::vector<nlohmann::json> trace;
    nlohmann::json prefs;
    // Game time of the first such sound, or -1.
    double first(const std::string& sound) const {
        for (auto& j : trace)
            if (j["ev"] == "sound" && j.value("name", "") == sound) return j.value("t", 0.0);
        // Below any game time, so a check such as first("BossExplode") > met fails when the sound
        // never came.
        return -1;
    }
    int count(const std::string& sound) const {
        int n = 0;
        for (auto& j : trace) n += j["ev"] == "sound" && j.value("name", "") == sound;
        return n;
    }
};

BossRun play(int seed, double seconds) {
    // The process id keeps test processes running side by side out of each other's files.
    fs::path dir = fs::temp_directory_path() / ("sf-boss-scenario-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string cmd = "--headless --autopilot --scene BossMode --seed " + std::to_string(seed) + " --seconds " +
                            std::to_string(seconds) + " --prefs " + (dir / "p.json").string() + " --trace " +
                            (dir / "t.jsonl").string();
    sf::test::GameExit done = sf::test::runGame(cmd);
    BossRun r;
    r.code = done.code;
    r.out = done.out;
    std::ifstream in(dir / "t.jsonl");
    for (std::string line; std::getline(in, line);) r.trace.push_back(nlohmann::json::parse(line));
    std::ifstream p(dir / "p.json");
    // With exceptions off, a missing or broken file gives a discarded value instead of a throw,
    // which is why the tests assert is_object() before looking inside.
    r.prefs = nlohmann::json::parse(p, nullptr, false);
    fs::remove_all(dir);
    return r;
}

TEST(BossMode, TheAutopilotShootsTheFirstBossDownAndTheUnlockIsSaved) {
    // Seed and length belong together: seed 1 wins within 200 seconds, while seed 2 below loses
    // within 215. A change to play can shift either outcome.
    BossRun r = play(1, 200);
    ASSERT_EQ(r.code, 0) << r.out;
    const double met = r.first("boss_encounter");
    ASSERT_GT(met, 0) << "never reached the boss stage";
    EXPECT_GT(r.first("BossExplode"), met);
    EXPECT_EQ(r.count("BossExplode"), 3);  // one death chain
    ASSERT_TRUE(r.prefs.is_object());
    // On a non-const object a missing key reads as null, so an absent unlock fails this comparison
    // without throwing.
    EXPECT_EQ(r.prefs["values"]["ship1unlocked"]["text"], "ship1") << r.prefs.dump();
    EXPECT_FALSE(r.prefs["values"].contains("ship2unlocked"));
    for (auto& j : r.trace)
        if (j["ev"] == "log") {
            EXPECT_NE(j["level"], "error") << j.dump();
        }
}

TEST(BossMode, WhenTheBossWinsNothingIsUnlocked) {
    BossRun r = play(2, 215);
    ASSERT_EQ(r.code, 0) << r.out;
    const double met = r.first("boss_encounter");
    ASSERT_GT(met, 0) << "never reached the boss stage";
    // The loss must come after the boss was met, so a run that ends on an earlier level does not
    // count.
    EXPECT_GT(r.first("gameover"), met);
    EXPECT_EQ(r.count("BossExplode"), 0);
    ASSERT_TRUE(r.prefs.is_object());
    // Also holds when "values" is absent altogether, as contains() is false on null.
    EXPECT_FALSE(r.prefs["values"].contains("ship1unlocked")) << r.prefs.dump();
}

}  // namespace
