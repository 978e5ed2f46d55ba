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
    int livesBefore = 0, livesAfter = 0;
};

// The first capture that is followed by a release and a rescue, with the lives around it.
std::optional<Rescue> findRescue(const std::vector<nlohmann::json>& trace) {
    std::optional<Rescue> r;
    int lives = -1;
    for (const auto& j : trace) {
        const std::string ev = j["ev"];
        if (ev == "state") {
            lives = j["lives"];
            if (r && r->released > 0 && r->livesAfter < 0) r->livesAfter = lives;
        } else if (ev == "capture") {
            if (!r || r->released > 0) r = Rescue{j["t"], 0, 0, lives, -1};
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
    // Captures come late and by chance: the first of these seeds that shows one is the scenario.
    std::optional<Rescue> found;
    int seed = 0;
    for (int s : {6, 7, 11, 1, 10, 2, 3, 4}) {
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
    EXPECT_EQ(found->livesAfter, found->livesBefore - 1) << "the capture cost the ship";
}

}  // namespace
