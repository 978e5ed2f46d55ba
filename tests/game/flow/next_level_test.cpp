// The next-level button: boss-mode progress stored under "arcade", the advance in both modes,
// no advance while paused, the interstitial steps skipped without an ad manager; and the flag
// row repeated for scene content.
#include <gtest/gtest.h>

#include "game/fixtures/waves/waves_scene.h"
#include "game/flow/flags_lives_manager.h"
#include "game/flow/next_level.h"
#include "platform/storage/prefs.h"

using namespace sf;
using namespace sf::game;

namespace {

// Tests press the button by calling nextL() on a play scene whose mission-complete window is
// already open. The press first compares the finished level with the stored progress in boss mode,
// then asks the manager to advance, which closes the window and replaces the level. Mode, level,
// tracker and stored value are set by hand before each press. The closing test needs no press: it
// runs a separate flag row against the manager's level.
struct NextLevel : waves_fixture::PlayScene {
    nextLevel* button = nullptr;
    Entity* video = nullptr;

    void SetUp() override {
        PlayScene::SetUp();
        // Replaces the scene's levels before the first frame sets one up. Two entries are given so
        // that an advance from 0 has a level 1 to make.
        gm().levels = {waves_fixture::templ("levels/one_wave"), waves_fixture::templ("levels/one_wave")};
        frames(1);
        gm().missionComplete->setActive(true);
        button = world().findObjectOfType<nextLevel>();
        video = button->videoIndicator.get();
    }
    Prefs& prefs() { return h.engine.prefs(); }
    int stored() { return prefs().getInt("arcade", -1); }
};

TEST_F(NextLevel, ClassicModeAdvances) {
    waves_fixture::LogCapture log;
    // A Ref turns false once its entity is destroyed, so it can be tested after the level has
    // gone.
    Ref<Entity> before = gm().thelevel;
    button->nextL();
    frames(1);
    EXPECT_EQ(gm().level, 1);
    EXPECT_FALSE(before) << "the finished level is gone";
    ASSERT_TRUE(gm().thelevel);
    EXPECT_EQ(gm().thelevel->name, "Level");
    EXPECT_FALSE(gm().missionComplete->activeSelf());
    EXPECT_EQ(stored(), 0) << "classic play stores no boss-mode progress";
    EXPECT_TRUE(log.saw("button next level"));
    EXPECT_TRUE(log.saw("CLASSIC NEXT LEVEL"));
}

TEST_F(NextLevel, BossModeStoresTheFinishedLevelWhenItBeatsTheStoredOne) {
    struct Case {
        int level, storedBefore, lastLevel;
        int storedAfter;
    };
    // The press stores the finished level when it beats what is stored; the advance then stores
    // the tracker's new level when the new level reaches it.
    for (Case c : {Case{3, 1, 3, 4}, Case{3, 9, 3, 9}}) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << " stored " << c.storedBefore);
        gm().arcade = true;
        gm().level = c.level;
        // Kept equal to the level, because the advance counts the tracker on and stores that
        // number.
        gm()._LT->_lastLevel = c.lastLevel;
        prefs().setInt("arcade", c.storedBefore);
        button->nextL();
        frames(1);
        EXPECT_EQ(gm().level, c.level + 1);
        // With 1 stored, the press writes 3 and the advance to 4 writes 4. With 9 stored, neither
        // 3 nor 4 is high enough, so 9 stays.
        EXPECT_EQ(stored(), c.storedAfter);
    }
}

TEST_F(NextLevel, APausedBossModeKeepsTheProgressButDoesNotAdvance) {
    gm().arcade = true;
    gm().level = 6;
    prefs().setInt("arcade", 2);
    // A time scale of 0 is the pause that holds back the advance.
    world().setTimeScale(0);
    button->nextL();
    frames(2);
    // 6 is the finished level, stored by the press alone; a 7 would mean that the advance had run
    // too.
    EXPECT_EQ(stored(), 6);
    // A second Prefs object reads the file afresh and so cannot see values held only in the first.
    EXPECT_EQ(Prefs(prefs().file()).getInt("arcade", -1), 6) << "flushed to the file, not only held";
    EXPECT_EQ(gm().level, 6);
    EXPECT_TRUE(gm().missionComplete->activeSelf());
}

TEST_F(NextLevel, EvenLevelsShowTheVideoIndicatorAndSayTheAdManagerIsMissing) {
    for (int level : {3, 4}) {
        SCOPED_TRACE(level);
        waves_fixture::LogCapture log;
        // Switched off again in each round so that only this press can light it.
        video->setActive(false);
        gm().level = level;
        button->nextL();
        // The level just finished decides, not the one being advanced to: 3 leaves the indicator
        // dark and 4 lights it.
        EXPECT_EQ(video->activeSelf(), level % 2 == 0);
        EXPECT_EQ(log.saw("Admanager missing."), level % 2 == 0);
        frames(1);
    }
}

TEST_F(NextLevel, TheFlagRowShowsFlagsUpToTheCurrentLevel) {
    Entity* row = world().createEntity("Flags");
    auto* flags = row->addComponent<FlagsLivesManager>();
    for (int i = 0; i < 5; ++i) flags->flags.push_back(world().createEntity("Flag", row));
    auto shown = [&] {
        std::string s;
        for (auto& f : flags->flags) s += f->activeSelf() ? '1' : '0';
        return s;
    };
    // Level 0 lights one flag and level 2 lights three; level 9 asks for ten but stops at the five
    // in the row.
    for (auto [level, want] : {std::pair{0, "10000"}, std::pair{2, "11100"}, std::pair{9, "11111"}}) {
        gm().level = level;
        flags->runflags();
        EXPECT_EQ(shown(), want) << "level " << level;
    }
}

}  // namespace
