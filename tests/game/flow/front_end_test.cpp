// The shipped front end run headless: the menu's consent popup, quit question and reset, the
// level select's unlocking and the level it hands to boss mode, the random tip, the clean-up
// scene of the quit path.
#include <gtest/gtest.h>

#include <vector>

#include "game/flow/game_manager.h"
#include "game/flow/game_play_buttons.h"
#include "game/flow/level_selector.h"
#include "game/flow/level_tracker.h"
#include "game/flow/tip_swapper.h"
#include "harness.h"
#include "platform/core/application.h"
#include "platform/core/field_types.h"
#include "platform/input/input.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/placement.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

using namespace sf;
using namespace sf::game;

namespace {

// Opens the shipped scenes in a headless harness, presses their real buttons and keys, and reads
// the outcome from panels, stored preferences and the active scene. Preferences are the main
// input: a test writes them before it opens a scene, because the scene's start-up code decides
// from them what to show or unlock. Some set-up runs late, so the tests step a set number of
// frames before they look. Tests that need several first starts build a new harness for each case,
// while the quit request and the shared level record outlive a harness and are reset by hand.
const std::string kContent = std::string(SF_SOURCE_DIR) + "/content";

struct FrontEnd : ::testing::Test {
    test::Harness h{kContent};
    Prefs& prefs() { return h.engine.prefs(); }
    // Hidden panels too: the path's first name is a root, the rest is looked up below it.
    Entity* find(std::string_view path) {
        // "Canvas/QuitPanel/Panel/No" looks up the root "Canvas" and then "QuitPanel/Panel/No"
        // below it; a path without a slash returns the root itself. A miss fails the test but
        // doesn't stop it, so callers can still receive null.
        const size_t slash = path.find('/');
        Entity* root = h.world().find(std::string(path.substr(0, slash)));
        Entity* e = root && slash != std::string_view::npos ? root->findChild(path.substr(slash + 1)) : root;
        EXPECT_NE(e, nullptr) << path;
        return e;
    }
    // False covers a missing entity, an entity without a button and a button that refuses the
    // click, so callers assert on the result.
    bool click(std::string_view path) {
        Entity* e = find(path);
        Button* b = e ? e->getComponent<Button>() : nullptr;
        return b && b->click();
    }
    // One frame down and one frame up, so that a second call with the same name counts as a new
    // press.
    void key(const char* name) {
        h.engine.input().injectKey(name, true);
        h.frames(1);
        h.engine.input().injectKey(name, false);
        h.frames(1);
    }
    // The quit request belongs to the application and not to the harness, so without this it would
    // still be set in the next test.
    void TearDown() override { app::cancelQuit(); }
};

TEST_F(FrontEnd, TheConsentPopupAsksOnTheFirstStartAndStoresTheAnswer) {
    for (auto [answer, npa] : {std::pair{"Canvas/Consent/Panel/Accept", 1}, std::pair{"Canvas/Consent/Panel/Exit", 0}}) {
        test::Harness run{kContent};
        run.open("Menu");
        run.frames(2);
        Entity* popup = run.world().find("Canvas/Consent");
        ASSERT_TRUE(popup && popup->activeSelf()) << "no answer stored yet";
        ASSERT_TRUE(run.world().find(answer)->getComponent<Button>()->click());
        // The fallback -7 matches neither answer, so a value that was never stored fails for both
        // buttons, even for the one that stores 0.
        EXPECT_EQ(run.engine.prefs().getInt("npa", -7), npa) << answer;
        EXPECT_FALSE(popup->activeSelf());
    }
}

TEST_F(FrontEnd, AStoredAnswerKeepsThePopupShutAndResetBringsTheFirstRunBack) {
    prefs().setInt("npa", -1);  // the ad manager's mark of a start: an answer was given before
    prefs().setInt("HiScore", 5000);
    prefs().setInt("arcade", 9);
    prefs().setFlag("joystick");
    h.open("Menu");
    h.frames(2);
    EXPECT_FALSE(find("Canvas/Consent")->activeSelf());
    ASSERT_TRUE(click("Canvas/ConfigMenu/ResetButton"));
    h.frames(1);
    ASSERT_TRUE(find("Canvas/ResetPanel")->activeSelf());
    ASSERT_TRUE(click("Canvas/ResetPanel/Panel/Yes"));
    // Reset empties the whole store, the consent answer included, which is why the next visit to
    // the menu asks again and only level 1 is open.
    EXPECT_TRUE(prefs().values().empty());
    EXPECT_FALSE(find("Canvas/ResetPanel")->activeSelf());

    h.world().loadScene("Menu");  // the next visit is a first run
    h.frames(3);
    EXPECT_TRUE(find("Canvas/Consent")->activeSelf());
    h.world().loadScene("LevelSelect");
    h.frames(70);
    auto* sel = h.world().findObjectOfType<levelSelector>();
    ASSERT_TRUE(sel);
    EXPECT_TRUE(sel->levelButton[0]->interactable);
    EXPECT_FALSE(sel->levelButton[1]->interactable);
}

TEST_F(FrontEnd, EscOnTheMenuAsksBeforeQuittingAndStayCloses) {
    prefs().setInt("npa", 1);
    h.open("Menu");
    h.frames(2);
    Entity* ask = find("Canvas/QuitPanel");
    EXPECT_FALSE(ask->activeSelf());
    key("escape");
    EXPECT_TRUE(ask->activeSelf());
    EXPECT_FALSE(app::quitRequested());
    key("escape");
    EXPECT_FALSE(ask->activeSelf()) << "Esc again takes the question back";
    // Opens the panel a third time, so that the No button has a question to close.
    key("escape");
    ASSERT_TRUE(click("Canvas/QuitPanel/Panel/No"));
    EXPECT_FALSE(ask->activeSelf());
    EXPECT_EQ(h.world().activeScene(), "Menu");
    EXPECT_FALSE(app::quitRequested());
    key("escape");
    ASSERT_TRUE(click("Canvas/QuitPanel/Panel/Yes"));
    h.frames(2);
    EXPECT_TRUE(app::quitRequested());
}

TEST_F(FrontEnd, TheQuitPathRunsTheCleanUpSceneAndKeepsTheRest) {
    prefs().setInt("HiScore", 4200);
    prefs().setInt("coinScoreValue", 33);
    prefs().setInt("currentArcadeScore", 800);
    prefs().setInt("level", 3);
    prefs().setInt("npa", 1);
    h.open("Menu");
    h.frames(2);
    // Nothing was stored for lives, so the 2 comes from opening the menu. Changing it to 5
    // afterwards makes the 2 checked at the end proof that the clean-up scene wrote it again.
    EXPECT_EQ(prefs().getInt("lives"), 2);
    prefs().setInt("lives", 5);
    h.engine.announceQuit();  // as the app does once a quit is asked for
    h.frames(3);
    EXPECT_EQ(h.world().activeScene(), "QuitAPp");
    EXPECT_TRUE(app::quitRequested());
    EXPECT_FALSE(prefs().has("level"));
    EXPECT_FALSE(prefs().has("currentArcadeScore"));
    EXPECT_EQ(prefs().getInt("lives"), 2);
    EXPECT_EQ(prefs().getInt("HiScore"), 4200);
    EXPECT_EQ(prefs().getInt("coinScoreValue"), 33);
    EXPECT_EQ(prefs().getInt("npa"), 1);
}

// One stored progress value with the result expected from it: how many buttons can be pressed,
// counted from the first, and the index of the pulsing one, where -1 means none.
struct Progress {
    int arcade;
    int unlocked;
    int pulsing;
};

class LevelSelect : public FrontEnd, public ::testing::WithParamInterface<Progress> {};

TEST_P(LevelSelect, UnlocksTheLevelsReachedAndPulsesTheNewest) {
    const Progress p = GetParam();
    prefs().setInt("arcade", p.arcade);
    h.open("LevelSelect");
    h.frames(1);
    auto* sel = h.world().findObjectOfType<levelSelector>();
    ASSERT_TRUE(sel);
    ASSERT_EQ(sel->levelButton.size(), 51u);
    // Taken before the delayed set-up runs, so it is the unscrolled position that the later
    // comparisons need.
    const float startY = sel->contentPanel->anchoredPosition.y;
    h.frames(62);  // set-up runs a second after the first frame
    int unlocked = 0;
    for (size_t i = 0; i < sel->levelButton.size(); ++i) {
        const bool on = sel->levelButton[i]->interactable;
        if (on) ++unlocked;
        // Checks each button as well as the total, so a gap in the unlocked run can't be hidden by
        // an extra button further on.
        EXPECT_EQ(on, int(i) < p.unlocked) << "button " << i;
    }
    EXPECT_EQ(unlocked, p.unlocked);
    EXPECT_EQ(sel->pulsing(), p.pulsing);
    h.frames(90);  // the scroll settles
    if (p.pulsing >= 0) {
        EXPECT_EQ(sel->target.get(), sel->levelButton[size_t(p.pulsing)]->getComponent<RectTransform>());
        EXPECT_LT(sel->contentPanel->anchoredPosition.y, startY) << "scrolled up the trail to the newest";
        // The newest button is on the screen, inside the scrolled view.
        const float y = placeOf(sel->levelButton[size_t(p.pulsing)]->entity()).screen().center().y;
        EXPECT_GT(y, 80);
        EXPECT_LT(y, 830);
    } else {
        EXPECT_EQ(sel->contentPanel->anchoredPosition.y, startY) << "level 1 is already in view";
    }
}

// Progress 0 still opens the first level but pulses nothing. Progress 7 opens buttons 0 to 6 and
// pulses 6. Progress 80 is more than the 51 buttons, so all of them open and the last, 50, pulses.
INSTANTIATE_TEST_SUITE_P(StoredProgress, LevelSelect,
                         ::testing::Values(Progress{0, 1, -1}, Progress{7, 7, 6}, Progress{80, 51, 50}),
                         [](const auto& info) { return "arcade" + std::to_string(info.param.arcade); });

TEST_F(FrontEnd, PressingALevelStartsBossModeThere) {
    // Each case holds the level pressed, the stored progress and the level expected in boss mode.
    // Level 5 has a button and starts as pressed; 60 lies past the 51 buttons, so the stored 12 is
    // used.
    for (auto [pressed, saved, start] : {std::tuple{5, 12, 5}, std::tuple{60, 12, 12}}) {
        test::Harness run{kContent};
        run.engine.prefs().setInt("arcade", saved);
        run.open("LevelSelect");
        run.frames(70);
        auto& tracker = sharedAsset<LevelTracker>("LevelTracker");
        tracker.arcadeLevelSaved = saved;  // the record lives for the whole run, across these cases
        auto* sel = run.world().findObjectOfType<levelSelector>();
        ASSERT_TRUE(sel);
        if (pressed < 51) {
            ASSERT_TRUE(sel->levelButton[size_t(pressed)]->click());
        } else {
            // No button exists for this level, so the two calls pick the level and start play
            // directly, in that order, because play uses the level already picked.
            sel->levelSetter(pressed);  // past the buttons: a stored progress stands in
            run.world().findObjectOfType<GamePlayButtons>()->play_ARCADEMODE();
        }
        // Polls for up to four seconds of game time and stops at the switch, so the test doesn't
        // depend on the exact length of the change of scene.
        for (int i = 0; i < 240 && run.world().activeScene() != "BossMode"; ++i) run.frames(1);
        ASSERT_EQ(run.world().activeScene(), "BossMode");
        run.frames(3);
        ASSERT_TRUE(GameManager::current);
        EXPECT_EQ(GameManager::current->level, start) << "pressed " << pressed;
    }
}

TEST_F(FrontEnd, TheTipAtExactlyOneHalfIsTheSecond) {
    // The first tip needs a roll above one half: 0.51 and 1 show index 0, while 0 and exactly 0.5
    // show index 1.
    for (auto [r, shown] : {std::pair{0.5f, 1}, std::pair{0.51f, 0}, std::pair{0.0f, 1}, std::pair{1.0f, 0}}) {
        test::Harness run{kContent};
        run.engine.prefs().setInt("npa", 1);
        run.open("Menu");
        run.frames(1);
        Entity* tips = run.world().find("Canvas/MainMenu/Tips");
        ASSERT_TRUE(tips);
        // All tips are switched off first, so the one found active afterwards was turned on by
        // show().
        for (Entity* c : tips->children()) c->setActive(false);
        tips->getComponent<tipSwapper>()->show(r);
        EXPECT_TRUE(tips->children()[size_t(shown)]->activeSelf()) << r;
        EXPECT_FALSE(tips->children()[size_t(1 - shown)]->activeSelf()) << r;
    }
}

TEST_F(FrontEnd, KeysWalkTheTrailDownToLevelOneScrollingItIntoViewAndEnterPlaysIt) {
    prefs().setInt("arcade", 30);
    h.open("LevelSelect");
    h.frames(62 + 90);  // set-up, then the scroll to level 30
    auto* sel = h.world().findObjectOfType<levelSelector>();
    ASSERT_TRUE(sel);
    const UiSystem* ui = h.world().service<UiSystem>();
    ASSERT_TRUE(ui);
    key("down");
    EXPECT_EQ(ui->focus().focused(), sel->levelButton[29].get()) << "the first move takes the newest, at the top";
    // Progress 30 makes button 29 the newest, so 29 presses lead to button 0. A skipped or
    // repeated level would end on another button.
    for (int i = 0; i < 29; ++i) key("down");
    ASSERT_EQ(ui->focus().focused(), sel->levelButton[0].get()) << "one level a press, through the list's hidden part";
    const float y = placeOf(sel->levelButton[0]->entity()).screen().center().y;
    EXPECT_GT(y, 80);
    EXPECT_LT(y, 830);
    key("down");
    ASSERT_TRUE(ui->focus().focused());
    EXPECT_EQ(ui->focus().focused()->entity().name, "BackButton") << "past the list's end the focus leaves it";
    // Brings the focus back from the back button to level 1, so that Enter presses the level and
    // doesn't leave the screen.
    key("up");
    key("return");
    for (int i = 0; i < 240 && h.world().activeScene() != "BossMode"; ++i) h.frames(1);
    ASSERT_EQ(h.world().activeScene(), "BossMode");
    h.frames(3);
    // The stored progress is 30, so a 0 here shows that the focused button chose the level.
    EXPECT_EQ(GameManager::current->level, 0);
}

}  // namespace
