// A whole seeded run of classic mode in which a tractor-beam enemy takes the ship and a later
// kill of its carrier gives the player a dual ship, told by the trace: "capture", then
// "release" when the carrier goes down, then "rescue" when the ship collects the freed one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/run_game.h"

namespace fs = std::filesystem;

namespace {

std::vector<nlohmann::json> traceOf(int seed, int seconds) {
    const fs::path dir = fs::temp_directory_path() / ("sf-capture-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const auto done = sf::test::runGame("--headless --autopilot --scene ClassicMode --seconds " + std::to_string(seconds) +
                                        " --seed " + std::to_string(seed) + " --prefs " + (dir / "p.json").string() +
                                        " --trace " + (dir / "t.jsonl").string());
    EXPECT_EQ(done.code, 0) << done.out;
    std::vector<nlohmann::json> trace;
    std::ifstream in(dir / "t.jsonl");
    for (std::string line; std::getline(in, line);) trace.push_back(nlohmann::json::parse(line));
    fs::remove_all(dir);
    return trace;
}

struct Rescue {
    double captured = 0, released = 0, rescued = 0;
    bool shipLost = false;  // the beam took the ship ("whirlsuckup") before the release
};

// The first capture that is followed by a release and a rescue.
std::optional<Rescue> findRescue(const std::vector<nlohmann::json>& trace) {
    std::optional<Rescue> r;
    for (const auto& j : trace) {
        const std::string ev = j["ev"];
        if (ev == "capture") {
            if (!r || r->released > 0) r = Rescue{j["t"], 0, 0, false};
        } else if (ev == "sound" && j["name"] == "whirlsuckup" && r && r->released == 0) {
            r->shipLost = true;
        } else if (ev == "release" && r && r->released == 0) {
            r->released = j["t"];
        } else if (ev == "rescue" && r && r->released > 0) {
            r->rescued = j["t"];
            return r;
        }
    }
    return std::nullopt;
}

TEST(ClassicMode, ACapturedShipIsWonBackAsADualShipByShootingItsCarrier) {
    // Captures come late and by chance, and a freed ship is caught only now and then: the first
    // seed that shows one is the scenario (32 today; the others stand by for changes in play).
    std::optional<Rescue> found;
    int seed = 0;
    std::vector<int> seeds{32};
    for (int s = 1; s <= 40; ++s) seeds.push_back(s);
    for (int s : seeds) {
        found = findRescue(traceOf(s, 300));
        if (found) {
            seed = s;
            break;
        }
    }
    ASSERT_TRUE(found) << "no seed showed a capture won back";
    SCOPED_TRACE(seed);
    EXPECT_LT(found->captured, found->released);
    EXPECT_LT(found->released, found->rescued);
    EXPECT_LT(found->rescued - found->released, 6) << "the freed ship is caught on its way down";
    EXPECT_TRUE(found->shipLost) << "the capture cost the ship";
}

}  // namespace
