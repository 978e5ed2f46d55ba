// The score keeper in a play scene: loading the stored hi-score and coins, extra lives by score,
// double score, the HUD count-up and what is stored on leaving.
#include <gtest/gtest.h>

#include "game/fixtures/flow/flow_support.h"
#include "game/flow/game_manager.h"
#include "game/flow/score_manager.h"
#include "harness.h"
#include "platform/storage/prefs.h"
#include "platform/ui/text.h"

using namespace sf;
using namespace sf::game;

namespace {

// open() brings up the play scene and waits until the score keeper has loaded its stored values.
// Points and coins then go in through updateScore and coinUpdateScore, and the results are read
// from the keeper's counts, the HUD texts, the store and the manager's lives. An extra life passes
// from the keeper to the manager and shows only after the frame has run. Stored values have to be
// written before open(), since the delayed load reads them once.
struct ScoreFixture : ::testing::Test {
    test::Harness h{flow_fixture::contentDir()};
    flow_fixture::TraceCapture trace;
    scoreManager* sm = nullptr;
    GameManager* gm = nullptr;

    void SetUp() override { sharedAsset<LevelTracker>("LevelTracker") = {}; }
    // Opens the scene and runs past the keeper's delayed load (0.25 s after its first frame).
    void open() {
        h.open("G1Flow");
        sm = scoreManager::current.get();
        gm = GameManager::current.get();
        ASSERT_TRUE(sm && gm);
        // 20 frames is about 0.33 s, past the 0.25 s delay.
        h.frames(20);
    }
    std::string text(const char* name) { return h.world().find(name)->getComponent<Text>()->text(); }
    Prefs& prefs() { return h.engine.prefs(); }
};

TEST_F(ScoreFixture, FirstRunShowsZeroesAndStoresNoCoinsAsZero) {
    open();
    EXPECT_EQ(sm->counter, 1);
    EXPECT_EQ(sm->hiScoreCount, 0);
    EXPECT_EQ(text("HiScore"), "0");
    EXPECT_EQ(text("Coins"), "0");
    EXPECT_EQ(text("Score"), "0");
    ASSERT_TRUE(prefs().has("coinScoreValue"));
    // The -1 default separates a stored zero from a missing key.
    EXPECT_EQ(prefs().getInt("coinScoreValue", -1), 0);
    EXPECT_FALSE(prefs().has("HiScore"));  // nothing rose above 0
    EXPECT_TRUE(trace.logged("NO COIN SCORE VALUE FOUND"));
}

TEST_F(ScoreFixture, LoadsTheStoredHiScoreAndCapsCoinsAt999UntilTheNextChange) {
    prefs().setInt("HiScore", 5000);
    prefs().setInt("coinScoreValue", 1500);
    open();
    EXPECT_EQ(sm->hiScoreCount, 5000);
    EXPECT_EQ(text("HiScore"), "5000");
    // The load cuts 1500 to 999 in memory and on the HUD only.
    EXPECT_EQ(sm->coinScoreCount, 999);
    EXPECT_EQ(text("Coins"), "999");
    EXPECT_EQ(prefs().getInt("coinScoreValue"), 1500);  // the store keeps its value for now
    EXPECT_TRUE(trace.logged("1500"));

    sm->coinUpdateScore(1);
    // The next change counts from the capped value, 999 + 1 = 1000, and writes that over the
    // stored 1500. The cap itself belongs to the load and is not applied here.
    EXPECT_EQ(text("Coins"), "1000");
    EXPECT_EQ(prefs().getInt("coinScoreValue"), 1000);
}

TEST_F(ScoreFixture, HiScoreIsStoredWheneverItRises) {
    prefs().setInt("HiScore", 300);
    open();
    sm->updateScore(200);
    // 200 points stay below the stored 300, so nothing is written; the next call brings the total
    // to 350 and stores it.
    EXPECT_EQ(prefs().getInt("HiScore"), 300);
    sm->updateScore(150);
    EXPECT_EQ(sm->hiScoreCount, 350);
    EXPECT_EQ(prefs().getInt("HiScore"), 350);
    EXPECT_EQ(text("HiScore"), "350");
}

TEST_F(ScoreFixture, DoubleScoreAddsTwiceThePoints) {
    open();
    sm->TimesTwo = true;
    sm->updateScore(150);
    // 150 points count as 300 while TimesTwo is set. Once it is cleared, the same call adds 150
    // and gives 450; points already earned are not changed.
    EXPECT_EQ(sm->scoreCount, 300);
    EXPECT_EQ(sm->score, 300);
    sm->TimesTwo = false;
    sm->updateScore(150);
    EXPECT_EQ(sm->scoreCount, 450);
}

// Each row: the points of successive calls, and the lives after each call has settled.
struct LifeCase {
    const char* name;
    std::vector<int> calls;
    std::vector<int> livesAfter;
};

TEST_F(ScoreFixture, ExtraLivesComeEvery64000PointsAtMostOnePerCall) {
    // Play starts with 3 lives and the next threshold is counter * 64000. In the last row the
    // second call brings 200000 points, past 64000, 128000 and 192000, but grants one life. The
    // calls with 0 points then collect the other two, and the last finds 256000 not reached.
    const std::vector<LifeCase> cases = {
        {"exactly 64000", {64000}, {4}},
        {"just short", {63999}, {3}},
        {"then 128000 and 192000", {64000, 64000, 64000}, {4, 5, 6}},
        {"one jump over three thresholds", {60000, 140000, 0, 0, 0}, {3, 4, 5, 6, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::Harness fresh{flow_fixture::contentDir()};
        fresh.open("G1Flow");
        // The load sets counter to 1; without this wait the first threshold would be 0 and an
        // extra life would come too early.
        fresh.frames(20);
        scoreManager* s = scoreManager::current.get();
        GameManager* g = GameManager::current.get();
        ASSERT_TRUE(s && g);
        for (size_t i = 0; i < c.calls.size(); ++i) {
            s->updateScore(c.calls[i]);
            fresh.frames(2);  // the life arrives at the end of the frame
            EXPECT_EQ(g->lives, c.livesAfter[i]) << "after call " << i;
        }
    }
}

TEST_F(ScoreFixture, ExtraLifeLightsItsIconAndPlaysTheJingle) {
    open();
    // Three lives light the icons 0 to 2, so the fourth life belongs to index 3.
    ASSERT_FALSE(gm->lifes[3]->activeSelf());
    sm->updateScore(64000);
    h.frames(2);
    EXPECT_EQ(gm->lives, 4);
    EXPECT_TRUE(gm->lifes[3]->activeSelf());
    EXPECT_EQ(trace.sounds("extraLife"), 1);
}

TEST_F(ScoreFixture, ScoreBeforeTheLoadFindsAZeroThresholdAndGrantsALife) {
    // open() is not used here because it would run past the load that this test needs to be
    // pending.
    h.open("G1Flow");
    sm = scoreManager::current.get();
    gm = GameManager::current.get();
    h.frames(2);  // first frame done, load still pending
    ASSERT_EQ(sm->counter, 0);
    // With counter at 0 the threshold is 0 * 64000 = 0, so even 10 points reach it. The life is
    // granted and counter moves on to 1.
    sm->updateScore(10);
    h.frames(2);
    EXPECT_EQ(sm->counter, 1);
    EXPECT_EQ(gm->lives, 4);
    h.frames(20);
    EXPECT_EQ(sm->counter, 1);  // the load sets it to 1 again
}

TEST_F(ScoreFixture, HudCountsUpFromZeroToTheNewScoreInAQuarterSecond) {
    open();
    sm->updateScore(500);
    std::vector<int> shown;
    for (int i = 0; i < 20; ++i) {
        h.frames(1);
        shown.push_back(std::stoi(text("Score")));
    }
    // The first text must come from the count-up and not from the target. Together with the two
    // checks below, it rules out a jump straight to 500.
    EXPECT_LT(shown.front(), 200);  // starts near 0, not at the target
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](int v) { return v > 0 && v < 500; }));
    EXPECT_EQ(shown[15], 500);  // 0.25 s is 15 frames
    EXPECT_EQ(shown.back(), 500);
}

TEST_F(ScoreFixture, LeavingStoresScoreAndCoinsAndClearsDoubleScore) {
    open();
    sm->TimesTwo = true;
    sm->updateScore(70);
    sm->coinUpdateScore(3);
    // Switching the entity off is what makes the keeper store its values and clear the double
    // score.
    sm->entity().setActive(false);
    EXPECT_FALSE(sm->TimesTwo);
    // 70 points doubled give 140; the 3 coins are not doubled.
    EXPECT_EQ(prefs().getInt("currentArcadeScore"), 140);
    EXPECT_EQ(prefs().getInt("coinScoreValue"), 3);
    std::ifstream onDisk(prefs().file());
    // Looks in the file, because the values must be flushed on leaving and not only held in
    // memory.
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(onDisk), {}).find("currentArcadeScore"), std::string::npos);
}

}  // namespace
