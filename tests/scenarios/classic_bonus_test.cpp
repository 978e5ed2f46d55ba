// A whole seeded run of classic mode that plays through to the first bonus stage: its fly-past
// is shot at for hits, the result is counted up with its ticks, and the award is traced.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/run_game.h"

namespace fs = std::filesystem;

namespace {

std::vector<nlohmann::json> traceOf(int seed, int seconds) {
    const fs::path dir = fs::temp_directory_path() / ("sf-bonus-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const auto done = sf::test::runGame("--headless --autopilot --scene ClassicMode --seconds " + std::to_string(seconds) +
                                        " --seed " + std::to_string(seed) + " --prefs " + (dir / "p.json").string() +
                                        " --trace " + (dir / "t.jsonl").string());
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
    // function returns the trace.
    EXPECT_EQ(done.code, 0) << done.out;
    std::vector<nlohmann::json> trace;
    std::ifstream in(dir / "t.jsonl");
    for (std::string line; std::getline(in, line);) trace.push_back(nlohmann::json::parse(line));
    fs::remove_all(dir);
    return trace;
}

TEST(ClassicBonusStage, TheFourthLevelIsABonusStageThatEndsWithItsResult) {
    const auto trace = traceOf(1, 140);
    // Levels count from 0, so 3 is the fourth; -1 means no snapshot has given a level yet.
    int level = -1, ticks = 0, resultAt = -1;
    const nlohmann::json* result = nullptr;
    for (size_t i = 0; i < trace.size(); ++i) {
        const auto& j = trace[i];
        if (j["ev"] == "state" && j.contains("level")) level = std::max(level, j["level"].get<int>());
        // Ticks count just while the highest level seen is 3, which keeps the same sound on other
        // levels out of the sum.
        if (j["ev"] == "sound" && j.value("name", "") == "points" && level == 3) ++ticks;
        // Keeps the first result only, with the level reached at that moment. The pointer stays
        // valid because the trace is const and never grows.
        if (j["ev"] == "bonusResult" && !result) {
            result = &j;
            resultAt = level;
        }
    }
    ASSERT_TRUE(result) << "no bonus result by level " << level;
    EXPECT_EQ(resultAt, 3) << "the fourth level";
    const std::string hits = (*result)["hits"];
    const bool perfect = hits == "Number of hits: 50";
    ASSERT_TRUE(perfect || hits.rfind("Total Hits: ", 0) == 0) << hits;
    // "Total Hits: " is 12 characters long, so "Total Hits: 23" yields 23. The perfect result has
    // its own wording and stands for 50.
    const int n = perfect ? 50 : std::stoi(hits.substr(12));
    EXPECT_GT(n, 10) << "the autopilot shoots the flyers down";
    // A hundred per hit plus a hundred more: 23 hits give 2400, a perfect 50 gives 5100.
    EXPECT_EQ((*result)["award"], n * 100 + 100);
    // The count-up includes a step beyond the hits, so 23 hits need at least 24 ticks.
    EXPECT_GE(ticks, n + 1) << "one tick per step of the count-up";
}

}  // namespace
