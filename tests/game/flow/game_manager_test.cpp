// The game manager in a play scene without a ship: creation, level set-up, life icons, flags,
// losing and regaining lives, level completion, advancing (and wrapping), boss-mode progress,
// the first-wave check and the game-over count-up.
#include <gtest/gtest.h>

#include "game/fixtures/flow/flow_support.h"
#include "game/flow/game_manager.h"
#include "game/flow/score_manager.h"
#include "harness.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

using namespace sf;
using namespace sf::game;

namespace {

// Tests open a scene through open(), then call the manager's methods or start its routines by
// name, and let frames pass for the parts that finish later. Results are read from the scene
// nodes, the prefs store, the captured trace and the LevelTracker asset. The tracker, the probe
// counters and the first-wave reader are shared beyond one test, so SetUp resets them before any
// scene exists. Stored prefs and _lastLevel must be written before the scene opens, because
// creation and set-up read them; manager fields that set-up reads, such as lives, go in
// beforeStart.
struct FlowFixture : ::testing::Test {
    test::Harness h{flow_fixture::contentDir()};
    flow_fixture::TraceCapture trace;
    GameManager* gm = nullptr;
    LevelTracker& tracker = sharedAsset<LevelTracker>("LevelTracker");

    // Taken while the fixture is constructed, before SetUp clears the reader, so TearDown can put
    // the registered one back for later tests.
    FirstWaveReader registered = firstWaveReader();

    // The fixture's level templates hold no wave sequencer: no reader unless a test sets one.
    void SetUp() override {
        // Boss mode starts at _lastLevel, so a value left by an earlier test would open the wrong
        // level.
        tracker = {};
        flow_fixture::FlowRunOnActiveProbe::calls = 0;
        flow_fixture::FlowLevelProbe::created = 0;
        setFirstWaveReader({});
    }
    void TearDown() override { setFirstWaveReader(registered); }

