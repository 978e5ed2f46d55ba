// The menu stand-in's play buttons with their loading screen, and the panel tweens.
#include <gtest/gtest.h>

#include "game/fixtures/flow/flow_support.h"
#include "game/flow/game_play_buttons.h"
#include "game/flow/ui_manager.h"
#include "harness.h"
#include "platform/storage/prefs.h"
#include "platform/core/application.h"
#include "platform/render/animator.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

using namespace sf;
using namespace sf::game;

namespace {

// Tests open the G1Menu scene and run one frame, because the first frame does the menu's own
// set-up and starts the panels moving. The buttons and the panel manager are then looked up by
// type and called directly, as a press would do. Prefs that the first frame or a press reacts to
// have to be stored before that point. Loading and tweens advance only as frames run.
struct MenuFixture : ::testing::Test {
    test::Harness h{flow_fixture::contentDir()};
    flow_fixture::TraceCapture trace;
    GamePlayButtons* buttons = nullptr;
    UIManager* panels = nullptr;
    void open() {
        h.open("G1Menu");
        h.frames(1);
        buttons = h.world().findObjectOfType<GamePlayButtons>();
        panels = h.world().findObjectOfType<UIManager>();
        ASSERT_TRUE(buttons && panels);
    }
    Vec2 anchored(const char* path) { return h.world().find(path)->getComponent<RectTransform>()->anchoredPosition; }
};

TEST_F(MenuFixture, FirstFrameDropsTheLevelKeyAndShowsTheVersion) {
    h.engine.prefs().setInt("level", 4);
    open();
    EXPECT_FALSE(h.engine.prefs().has("level"));
    EXPECT_EQ(h.world().find("Version")->getComponent<Text>()->text(), std::string("Your Version: ") + app::version());
}

TEST_F(MenuFixture, PlayButtonStoresTheAdChoiceOnlyWhenNoneWasMade) {
    // -1 stands for no choice yet and becomes 1 on the press; a stored 0 or 1 is kept. Each row
    // uses its own harness because a press starts loading another scene.
    for (auto [before, after] : std::vector<std::pair<int, int>>{{-1, 1}, {0, 0}, {1, 1}}) {
        test::Harness fresh{flow_fixture::contentDir()};
        fresh.engine.prefs().setInt("npa", before);
        fresh.open("G1Menu");
        fresh.frames(1);
        fresh.world().findObjectOfType<GamePlayButtons>()->play_Game();
        EXPECT_EQ(fresh.engine.prefs().getInt("npa"), after) << "stored " << before;
    }
}

TEST_F(MenuFixture, PlayLoadsTheSceneBehindTheLoadingScreen) {
    open();
    Entity* loader = buttons->loader.get();
    Slider* bar = buttons->_loadingSlider.get();
    buttons->play_Game();
    EXPECT_TRUE(h.world().find("PlayButton")->getComponent<Animator>()->enabled());
    EXPECT_EQ(trace.sounds("beginGame"), 1);
    EXPECT_TRUE(loader->activeSelf());
    buttons->play_ARCADEMODE();  // a second press while loading starts no second load
    std::vector<float> progress;
    // Stops as soon as the scene changes, and the cap of 120 frames ends a load that never
    // finishes.
    for (int i = 0; i < 120 && h.world().activeScene() == "G1Menu"; ++i) {
        h.frames(1);
        // The slider belongs to the menu scene, so it is read only while that scene is still
        // active.
        if (h.world().activeScene() == "G1Menu") progress.push_back(bar->value());
    }
    // The first press decides the target; the arcade press made during loading must not replace
    // it.
    EXPECT_EQ(h.world().activeScene(), "ClassicMode");
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GT(progress.back(), 0);
    EXPECT_TRUE(h.world().find("ClassicMarker"));
}

TEST_F(MenuFixture, PanelsSlideInAtTheFirstFrameAndOutOnClose) {
    open();
    h.frames(20);
    // 20 frames is enough for both panels to reach 0, while the mission button has a longer way in
    // time and is still below 500.
    EXPECT_EQ(anchored("Panels/Main").x, 0);
    EXPECT_EQ(anchored("Panels/Config").x, 0);
    EXPECT_LT(anchored("Panels/MissionButton").y, 500);
    h.frames(45);  // 1 s from the first frame
    EXPECT_EQ(anchored("Panels/MissionButton").y, 500);
    panels->closeMainMenu();
    h.frames(20);
    // The two panels leave to opposite sides, and each stops at its own end position.
    EXPECT_EQ(anchored("Panels/Main").x, -1078);
    EXPECT_EQ(anchored("Panels/Config").x, 1080);
}

TEST_F(MenuFixture, DeleteAllPrefsWipesTheStoreAndHidesItsPanel) {
    open();
    auto& p = h.engine.prefs();
    p.setInt("HiScore", 900);
    p.setInt("coinScoreValue", 12);
    p.setString("ship3unlocked", "ship3");
    p.setFlag("vibrateOff");
    panels->DeleteAllPrefs();
    // The four keys cover whole numbers, a string and a flag; the whole store must be empty
    // afterwards, not just these keys.
    EXPECT_TRUE(p.values().empty());
    EXPECT_FALSE(panels->entity().activeSelf());
}

}  // namespace
