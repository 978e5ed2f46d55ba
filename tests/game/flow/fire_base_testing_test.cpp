// The automated run's walk through the scenes, timed on game time, from the menu and from
// another scene.
#include "game/flow/fire_base_testing.h"

#include <gtest/gtest.h>

#include "game/flow/game_manager.h"
#include "game/player/player_controller.h"
#include "harness.h"

using namespace sf;
using namespace sf::game;

namespace {

struct Visit {
    std::string scene;
    double at;  // game seconds after the opening frame
};

struct AutoTestFixture : ::testing::Test {
    test::Harness h{std::string(SF_SOURCE_DIR) + "/tests/game/fixtures/autotest"};
    std::vector<Visit> visits;
    double start = 0;
    // What the ship and the manager look like once the tester is done, noted at each frame.
    double pinnedAt = -1;

    void run(const std::string& scene, double seconds) {
        h.open(scene);
        h.frames(1);
        start = h.world().time().time;
        visits.push_back({scene, 0});
        while (h.world().time().time - start < seconds) {
            h.frames(1);
            const double t = h.world().time().time - start;
            if (h.world().activeScene() != visits.back().scene) visits.push_back({h.world().activeScene(), t});
            GameManager* g = GameManager::current.get();
            PlayerController* p = PlayerController::current.get();
            if (pinnedAt < 0 && g && p && g->lives == 999 && p->autofire && p->TestingFirebase) pinnedAt = t;
        }
    }
    std::vector<std::string> scenes() const {
        std::vector<std::string> out;
        for (const Visit& v : visits) out.push_back(v.scene);
        return out;
    }
};

constexpr double kFrame = 1.0 / 60;

TEST_F(AutoTestFixture, FromTheMenuItWalksThroughLevelSelectAndPinsTheLivesAtTenSeconds) {
    run("Menu", 12);
    ASSERT_EQ(scenes(), (std::vector<std::string>{"Menu", "LevelSelect", "BossMode"}));
    EXPECT_LE(visits[1].at, 2 * kFrame);  // two ends of frame, then the switch
    EXPECT_NEAR(visits[2].at - visits[1].at, 5, 2 * kFrame);
    EXPECT_NEAR(pinnedAt, 10, 3 * kFrame);
    ASSERT_TRUE(h.world().find("Tester"));  // carried through both loads
    EXPECT_EQ(h.world().find("MenuMarker"), nullptr);
}

TEST_F(AutoTestFixture, FromAnotherSceneItGoesStraightToBossModeAfterFiveSeconds) {
    run("Other", 12);
    ASSERT_EQ(scenes(), (std::vector<std::string>{"Other", "BossMode"}));
    EXPECT_NEAR(visits[1].at, 5, 2 * kFrame);
    EXPECT_NEAR(pinnedAt, 10, 3 * kFrame);
}

TEST_F(AutoTestFixture, AddedAtRunTimeItNotesTheSceneJustOpened) {
    h.open("LevelSelect");
    enableFireBaseTesting(h.world());
    for (int i = 0; i < 6 * 60 && h.world().activeScene() == "LevelSelect"; ++i) h.frames(1);
    EXPECT_EQ(h.world().activeScene(), "BossMode");
    EXPECT_NEAR(h.world().time().time, 5, 3 * kFrame);
}

}  // namespace
