// The wave sequencer: groups spawned count times at the wave's rate, each after the previous
// one is cleared; the wave banner; the longer start of a scene's first level; the fly-by after
// the last wave, held back by the continue panel and skipped without a ship; and the first-wave
// reading of the game manager's level check.
#include <gtest/gtest.h>

#include "game/fixtures/waves/waves_scene.h"
#include "game/flow/wave_spawner.h"
#include "platform/ui/text.h"

using namespace sf;
using namespace sf::game;

namespace {

constexpr double kFrame = 1.0 / 60;

struct Waves : waves_fixture::PlayScene {
    // The level the game manager puts up at its first frame, and its sequencer.
    waveSpawner* startLevel(const std::string& path) {
        gm().levels = {waves_fixture::templ(path)};
        frames(1);
        return sequencer();
    }
    waveSpawner* sequencer() {
        Entity* level = gm().thelevel.get();
        return level ? level->getComponent<waveSpawner>() : nullptr;
    }
    // Groups under the sequencer still holding their enemy.
    std::vector<Entity*> liveGroups() {
        std::vector<Entity*> out;
        for (Entity* g : gm().thelevel->children())
            if (Entity* e = g->findChild("Enemy"); e && !e->isDestroying()) out.push_back(g);
        return out;
    }
    // Steps until a group holding an enemy appears; the time that took, or -1.
    double untilGroup(double limit) {
        bool found = false;
        double t = until([&] { return found = !liveGroups().empty(); }, limit);
        return found ? t : -1;
    }
    void clearGroups() {
        for (Entity* g : liveGroups()) world().destroy(g->findChild("Enemy"));
    }
    PlayerController& ship() { return *PlayerController::current; }
    bool windowUp() { return gm().missionComplete->activeSelf(); }
};

TEST_F(Waves, GroupsComeAtTheWavesRateEachAfterThePreviousIsCleared) {
    waveSpawner* w = startLevel("levels/three_groups");
    ASSERT_TRUE(w);
    // A scene's first level waits 3 s, then 1 / rate = 2 s before the first group.
    EXPECT_NEAR(untilGroup(8), 5.0, 3 * kFrame);
    for (int group = 2; group <= 3; ++group) {
        seconds(1);
        EXPECT_EQ(liveGroups().size(), 1u) << "one group at a time";
        clearGroups();
        EXPECT_NEAR(untilGroup(5), 2.0, 3 * kFrame) << "group " << group;
    }
    EXPECT_EQ(gm().thelevel->childCount(), 3u) << "three groups";
    clearGroups();
    seconds(6);
    EXPECT_EQ(gm().thelevel->childCount(), 3u) << "the wave is over";
    EXPECT_EQ(w->nextWave, 2) << "past the last wave, the sequencer idles";
    EXPECT_EQ(w->state, waveSpawner::spawnState::counting);
    EXPECT_TRUE(windowUp()) << "the fly-by led to the level-complete window";
}

TEST_F(Waves, TheBannerShowsTheWaveNameAndTheNumberOfWaves) {
    startLevel("levels/five_waves");
    Entity* banner = &gm()._waves->entity();
    EXPECT_FALSE(banner->activeSelf());
    std::vector<std::string> shown;
    for (int i = 0; i < 40 * 60 && !windowUp(); ++i) {
        frames(1);
        if (banner->activeSelf() && (shown.empty() || shown.back() != gm()._waves->text()))
            shown.push_back(gm()._waves->text());
        clearGroups();
    }
    EXPECT_TRUE(windowUp());
    // Absent names show nothing; an empty one is a name.
    EXPECT_EQ(shown, (std::vector<std::string>{" WAVE \n 2/5", " WAVE \n /5", " WAVE \n last/5"}));
    EXPECT_FALSE(banner->activeSelf()) << "each banner goes when its wave's first group comes";
}

TEST_F(Waves, OnlyTheFirstLevelOfAFreshSceneStartsLate) {
    gm().levels = {waves_fixture::templ("levels/one_wave"), waves_fixture::templ("levels/one_wave")};
    frames(1);
    EXPECT_NEAR(untilGroup(6), 3.1, 3 * kFrame);
    clearGroups();
    until([&] { return windowUp(); }, 8);
    ASSERT_TRUE(windowUp());
    ASSERT_GT(world().time().time, 5.0);
    gm().startRoutine("nextLevel");
    frames(1);
    EXPECT_EQ(gm().level, 1);
    EXPECT_NEAR(untilGroup(6), 0.1, 3 * kFrame);
}

TEST_F(Waves, TheFlyByWaitsForTheContinuePanelToClose) {
    startLevel("levels/one_wave");
    untilGroup(6);
    gm().rewardVideo->setActive(true);
    clearGroups();
    seconds(5);
    EXPECT_TRUE(ship().canMove) << "no fly-by while the continue panel is up";
    EXPECT_FALSE(windowUp());
    gm().rewardVideo->setActive(false);
    seconds(0.5);
    EXPECT_FALSE(ship().canMove) << "the fly-by is under way";
    seconds(3);
    EXPECT_TRUE(windowUp());
}

TEST_F(Waves, WithoutAnActiveShipThereIsNoFlyByAndNoLevelCompleteWindow) {
    waveSpawner* w = startLevel("levels/one_wave");
    untilGroup(6);
    ship().entity().setActive(false);
    clearGroups();
    seconds(8);
    EXPECT_FALSE(windowUp());
    EXPECT_EQ(w->nextWave, 2);
    EXPECT_EQ(w->state, waveSpawner::spawnState::counting);
}

TEST_F(Waves, ABonusLastWaveIsSwappedForOneOfTheAlternatives) {
    waveSpawner* w = startLevel("levels/bonus_last");
    EXPECT_EQ(w->waves.back().enemy.name, "groups/bonus_alt");
    EXPECT_EQ(w->waves.front().enemy.name, "groups/one_enemy");
    // A live bonus group counts as alive between two searches.
    untilGroup(6);
    clearGroups();
    bool bonusUp = false;
    until([&] { return bonusUp = world().anyWithTag("bonusRound"); }, 6);
    ASSERT_TRUE(bonusUp);
    seconds(1);
    EXPECT_TRUE(w->EnemyIsAlive());
}

TEST_F(Waves, SpawningWithoutSpawnPointsIsReportedAsAnError) {
    frames(1);  // the game manager starts with no level of its own
    for (auto [path, logged] : {std::pair{"levels/five_waves", true}, std::pair{"levels/one_wave", false}}) {
        SCOPED_TRACE(path);
        waves_fixture::LogCapture log;
        if (gm().thelevel) world().destroy(gm().thelevel.get());
        gm().thelevel = world().instantiate(path, {}, Quat{}, gm().LevelHolder.get());
        untilGroup(6);
        EXPECT_EQ(log.saw("0 spawnpoints ref"), logged);
    }
}

TEST_F(Waves, DisablingTheSequencerClearsItsGroupsAndStartsOver) {
    waveSpawner* w = startLevel("levels/three_groups");
    untilGroup(8);
    w->setEnabled(false);
    EXPECT_EQ(w->nextWave, 0);
    EXPECT_FLOAT_EQ(w->waveCountDown, 1.5f);
    frames(1);
    EXPECT_EQ(gm().thelevel->childCount(), 0u);
}

TEST_F(Waves, TheLevelCheckReadsTheFirstWaveThroughTheSequencer) {
    frames(1);
    gm().levels = {waves_fixture::templ("levels/one_wave"), waves_fixture::templ("levels/five_waves")};
    EXPECT_NO_THROW(gm().checkMissingLevels());
    for (const char* missing : {"levels/empty", "levels/plain"}) {
        SCOPED_TRACE(missing);
        gm().levels = {waves_fixture::templ("levels/one_wave"), waves_fixture::templ(missing)};
        try {
            gm().checkMissingLevels();
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Wave cannot be emtpy.", 0), 0u) << e.what();
        }
    }
    Entity* level = world().instantiate("levels/one_wave", {}, Quat{}, nullptr);
    EXPECT_TRUE(hasFirstWave(*level));
}

}  // namespace