    // Opens a scene; `beforeStart` runs after creation and before the first frame.
    void open(const char* scene = "G1Flow", const std::function<void()>& beforeStart = {}) {
        h.open(scene);
        // The manager exists as soon as the scene is open, but its level set-up waits for the
        // first frame; beforeStart runs in that gap.
        gm = GameManager::current.get();
        ASSERT_TRUE(gm);
        if (beforeStart) beforeStart();
        h.frames(1);
    }
    Prefs& prefs() { return h.engine.prefs(); }
    // The path is relative to the Play root, as in HUD/Caption.
    Entity* node(const std::string& path) { return h.world().find("Play")->findChild(path); }
    std::string caption() { return node("HUD/Caption")->getComponent<Text>()->text(); }
    // Counts each icon's own active flag, whatever the state of its parents.
    int litIcons() {
        int n = 0;
        for (auto& icon : gm->lifes) n += icon->activeSelf();
        return n;
    }
    std::vector<bool> lit(const std::vector<Ref<Entity>>& list) {
        std::vector<bool> out;
        for (auto& e : list) out.push_back(e->activeSelf());
        return out;
    }
    // Children already marked for destruction are left out, so a finished level on its way out is
    // not listed beside its successor.
    std::vector<std::string> levelsUnderHolder() {
        std::vector<std::string> out;
        for (Entity* c : gm->LevelHolder->children())
            if (!c->isDestroying()) out.push_back(c->name);
        return out;
    }
    // Starting the routine runs its first part at once; the two frames let it replace the level as
    // well.
    void runNextLevel() {
        gm->startRoutine("nextLevel");
        h.frames(2);
    }
};

TEST_F(FlowFixture, CreationOnAnEmptyStore) {
    open();
    // The -1 default would come back if the key were missing, so 0 here means that creation really
    // stored a zero.
    EXPECT_EQ(prefs().getInt("arcade", -1), 0);
    EXPECT_TRUE(prefs().has("arcade"));
    EXPECT_FALSE(gm->vibrate);
    EXPECT_FALSE(gm->joystick->activeSelf());
    EXPECT_TRUE(prefs().has("TimeSinceLastPlay"));
    EXPECT_FLOAT_EQ(prefs().getFloat("TimeSinceLastPlay", -1), gm->AppStartTime);
    // The bottom-left corner of the view at z = 0: x -2.742 (9.75 * 9 / 16 / 2), y 1.125 - 4.875.
    EXPECT_NEAR(gm->levelBounds.x, -2.742f, 0.002f);
    EXPECT_NEAR(gm->levelBounds.y, -3.75f, 0.002f);
    EXPECT_EQ(gm->levelBounds, computeLevelBounds());
}

TEST_F(FlowFixture, CreationReadsTheStoredFlagsAndKeepsProgress) {
    prefs().setFlag("vibrateOff");
    prefs().setFlag("joystick");
    prefs().setInt("arcade", 5);
    open();
    // vibrate is true when the vibrateOff key is present and false on an empty store, so the field
    // follows the key's presence and not its wording.
    EXPECT_TRUE(gm->vibrate);
    EXPECT_TRUE(gm->joystick->activeSelf());
    // Creation writes the zero only when no progress is stored; an existing 5 must survive.
    EXPECT_EQ(prefs().getInt("arcade"), 5);
}

TEST_F(FlowFixture, FirstFrameSetsUpTheFirstLevel) {
    open();
    EXPECT_EQ(gm->level, 0);
    EXPECT_FALSE(gm->arcade);
    EXPECT_EQ(gm->m_Scene, "G1Flow");
    EXPECT_EQ(caption(), "Level 1");
    EXPECT_EQ(levelsUnderHolder(), std::vector<std::string>{"L0"});
    EXPECT_EQ(gm->thelevel->position(), gm->entity().position());
    // The probe counts levels that came alive, so 1 also rules out a second copy made during
    // set-up.
    EXPECT_EQ(flow_fixture::FlowLevelProbe::created, 1);
    EXPECT_EQ(lit(gm->flags), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(litIcons(), 3);
    EXPECT_TRUE(gm->RemoveIfNotLevel1[0]->activeSelf());
}

// Set-up lights the icons once, in the first frame, so each row needs its own harness with lives
// written between opening and that frame. With 12 lives the ten icons are all lit and nothing past
// the last one is touched.
TEST_F(FlowFixture, LifeIconsAtSetUpFollowLivesUpToTheTenIcons) {
    const std::vector<std::pair<int, int>> cases = {{0, 0}, {3, 3}, {10, 10}, {12, 10}};
    for (auto [lives, shown] : cases) {
        SCOPED_TRACE("lives " + std::to_string(lives));
        test::Harness fresh{flow_fixture::contentDir()};
        fresh.open("G1Flow");
        GameManager* g = GameManager::current.get();
        g->lives = lives;
        fresh.frames(1);
        int n = 0;
        for (int i = 0; i < 10; ++i) {
            n += g->lifes[size_t(i)]->activeSelf();
            EXPECT_EQ(g->lifes[size_t(i)]->activeSelf(), i < shown) << "icon " << i;
        }
        EXPECT_EQ(n, shown);
    }
}

// liveUpdate only switches icons on: six are lit at set-up, and dropping lives to 2 still leaves
// six. Darkening an icon is left to respawn and reloadLevel.
TEST_F(FlowFixture, LiveUpdateNeverDarkensAndPlayerAddStopsAtTen) {
    open("G1Flow", [&] { gm->lives = 6; });
    gm->lives = 2;
    gm->liveUpdate();
    EXPECT_EQ(litIcons(), 6);

    // playerAdd at ten lives must leave the count at 10, though the four icons still dark light
    // up.
    gm->lives = 10;
    gm->startRoutine("playerAdd");
    h.frames(2);
    EXPECT_EQ(gm->lives, 10);
    EXPECT_EQ(litIcons(), 10);
}

TEST_F(FlowFixture, RespawnTakesALifeAtOnceAndDarkensItsIconAfterTwoAndAHalfSeconds) {
    open();
    gm->startRoutine("respawn");
    // The life goes before any frame runs; only the icon waits.
    EXPECT_EQ(gm->lives, 2);
    h.frames(144);  // 2.4 s
    // The icon to darken has the index of the new life count: 3 lives become 2, so lifes[2] goes
    // out. It is still lit after 144 frames and must be dark after 152, about 2.53 s.
    EXPECT_TRUE(gm->lifes[2]->activeSelf());
    h.frames(8);
    EXPECT_FALSE(gm->lifes[2]->activeSelf());
    EXPECT_EQ(lit(gm->lifes)[0], true);
    EXPECT_EQ(lit(gm->lifes)[1], true);
    EXPECT_EQ(gm->lives, 2);
}

TEST_F(FlowFixture, AContinueTakesOneLifeAndGivesOneBackSoLivesStayTheSame) {
    // What rewardLife starts when the ship is dead: playerAdd and respawn in the same frame.
    open("G1Flow", [&] { gm->lives = 0; });
    // playerAdd is started first but adds its life only when the frame runs, while respawn
    // subtracts at once. Lives therefore go 0, -1, 0, and the -1 in between is expected.
    gm->startRoutine("playerAdd");
    gm->startRoutine("respawn");
    EXPECT_EQ(gm->lives, -1);
    h.frames(1);
    EXPECT_EQ(gm->lives, 0);
    // 160 frames pass the 2.5 s at which respawn darkens an icon, so its late part is covered too.
    h.frames(160);
    EXPECT_EQ(gm->lives, 0);
    EXPECT_EQ(litIcons(), 0);
}

TEST_F(FlowFixture, RewardLifeWithoutADeadShipOnlyAddsALife) {
    open("G1Flow", [&] { gm->lives = 0; });
    gm->rewardLife();
    // 200 frames is well past respawn's 2.5 s, so a respawn started here by mistake would show up
    // in the life count or the icon.
    h.frames(200);
    EXPECT_EQ(gm->lives, 1);
    EXPECT_TRUE(gm->lifes[0]->activeSelf());
}

TEST_F(FlowFixture, FlagsLightUpToTheLevelAndStopQuietlyAtTheEnd) {
    open();
    // The number of lit flags is level + 1, held to the three that exist: level 1 lights two, and
    // level 7 lights three without reading past the list.
    const std::vector<std::pair<int, std::vector<bool>>> cases = {
        {0, {true, false, false}}, {1, {true, true, false}}, {2, {true, true, true}}, {7, {true, true, true}}};
    for (auto& [level, want] : cases) {
        gm->level = level;
        gm->runflags();
        EXPECT_EQ(lit(gm->flags), want) << "level " << level;
    }
    gm->_flag_reset();
    EXPECT_EQ(lit(gm->flags), (std::vector<bool>{false, false, false}));
}

TEST_F(FlowFixture, NextLevelAdvancesToTheNextTemplate) {
    open();
    // Both are switched on first so that the checks below can see the advance close them.
    node("MissionComplete")->setActive(true);
    node("Transition")->setActive(true);
    gm->startRoutine("nextLevel");
    // These checks run before any frame, so the level number, caption, windows and log lines must
    // all be done in the part of the routine that runs at once.
    EXPECT_EQ(gm->level, 1);
    EXPECT_EQ(caption(), "Level 2");  // counted from 1, as the two lit flags count
    EXPECT_FALSE(gm->missionComplete->activeSelf());
    EXPECT_FALSE(gm->transition_img->activeSelf());
    EXPECT_EQ(lit(gm->BackGroundWorlds), (std::vector<bool>{true, false}));
    EXPECT_TRUE(trace.logged(std::string(32, '*') + "1"));
    // The saved level is the value stored under arcade, which creation set to 0 and classic mode
    // leaves alone.
    EXPECT_TRUE(trace.logged("SAVED LEVEL: 0 CURRENT LEVEL: 1"));
    // The level object, the flags and the tracker are checked only after two frames, once the
    // routine has run on.
    h.frames(2);
    EXPECT_EQ(levelsUnderHolder(), std::vector<std::string>{"L1"});
    EXPECT_EQ(lit(gm->flags), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(tracker._lastLevel, 1);
    EXPECT_EQ(tracker.arcadeLevelSaved, 1);
    EXPECT_EQ(prefs().getInt("arcade"), 0);  // classic mode stores no progress

    runNextLevel();
    EXPECT_EQ(caption(), "Level 3");
    // Level 1 still shows the first background; reaching level 2 switches to the second and leaves
    // worldCount at 0.
    EXPECT_EQ(lit(gm->BackGroundWorlds), (std::vector<bool>{false, true}));
    EXPECT_EQ(gm->worldCount, 0);
    EXPECT_EQ(levelsUnderHolder(), std::vector<std::string>{"L2"});
}

TEST_F(FlowFixture, NextLevelWrapsToZeroAfterLevel200) {
    for (const char* scene : {"G1Flow", "BossMode"}) {
        SCOPED_TRACE(scene);
        test::Harness fresh{flow_fixture::contentDir()};
        fresh.engine.prefs().setInt("arcade", 150);
        tracker = {};
        fresh.open(scene);
        GameManager* g = GameManager::current.get();
        fresh.frames(1);
        // Both values are set after the first frame, so set-up still runs at level 0 and only the
        // advance meets 200.
        g->level = 200;
        tracker._lastLevel = 200;
        g->startRoutine("nextLevel");
        fresh.frames(2);
        EXPECT_EQ(g->level, 0);
        EXPECT_EQ(tracker._lastLevel, 0);
        // The last child is the level just made, whatever may still stand before it under the
        // holder.
        EXPECT_EQ(g->LevelHolder->children().back()->name, "L0");
        // Boss mode stores the wrapped 0 even though 150 is higher, unlike an ordinary advance,
        // which never lowers the stored value. Classic mode leaves the 150 untouched.
        EXPECT_EQ(fresh.engine.prefs().getInt("arcade"), g->arcade ? 0 : 150);
    }
}

TEST_F(FlowFixture, BossModeRaisesStoredProgressOnlyWhenTheNewLevelReachesIt) {
    struct Case {
        int stored;
        int storedAfter;
        bool saving;
    };
    // Each row advances from 4 to 5. A stored 3 is raised to 5, a stored 5 is equal and is still
    // written and logged, and a stored 9 is higher and stays without the saving line.
    for (Case c : {Case{3, 5, true}, Case{5, 5, true}, Case{9, 9, false}}) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        test::Harness fresh{flow_fixture::contentDir()};
        // A capture for each row keeps a line logged in one row from satisfying the next.
        flow_fixture::TraceCapture t;
        fresh.engine.prefs().setInt("arcade", c.stored);
        tracker = {};
        // Must follow the reset and come before open, since boss mode takes its starting level
        // from here and not from the stored progress: the first row stores 3 and still starts at
        // 4.
        tracker._lastLevel = 4;
        fresh.open("BossMode");
        GameManager* g = GameManager::current.get();
        fresh.frames(1);
        ASSERT_EQ(g->level, 4);
        g->startRoutine("nextLevel");
        fresh.frames(2);
        EXPECT_EQ(g->level, 5);
        EXPECT_EQ(tracker._lastLevel, 5);
        EXPECT_EQ(fresh.engine.prefs().getInt("arcade"), c.storedAfter);
        // The tracker's copy takes the new level in each row, even where the stored 9 is kept.
        EXPECT_EQ(tracker.arcadeLevelSaved, 5);
        EXPECT_EQ(t.logged("SAVING LEVEL PROGRESS"), c.saving);
        EXPECT_TRUE(t.logged("SAVED LEVEL: " + std::to_string(c.storedAfter) + " CURRENT LEVEL: 5"));
    }
}

TEST_F(FlowFixture, BossModeResumesAtTheTrackedLevelAndCaptionsIt) {
    prefs().setInt("arcade", 7);
    tracker._lastLevel = 7;
    open("BossMode");
    EXPECT_TRUE(gm->arcade);
    EXPECT_EQ(gm->level, 7);
    EXPECT_EQ(levelsUnderHolder(), std::vector<std::string>{"L7"});
    // The decoration belongs to level 0 only, so starting at 7 switches it off.
    EXPECT_FALSE(gm->RemoveIfNotLevel1[0]->activeSelf());
    // The caption counts from 1, so index 7 reads as Level 8.
    EXPECT_EQ(caption(), "Level 8");
    EXPECT_EQ(lit(gm->flags), (std::vector<bool>{true, true, true}));
}

TEST_F(FlowFixture, BossModeAtLevelZeroKeepsTheFirstLevelDecoration) {
    open("BossMode");
    EXPECT_EQ(gm->level, 0);
    EXPECT_TRUE(gm->RemoveIfNotLevel1[0]->activeSelf());
}

TEST_F(FlowFixture, AMissingFirstWaveEndsTheAdvanceBeforeTheNewLevelIsMade) {
    std::vector<std::string> read;
    // Set before open so that the check for the first level is seen as well. The reader gets an
    // inactive copy of the template, and returning false for L1 reports its first wave as missing.
    setFirstWaveReader([&](const Entity& root) {
        read.push_back(root.name);
        EXPECT_FALSE(root.activeInHierarchy());
        return root.name != "L1";
    });
    open();
    runNextLevel();
    // One read for set-up and one for the advance: the check runs for each level about to be made,
    // not for the whole list in advance.
    EXPECT_EQ(read, (std::vector<std::string>{"L0", "L1"}));
    bool raised = false;
    // Searched as a part of each log line, because the message may have other text around it.
    for (auto& l : trace.logs()) raised |= l.find("Wave cannot be emtpy.flow/levels/l1 ") != std::string::npos;
    EXPECT_TRUE(raised);
    EXPECT_TRUE(levelsUnderHolder().empty());  // the old level went, the new one never came
    EXPECT_FALSE(gm->thelevel);
    EXPECT_EQ(flow_fixture::FlowLevelProbe::created, 1);  // the copies the reader saw never woke up
    // The copies shown to the reader must be removed again. None may stay behind at the top level,
    // where its name would begin with L.
    for (Entity* e : h.world().topLevel()) EXPECT_TRUE(e->name.empty() || e->name[0] != 'L') << e->name;
}

TEST_F(FlowFixture, WithEveryFirstWavePresentTheAdvanceGoesOn) {
    int reads = 0;
    setFirstWaveReader([&](const Entity&) { ++reads; return true; });
    open();
    runNextLevel();
    // Two reads and two living levels: the copies made for the check add nothing to the created
    // count.
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(levelsUnderHolder(), std::vector<std::string>{"L1"});
    EXPECT_EQ(flow_fixture::FlowLevelProbe::created, 2);
}

TEST_F(FlowFixture, CompleteOpensTheWindowOnlyWhenNoInvaderIsLeft) {
    open();
    Entity* enemy = h.world().createEntity("e2");
    enemy->tag = "invaders";
    // The routine searches by tag and fills gm->invaders. One enemy is enough to keep the window
    // shut, and it stays listed.
    gm->startRoutine("complete");
    EXPECT_FALSE(gm->missionComplete->activeSelf());
    ASSERT_EQ(gm->invaders.size(), 1u);
    EXPECT_EQ(gm->invaders[0].get(), enemy);

    h.world().destroy(enemy);
    // The frame lets the destruction take effect before the second search; complete does not wait
    // by itself, so it has to be started again.
    h.frames(1);
    gm->startRoutine("complete");
    EXPECT_TRUE(gm->invaders.empty());
    EXPECT_TRUE(gm->missionComplete->activeSelf());
    EXPECT_TRUE(gm->transition_img->activeSelf());
    auto* exit = node("MissionComplete/Exit")->getComponent<RectTransform>();
    // The exit button slides up to 500. At 2.5 s it must be on its way, and after 310 frames, a
    // little over 5 s, it must have arrived.
    h.frames(150);
    EXPECT_GT(exit->anchoredPosition.y, -300);
    EXPECT_LT(exit->anchoredPosition.y, 500);
    EXPECT_EQ(exit->anchoredPosition.y, std::round(exit->anchoredPosition.y));  // snapped to whole units
    h.frames(160);
    EXPECT_EQ(exit->anchoredPosition.y, 500);
}

TEST_F(FlowFixture, EnemyIsAliveSearchesAtMostEveryTenthOfASecond) {
    open();
    EXPECT_FALSE(gm->EnemyIsAlive());  // nothing left: searches again at every call
    Entity* rock = h.world().createEntity("rock");
    rock->tag = "rock";
    // The rock is found in the same frame as the false answer above, which shows that a negative
    // result is not held back by the search interval.
    EXPECT_TRUE(gm->EnemyIsAlive());
    h.world().destroy(rock);
    h.frames(1);
    int trueCalls = 0;
    // A positive answer is kept until the next search, so it stays true for a while after the rock
    // has gone. The cap of 100 ends the loop if the answer never changes.
    while (gm->EnemyIsAlive() && trueCalls < 100) {
        ++trueCalls;
        h.frames(1);
    }
    EXPECT_GE(trueCalls, 5);  // 0.1 s at 1/60 s per frame
    EXPECT_LE(trueCalls, 6);
}

TEST_F(FlowFixture, GameOverCountsTheScoreUpInFiftiethsAboveOneThousand) {
    open();
    // Runs past the score keeper's delayed load, so the load cannot touch the score set next.
    h.frames(20);
    scoreManager* sm = scoreManager::current.get();
    sm->scoreCount = 1001;
    trace.clear();
    gm->showVideoReward();
    EXPECT_TRUE(gm->rewardVideo->activeSelf());
    EXPECT_EQ(flow_fixture::FlowRunOnActiveProbe::calls, 1);
    auto* text = gm->ScoreText.get();
    std::vector<std::string> shown{text->text()};
    for (int i = 0; i < 60; ++i) {
        h.frames(1);
        if (shown.back() != text->text()) shown.push_back(text->text());
    }
    std::vector<std::string> want;
    // The step is 1001 / 50 = 20 in whole numbers. The texts run 0, 20, ... 1000, which is 51
    // values, and the exact score 1001 closes the row.
    for (int i = 0; i < 1001; i += 20) want.push_back(std::to_string(i));
    want.push_back("1001");
    EXPECT_EQ(shown, want);
    // One sound for each of the 51 counted values; the final 1001 adds none.
    EXPECT_EQ(trace.sounds("points"), 51);
    // One sound for each failed flag that lights: level 0 lights one, and level 1 in the next test
    // lights two.
    EXPECT_EQ(trace.sounds("flagcompleted"), 1);
    EXPECT_TRUE(gm->rewardVideoButton->getComponent<Button>()->interactable);
    EXPECT_EQ(lit(gm->failedflags), (std::vector<bool>{true, false, false}));

    gm->showVideoReward();  // the panel is up already: the ad is not asked again
    EXPECT_EQ(flow_fixture::FlowRunOnActiveProbe::calls, 1);
}

TEST_F(FlowFixture, GameOverAtOneThousandShowsTheScoreWithoutCounting) {
    open();
    h.frames(20);
    // The limit itself does not count up: 1000 appears at once and no points sound is played,
    // while 1001 above takes the long way.
    scoreManager::current->scoreCount = 1000;
    gm->level = 1;
    trace.clear();
    gm->showVideoReward();
    EXPECT_EQ(gm->ScoreText->text(), "1000");
    h.frames(10);
    EXPECT_EQ(trace.sounds("points"), 0);
    EXPECT_EQ(trace.sounds("flagcompleted"), 2);
    EXPECT_FALSE(gm->rewardVideoButton->getComponent<Button>()->interactable);
    EXPECT_EQ(lit(gm->failedflags), (std::vector<bool>{true, true, false}));
}

TEST_F(FlowFixture, ShipUnlockedShowsTheBannerForOneSecond) {
    open();
    gm->startRoutine("ShipUnlocked");
    EXPECT_TRUE(gm->UnlockShipCanvas->activeSelf());
    // 55 frames is about 0.92 s and 65 is about 1.08 s, so the two checks stand on either side of
    // the one second.
    h.frames(55);
    EXPECT_TRUE(gm->UnlockShipCanvas->activeSelf());
    h.frames(10);
    EXPECT_FALSE(gm->UnlockShipCanvas->activeSelf());
}

TEST_F(FlowFixture, LoadMainMenuSwitchesToTheMenuScene) {
    open();
    gm->startRoutine("loadMainMenu");
    // The switch takes effect in the next frame, not inside the call.
    h.frames(1);
    EXPECT_EQ(h.world().activeScene(), "Menu");
    EXPECT_TRUE(h.world().find("MenuMarker"));
}

TEST_F(FlowFixture, ReloadWithTheShipGoneSkipsASceneThatIsNotThere) {
    open();
    Entity* ship = h.world().createEntity("player");
    // An inactive entity assigned to gm->player is how the manager sees a ship that is gone.
    ship->setActive(false);
    gm->player = ship;
    gm->lives = 2;
    gm->startRoutine("reloadLevel");
    // 62 frames is just over one second. The scene to reload does not exist, so the manager must
    // log that and stay where it is.
    h.frames(62);
    EXPECT_EQ(h.world().activeScene(), "G1Flow");
    EXPECT_TRUE(trace.logged("GameManager: no scene \"scene1\" to reload"));
    // With lives at 2, the icon at index 2 goes dark and the one below it stays lit.
    EXPECT_FALSE(gm->lifes[2]->activeSelf());
    EXPECT_TRUE(gm->lifes[1]->activeSelf());
}

TEST_F(FlowFixture, RestartFlushesTheStore) {
    open();
    prefs().setInt("g1probe", 1);
    gm->Restart();
    // Reads the file itself, since asking prefs() would succeed from memory even if nothing had
    // been written.
    std::ifstream onDisk(prefs().file());
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(onDisk), {}).find("g1probe"), std::string::npos);
}

}  // namespace
