// The skin-selection record: one flag set per choice, one live record that outlives scene loads
// (a newer one replaces it), and the ship and its mirrors wearing the choice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

#include "game/player/clone_player_animation.h"
#include "game/player/current_ship_manager.h"
#include "game/player/player_controller.h"
#include "harness.h"
#include "platform/render/animator.h"

namespace sf::game {
namespace {

// Follows a skin choice from the record that holds it to the animators that show it. makeRecord()
// creates a record, sets its choice and runs a frame; later scene loads, a second record or a
// mirror coming into view then test what becomes of that choice. Log messages go to a trace file
// of the test's own, which logLines() reads back after closing it.
std::string contentDir() { return std::string(SF_SOURCE_DIR) + "/tests/game/fixtures/ship"; }

// The flag at index n belongs to ship n + 1; the default skin has none, so all seven stay false
// for it.
const char* const kFlags[] = {"isPlayerBlue",         "isPlayerOrange",   "isPlayerGreen",     "isPlayerKorvane",
                              "isPlayerSuperKorvane", "isPlayerRedCross", "isPlayerRealOrange"};

struct CurrentShip : ::testing::Test {
    // The process id keeps test processes running side by side from writing to the same file.
    std::filesystem::path tracePath = std::filesystem::temp_directory_path() /
                                      ("current-ship-" + std::to_string(::getpid()) + ".jsonl");
    test::Harness h{contentDir()};

    void SetUp() override { ASSERT_TRUE(trace::open(tracePath.c_str())); }
    void TearDown() override {
        trace::close();
        std::filesystem::remove(tracePath);
        // The skin source is shared beyond one fixture, so it is reset to keep the next test from
        // asking this one's record.
        setSkinSource({});
    }
    CurrentShipManager* makeRecord(int ship) {
        Entity* e = h.world().createEntity("ShipRecord");
        auto* m = e->addComponent<CurrentShipManager>();
        m->setShip(ship);
        h.frames(1);
        return m;
    }
    // Closing the trace completes the file before it is read, so messages logged after this call
    // are not captured; call it last.
    std::vector<std::string> logLines() {
        trace::close();
        std::vector<std::string> out;
        std::ifstream in(tracePath);
        for (std::string line; std::getline(in, line);) {
            // With exceptions off, a broken line parses to a discarded value, which is not an
            // object and is skipped.
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_object() && j.value("ev", "") == "log") out.push_back(j.value("msg", ""));
        }
        return out;
    }
    static std::vector<bool> flags(const CurrentShipManager& m) {
        return {m.def, m.ship1, m.ship2, m.ship3, m.ship4, m.ship5, m.ship6, m.ship7};
    }
};

TEST_F(CurrentShip, SetShipLeavesExactlyTheChosenFlag) {
    h.open("Ship");
    CurrentShipManager* m = makeRecord(0);
    struct Case {
        std::vector<int> picks;
        int expected;  // index into flags(): 0 is the default
    };
    // Numbers outside 0 to 7 select the default, and they also clear an earlier pick: 6 then 8
    // ends at index 0. The record is shared by the cases, so each starts with the flag left by the
    // one before.
    const Case cases[] = {{{0}, 0}, {{8}, 0}, {{-1}, 0}, {{1}, 1}, {{7}, 7}, {{5, 2}, 2}, {{3, 0}, 0}, {{6, 8}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.picks));
        for (int p : c.picks) m->setShip(p);
        std::vector<bool> want(8, false);
        want[size_t(c.expected)] = true;
        EXPECT_EQ(flags(*m), want);
        EXPECT_EQ(int(m->skin()), c.expected);
    }
}

TEST_F(CurrentShip, OutlivesASceneLoadAndTheShipWearsIt) {
    h.open("Ship");
    CurrentShipManager* m = makeRecord(3);
    // Loading the scene again would remove an ordinary entity; the record has to come through as
    // the same object.
    h.open("Ship");
    h.frames(2);
    ASSERT_EQ(CurrentShipManager::instance.get(), m);
    PlayerController* p = PlayerController::current.get();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->anim->getBool("isPlayerGreen"));
    EXPECT_EQ(p->laser.name, "ship/shot_1");
}

TEST_F(CurrentShip, ANewerRecordReplacesTheEarlierOneAndItsChoice) {
    h.open("Ship");
    CurrentShipManager* first = makeRecord(4);
    // Kept only to compare addresses, since the entity may be gone by then and must not be used.
    Entity* firstEntity = &first->entity();
    CurrentShipManager* second = makeRecord(0);
    h.frames(1);
    EXPECT_EQ(CurrentShipManager::instance.get(), second);
    EXPECT_EQ(h.world().find("ShipRecord"), &second->entity());
    EXPECT_NE(h.world().find("ShipRecord"), firstEntity);
    // The earlier choice of 4 is not carried over to the new record.
    EXPECT_EQ(selectedSkin(), ShipSkin::def);
    auto lines = logLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "error: too many ShipManagaers active"), 1);
}

TEST_F(CurrentShip, AMirrorSetsTheChosenFlagEachTimeItComesIntoSight) {
    h.open("Ship");
    CurrentShipManager* m = makeRecord(0);
    Entity* mirror = h.world().instantiate("ship/mirror", Vec3{0, 1, 0}, Quat{});
    auto* anim = mirror->getComponent<Animator>();
    for (int ship : {4, 0, 7}) {
        SCOPED_TRACE(ship);
        mirror->setActive(false);
        // Cleared by hand while hidden, so a flag found true afterwards was set when the mirror
        // came back.
        for (const char* f : kFlags) anim->setBool(f, false);
        m->setShip(ship);
        h.frames(1);
        mirror->setActive(true);
        h.frames(2);
        // Choice 4 expects only index 3 to be true, and choice 0 expects none.
        for (int n = 0; n < 7; ++n) EXPECT_EQ(anim->getBool(kFlags[n]), n + 1 == ship) << kFlags[n];
    }
}

}  // namespace
}  // namespace sf::game
